#pragma once
// The printouts that are a tenant's own documents (rent invoices, past due
// notices, statements, features sheets) tell the printer where each one
// begins and ends, so that a destination that files documents on their own
// can name and list it; every other destination prints them as ever.
#include <string_view>

#include "common/errors.h"
#include "common/record.h"
#include "common/tenant_document.h"

namespace rentora {

class Session;

// The kinds of document, as the files and the index name them.
namespace document_kind {
inline constexpr const char* kInvoice = "invoice";
inline constexpr const char* kPastDueNotice = "past-due-notice";
inline constexpr const char* kStatement = "statement";
inline constexpr const char* kInactiveStatement = "inactive-statement";
inline constexpr const char* kFeatures = "features";
}  // namespace document_kind

// Where a document's date comes from: the report date its run asked (when
// it is a calendar date; else today's), or today's.
enum class DocumentDate { Report, Today };

// The document of kind `kind` of the tenant record `tenant` (an inactive
// record for an inactive statement): its number, name, address and date.
TenantDocument tenant_document(Session& s, const Record& tenant, std::string_view kind,
                               DocumentDate date = DocumentDate::Report);

// A document being printed, from its construction to end(). One that does
// not reach end() (its printing was cut off by a failure) is dropped.
class PrintedDocument {
 public:
  PrintedDocument(Session& s, const TenantDocument& document,
                  const Where& where = Where::current());
  ~PrintedDocument();
  PrintedDocument(const PrintedDocument&) = delete;
  PrintedDocument& operator=(const PrintedDocument&) = delete;

  void end(const Where& where = Where::current());

 private:
  Session& s_;
  bool ended_ = false;
};

}  // namespace rentora
