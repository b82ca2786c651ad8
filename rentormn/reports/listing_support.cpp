/*
 * Shows the interrupt hint on a cleared screen and opens a report's channel only when closed.
 */
#include "rentormn/reports/listing_support.h"

#include "rentormn/state/session.h"

namespace rentora {

void show_printing_notice(Session& s) {
  s.con.clear();
  s.con.print_line("PRESS `Q' TO INTERRUPT PRINTING");
}

void open_report_file(Session& s, Channel c) {
  if (!s.files.is_open(c)) s.files.open(c);
}

}  // namespace rentora
