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
// lines. A report title (the inactive reports have one) follows at column 22.
void report_date_line(Session& s, std::string_view title = {});

// The title of every report on the inactive files.
inline constexpr std::string_view kInactiveReportTitle = "***** INACTIVE TENANT REPORTS *****";

}  // namespace rentora
