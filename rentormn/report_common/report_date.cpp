#include "rentormn/report_common/report_date.h"

#include "common/text.h"
#include "rentormn/state/session.h"

namespace rentora {

void report_date_entry(Session& s) {
  ErrorTraps::SharedRoutine group(s.traps);
  Console& con = s.con;
  con.print_line();
  const std::string today = s.today();
  std::string answer;
  for (;;) {
    con.print(today);
    con.next_zone();
    answer = con.line("ENTER REPORT DATE (MM-DD-YY) > ");
    if (answer.find(',') != std::string::npos) continue;
    if (answer.empty()) answer = today;
    if (answer.size() == 8) break;
  }
  s.report.ReportDate = text::replace_all(answer, '/', '-');
}

namespace {

// Three empty lines and the report date with the time of day, then `title`
// at column 22 when there is one; 4 counted lines.
void date_and_time_lines(Session& s, std::string_view title) {
  Printer& p = s.printer;
  p.blank_lines(3);
  p.print(s.report.ReportDate);
  p.print("  ");
  p.print(time_text(s.clock().now()));
  if (!title.empty()) {
    p.at_column(22);
    p.print(title);
  }
  p.newline();
  s.report.PageLineCount += 4;
}

}  // namespace

void report_date_line(Session& s) {
  s.traps.install_shared_trap();
  ErrorTraps::SharedRoutine group(s.traps);
  date_and_time_lines(s, {});
}

void inactive_report_heading(Session& s) {
  date_and_time_lines(s, "***** INACTIVE TENANT REPORTS *****");
}

}  // namespace rentora
