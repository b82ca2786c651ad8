#include "rentormn/reports/report_menu.h"

#include "rentormn/reports/account_summary.h"
#include "rentormn/reports/past_due_notices.h"
#include "rentormn/reports/rent_invoices.h"
#include "rentormn/reports/statement.h"
#include "rentormn/reports/tenant_listing.h"
#include "rentormn/reports/vacancy_report.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

void draw_report_menu(Session& s) {
  static constexpr const char* kLines[7] = {
      "1  Vacancy Report",   "2  Tenant Listing",  "3  Tenant Statements", "4  Summary Report",
      "5  Past Due Notices", "6  Tenant Invoices", "7  Exit To Main Menu"};
  draw_menu_screen(s.con, {3, 25, " Report Printing Menu ", 2, 26, kLines});
}

// Runs a report of this menu. When the error trap retries a failure inside
// it, the report starts again from its beginning, its option prompts
// included, with the files and counters as this menu left them: the lines
// and tenants of the failed attempt count neither on the page nor in
// "TENANTS LISTED: ".
template <class Report>
void run_report(Session& s, Report report) {
  const int choice = s.report.ReportChoice;
  bool first = true;
  run_restartable(s.traps, [&] {
    if (!first) {
      s.files.close_all();
      s.files.open(Channel::Name);
      s.report.ReportChoice = choice;
      s.report.ListedCount = 0;
      s.report.PageLineCount = 0;
      // The new attempt starts on a fresh form, as its count does.
      s.printer.form_feed();
    }
    first = false;
    report(s);
  });
}

}  // namespace

void report_printing_menu(Session& s) {
  Console& con = s.con;
  for (;;) {
    draw_report_menu(s);
    s.files.open(Channel::Name);
    s.report.ReportChoice = 0;
    s.report.ListedCount = 0;
    s.report.PageLineCount = 0;
    con.locate(16, 25);
    con.bar();
    con.print(" Select Report To Run ");
    con.normal();
    const int choice = key_value(con.key());
    s.report.ReportChoice = choice;
    // The report names its print job (the file name of a PDF destination).
    static constexpr const char* kJobNames[] = {"",           "vacancies",       "listing",
                                                "statements", "account-summary", "past-due-notices",
                                                "invoices"};
    if (choice >= 1 && choice <= 6) s.printer.name_job(kJobNames[choice]);
    switch (choice) {
      case 1:
        run_report(s, vacancy_report);
        break;
      case 2:
        run_report(s, tenant_listing);
        // Sort type 5 of the listing leaves for the main menu.
        if (s.report.SortType == 5) {
          s.files.close_all();
          return;
        }
        break;
      case 3:
        run_report(s, tenant_statements);
        break;
      case 4:
        run_report(s, account_summary_report);
        s.files.close_all();
        return;
      case 5:
        run_report(s, past_due_notices);
        break;
      case 6:
        run_report(s, rent_invoices);
        break;
      case 7:
        s.files.close_all();
        return;
      default:
        con.bell();
        break;
    }
    s.files.close_all();
    s.printer.end_job();
  }
}

}  // namespace rentora
