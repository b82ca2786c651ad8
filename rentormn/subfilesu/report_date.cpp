/*
 * Takes the report date from the operator and prints it with the time at the head of a report. The
 * two share ReportDate in the session, so the entry has to run before the line can show its
 * answer.
 */
#include "rentormn/subfilesu/report_date.h"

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
    // An answer of another length, such as 1/5/26 with 6 characters, is asked for again.
    if (answer.size() == 8) break;
  }
  s.report.ReportDate = text::replace_all(answer, '/', '-');
}

void report_date_line(Session& s, std::string_view title) {
  s.traps.install_shared_trap();
  ErrorTraps::SharedRoutine group(s.traps);
  Printer& p = s.printer;
  p.blank_lines(3);
  p.print(s.report.ReportDate + "  " + time_text(s.clock().now()));
  if (!title.empty()) {
    p.at_column(22);
    p.print(title);
  }
  p.newline();
  s.report.PageLineCount += 4;
}

}  // namespace rentora
