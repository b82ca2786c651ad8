#include "rentormn/miscellaneous/miscellaneous_menu.h"

#include "rentormn/reports/expired_leases.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/reports/mailing_labels.h"
#include "rentormn/reports/year_end_closing.h"
#include "rentormn/miscellaneous/message_listing.h"
#include "rentormn/miscellaneous/outstanding_balances.h"
#include "rentormn/miscellaneous/owner_search.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

void draw_miscellaneous_menu(Session& s) {
  static constexpr const char* kLines[7] = {
      "1 Search Outstanding Amounts", "2 Search Expired Leases", "3 Search By Owner",
      "4 Year End Closing",           "5 List Current Messages", "6 Mailing Labels",
      "7 Exit To Main Menu"};
  draw_menu_screen(s.con, {3, 25, "    Miscellaneous Menu   ", 2, 26, kLines});
}

// The expired leases, the closing and the labels are reports: when the error
// trap retries a failure inside one, it starts again from its beginning, with
// the page count it started from.
template <class Report>
void run_report(Session& s, Report report) {
  const int page_lines = s.report.PageLineCount;
  bool first = true;
  run_restartable(s.traps, [&] {
    if (!first) s.report.PageLineCount = page_lines;
    first = false;
    report(s);
  });
}

}  // namespace

void miscellaneous_menu(Session& s) {
  Console& con = s.con;
  for (;;) {
    draw_miscellaneous_menu(s);
    open_report_file(s, Channel::Name);
    open_report_file(s, Channel::Ledger);
    con.at_column(25);
    con.bar();
    con.print("   Select A Number 1-7   ");
    con.normal();
    const int choice = key_value(con.key());
    // Each function names its print job (the file name of a PDF destination).
    static constexpr const char* kJobNames[] = {"",       "outstanding-balances", "expired-leases",
                                                "owners", "year-end-closing",     "messages",
                                                "labels"};
    if (choice >= 1 && choice <= 6) s.printer.name_job(kJobNames[choice]);
    switch (choice) {
      case 1:
        outstanding_balance_search(s);
        break;
      case 2:
        run_report(s, expired_leases_search);
        break;
      case 3:
        owner_search(s);
        break;
      case 4:
        run_report(s, year_end_closing);
        break;
      case 5:
        message_listing(s);
        break;
      case 6:
        run_report(s, mailing_labels);
        break;
      case 7:
        s.files.close_all();
        return;
      default:
        con.bell();
        break;
    }
    s.printer.end_job();
  }
}

}  // namespace rentora
