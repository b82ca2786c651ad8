/*
 * Prints the three heading lines held in the settings, each centred by its own length, and adds to
 * the page's line count that callers use.
 */
#include "rentormn/report_common/company_heading.h"

#include <cmath>
#include <string>

#include "rentormn/state/session.h"

namespace rentora {

int centred_column(int length) {
  const double half = (80.0 - length) / 2.0;
  // A length of 75 gives 2.5 and column 2; 73 gives 3.5 and column 4.
  const int column = static_cast<int>(std::nearbyint(half));  // halves to even
  return column < 1 ? 1 : column;
}

void company_heading(Session& s) {
  s.traps.install_shared_trap();
  ErrorTraps::SharedRoutine group(s.traps);
  Printer& p = s.printer;
  const auto& h = s.settings.CompanyHeading;
  auto centred = [&](const std::string& text) {
    p.at_column(centred_column(static_cast<int>(text.size())));
    p.print_line(text);
  };
  p.blank_lines(2);
  centred(h[1]);
  centred(h[2] + ", " + h[3]);
  centred(h[4]);
  p.blank_lines(2);
  p.rule();
  s.report.PageLineCount += 6;
}

}  // namespace rentora
