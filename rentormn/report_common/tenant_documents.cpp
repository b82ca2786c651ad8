/*
 * Describes a tenant's printout and marks its beginning and end for the printer. A caller builds
 * the description from the record, holds a PrintedDocument while printing the lines, and calls
 * end() when they are complete.
 */
#include "rentormn/report_common/tenant_documents.h"

#include "common/layouts.h"
#include "common/text.h"
#include "domain/statement_dates.h"
#include "rentormn/report_common/surname_key.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// The name with the word it sorts by first: "SMITH MARY" for "MARY SMITH",
// as the sorted runs order tenants.
std::string surname_first(const std::string& name) {
  // The key can carry the space after the word; trimmed, it is "SMITH", and erasing that from
  // "MARY SMITH" leaves "MARY" to follow it.
  const std::string surname = text::trim_right(surname_key(name));
  if (surname.empty()) return text::trim_right(name);
  std::string rest = name;
  const std::size_t at = rest.find(surname);
  if (at != std::string::npos) rest.erase(at, surname.size());
  return surname + " " + text::trim_right(rest);
}

}  // namespace

TenantDocument tenant_document(Session& s, const Record& tenant, std::string_view kind,
                               DocumentDate date) {
  TenantDocument d;
  d.kind = kind;
  const Date today = s.clock().today();
  const auto day = date == DocumentDate::Report
                       ? real_calendar_day(s.report.ReportDate, today.year)
                       : std::nullopt;
  // Packs the date as year, month, day in one number: year 2001, month 2, day 3 gives 20010203.
  d.day = day ? *day : today.year * 10000L + today.month * 100L + today.day;
  d.number = tenant.integer(tenant::PropertyNumber);
  d.inactive = kind == document_kind::kInactiveStatement;
  const std::string name = tenant.text(tenant::TenantName);
  d.tenant_name = text::trim_right(name);
  d.name_in_file = surname_first(name);
  d.tenant_address = text::trim_right(tenant.text(tenant::TenantAddress));
  d.tenant_city_st_zip = text::trim_right(tenant.text(tenant::TenantCityStZip));
  return d;
}

PrintedDocument::PrintedDocument(Session& s, const TenantDocument& document, const Where& where)
    : s_(s) {
  s_.printer.begin_document(document, where);
}

PrintedDocument::~PrintedDocument() {
  // Reached without end() when an exception unwinds the printing.
  if (!ended_) s_.printer.cut_document();
}

void PrintedDocument::end(const Where& where) {
  // Set before the call, so that if end_document throws, the destructor does not cut the document
  // as well.
  ended_ = true;
  s_.printer.end_document(where);
}

}  // namespace rentora
