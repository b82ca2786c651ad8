/*
 * Lets the user stop a report from the keyboard: the check leaves its outcome in InterruptAnswer,
 * and the query only reads it back.
 */
#include "rentormn/report_common/printing_interrupt.h"

#include "common/text.h"
#include "rentormn/state/session.h"

namespace rentora {

void printing_interrupt_check(Session& s) {
  ErrorTraps::SharedRoutine group(s.traps);
  // Cleared on every call, so a "Q" left by an earlier report cannot end this one.
  s.report.InterruptAnswer.clear();
  const auto k = s.con.poll();
  if (!k || (*k != 'Q' && *k != 'q')) return;
  Console& con = s.con;
  con.clear();
  const std::string answer = text::upper(
      con.line("*** PRINTING INTERRUPTED *** PRESS `Q' TO QUIT OR `ENTER' TO RESUME > "));
  con.clear();
  if (answer != "Q") {
    con.print_line("PRINTING .....");
    return;
  }
  s.report.InterruptAnswer = "Q";
  s.report.ListedCount = 0;
  s.files.close_all();
  s.printer.form_feed();
}

bool printing_interrupted(const Session& s) {
  return s.report.InterruptAnswer == "Q";
}

}  // namespace rentora
