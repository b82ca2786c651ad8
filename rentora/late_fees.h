#pragma once
// Late fees by rule: one charge under one of the office's expense codes to
// every let property whose tenant owes more than a threshold once the grace
// period after the rent's due day is over, at most once a calendar month
// per property, posted as the ledger screen posts a line and written as one
// operation through the programs' journal.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"

namespace rentora::tool {

struct LateFeeRequest {
  float amount = 0;   // the fee as charged, above 0 (stored negated)
  int code = 0;       // the ledger code, one of the expense codes 10-18
  int after_day = 5;  // days of grace after the due day, 0-27
  float min_due = 0;  // a fee only where more than this is owed
  std::string date;   // the posting date "MM-DD-YY", a calendar date
  bool dry_run = false;
  bool csv = false;  // the table as CSV
};

// The grace period rule for a due day as stored (`RentDueDay`) on the
// posting day `posting` (year * 10000 + month * 100 + day): true when the
// due day plus `after_day` days is over, the due day of the posting month
// or, where the previous month's grace ends in the posting month, that one. A due day past the end
// of a month is that month's last day. Nothing when the due day is not a
// day of the month (1-31, spaces around it allowed).
std::optional<bool> grace_period_over(std::string_view due_day, int after_day, long posting);

// Posts the fees of a checked request to the office in `files` (with
// dry_run, only finds them): the table of what was posted on `out`, the
// properties passed over and why on `err`. Exit status: 0 done, 1 when a
// property that was due a fee could not have one (a full or damaged ledger,
// a due day that is no day); a failure raises ToolError and writes nothing.
int run_late_fees(FileSystem& files, const LateFeeRequest& request, int today_year,
                  std::ostream& out, std::ostream& err);

}  // namespace rentora::tool
