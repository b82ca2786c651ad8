/*
 * Prints a listing entry for each let property whose lease has run out by an entered report date,
 * then their count. The search takes the date, prints the headings and reads the name records by
 * property number. A record must hold its property, be let and pass lease_expired to be printed.
 */
#include "rentormn/reports/expired_leases.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/statement_dates.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/reports/tenant_block.h"
#include "rentormn/state/session.h"

namespace rentora {

bool lease_expired(std::string_view lease, std::string_view report, int today_year) {
  if (text::is_blank(lease) || lease == "00-00-00" || text::value_of(lease) == 0) return false;
  return compare_dates(lease, report, today_year) <= 0;
}

void expired_leases_search(Session& s) {
  Console& con = s.con;
  Printer& p = s.printer;
  ReportState& r = s.report;
  open_report_file(s, Channel::Name);
  con.clear();
  r.ListedCount = 0;
  con.bar();
  con.print_line(" * * *   THIS PROGRAM WILL SEARCH FOR LEASES THAT HAVE EXPIRED UP UNTIL  * * * ");
  con.print_line("                    THE REPORT DATE THAT YOU ENTER BELOW:                      ");
  con.normal();
  con.print_line();
  report_date_entry(s);
  const std::string report_date = r.ReportDate;
  con.print_line();
  if (text::upper(con.question_after(
          "MAKE SURE PRINTER IS READY- PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT")) == "Q") {
    s.files.close_all();
    return;
  }

  report_date_line(s);
  company_heading(s);
  p.at_column(13);
  p.print_line("********** LEASES EXPIRED THROUGH " + report_date + " **********");
  p.rule();
  p.newline();
  // Counts the title, the rule and the empty line printed just above; a line added there must be
  // added here too, or pages break late.
  r.PageLineCount += 3;
  show_printing_notice(s);

  // Read once before the loop, so that one run judges its leases in the same year window even
  // across midnight.
  const int today_year = s.clock().today().year;
  const int capacity = s.settings.max_property_number;
  for (int property = 1; property <= capacity; ++property) {
    s.files.read(Channel::Name, property);
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return;
    const Record& t = s.name();
    if (!tenant::holds_property(t, property)) continue;
    if (!tenant::is_let_name(t.text(tenant::TenantName))) continue;
    if (!lease_expired(t.text(tenant::LeaseExpiration), report_date, today_year)) continue;
    print_listing_entry(s);
    // Tested after a whole entry, so this break never splits one: at 56 lines another entry still
    // follows, at 57 come six empty lines and a new count.
    if (r.PageLineCount > 56) {
      p.blank_lines(6);
      r.PageLineCount = 0;
    }
  }
  p.print_line("EXPIRED LEASES: " + list_number(static_cast<float>(r.ListedCount)));
  r.ListedCount = 0;
  p.form_feed();
  s.files.close_all();
}

}  // namespace rentora
