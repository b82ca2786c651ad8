#pragma once
// The report date: its entry on the screen and the date-and-time line that
// opens a printed report.
#include <string_view>

namespace rentora {

class Session;

// Asks "ENTER REPORT DATE (MM-DD-YY) > " with today as the default and keeps
// the answer (8 characters, "/" turned into "-") as ReportDate.
void report_date_entry(Session& s);

// Prints three empty lines and ReportDate with the time of day; 4 counted
// lines. Installs the shared-routine trap, whose group it belongs to.
void report_date_line(Session& s);

// The heading of every report on the inactive files: the same lines with
// "***** INACTIVE TENANT REPORTS *****" at column 22. It is the inactive
// files' own routine: it installs no trap, and a printer or disk error while
// it prints goes to the main trap.
void inactive_report_heading(Session& s);

}  // namespace rentora
