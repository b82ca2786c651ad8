/*
 * Draws the menu once, then loops on the keyboard until a listed digit arrives; the choice reaches
 * the caller only through the session's report state.
 */
#include "rentormn/reports/sort_type_menu.h"

#include "rentormn/state/session.h"

namespace rentora {

void sort_type_menu(Session& s, bool inactive) {
  Console& con = s.con;
  con.clear();
  for (int i = 0; i < 4; ++i) con.print_line();
  con.at_column(25);
  con.bar();
  con.print(inactive ? " *** Sort Types *** " : " **** Sort Types **** ");
  con.normal();
  con.newline();
  con.print_line();
  con.print_line();
  for (const char* line : {inactive ? "1 Record Number" : "1 Property Number", "2 Address",
                           "3 Tenant Name", "4 Owner Name", "5 Exit To Main Menu"}) {
    con.at_column(26);
    con.print_line(line);
  }
  con.print_line();
  con.at_column(25);
  con.bar();
  con.print(inactive ? "Select Sort Type 1-5" : " Select Sort Type 1-5 ");
  con.normal();
  for (;;) {
    const int value = key_value(con.key());
    // 5 is kept like any sort type. sorted_run returns at once for 1 and 5, so those two are left
    // to the caller.
    if (value >= 1 && value <= 5) {
      s.report.SortType = value;
      return;
    }
  }
}

}  // namespace rentora
