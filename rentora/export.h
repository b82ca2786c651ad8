#pragma once
// The exports of an office: tenant records, ledger lines and the account
// summary's totals, as CSV or JSON Lines rows. Damaged records are never
// guessed at: they are named on the error stream and left out.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "domain/office_files.h"
#include "rentora/csv.h"

namespace rentora::tool {

enum class ExportKind { Tenants, Ledgers, Summary };

struct ExportRequest {
  ExportKind kind = ExportKind::Tenants;
  bool inactive = false;
  // Ledgers: transaction dates as typed ("YYYY-MM-DD" or "MM-DD-YY");
  // summary: "MM-DD", as the account summary asks them.
  std::string from;
  std::string to;
  std::optional<int> property;  // ledgers: one property (inactive: its old number)
  OutputFormat format = OutputFormat::Csv;
  bool byte_order_mark = false;  // CSV only
  // Processors a large ledger export is made on; 0: the machine's, up to 4.
  unsigned workers = 0;
};

// The columns of `export tenants` (active properties), in their order: the
// header an import of tenants reads.
const std::vector<Column>& tenant_columns();

// Checks the dates of a request and turns ledger dates into the stored form
// "MM-DD-YY"; raises ToolError Usage with the reason when one is wrong.
ExportRequest checked_request(ExportRequest r, int today_year);

// Writes the rows of a checked request for a locked office as it reads its
// records. Returns the number of damaged records left out, each named on
// `err`.
int write_export(const OfficeLocks& office, const ExportRequest& request, int today_year,
                 std::ostream& out, std::ostream& err);

}  // namespace rentora::tool
