/*
 * Offers the choice between a plain listing of the vacant properties and their features report.
 * The listing asks for no range: it reads every record from 1 to the capacity and prints those
 * marked vacant. It keeps the session's line count for its page breaks and the listed count for
 * the closing total, and clears both at its end.
 */
#include "rentormn/reports/vacancy_report.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/features/features_printouts.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/page_break.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// One vacant property: 3 counted lines.
void vacancy_entry(Session& s) {
  Printer& p = s.printer;
  const Record& t = s.name();
  p.print("P#" + list_number(static_cast<float>(t.integer(tenant::PropertyNumber))));
  p.at_column(8);
  p.print(t.text(tenant::TenantName));
  p.at_column(48);
  p.print_line("OWNER:" + t.text(tenant::OwnerName));
  p.at_column(8);
  // The address loses its trailing spaces so that the comma follows it directly.
  p.print_line(text::trim_right(t.text(tenant::TenantAddress)) + ", " +
               t.text(tenant::TenantCityStZip));
  p.rule();
}

}  // namespace

void vacancy_report(Session& s) {
  Console& con = s.con;
  // vacancy_listing only adds its heading lines to this count, so it has to start from zero here.
  s.report.PageLineCount = 0;
  con.print_line();
  con.print_line();
  con.print_line();
  con.at_column(5);
  con.print("VACANCY REPORT: (L)isting only, (F)eatures report, or (Q)uit");
  for (;;) {
    switch (upper_key(con.key())) {
      case 'Q':
        return;
      case 'F':
        vacant_properties_features_report(s);
        return;
      case 'L':
        vacancy_listing(s);
        return;
      default:
        // Leaves only the switch; the loop then waits for the next key.
        break;  // other keys do nothing
    }
  }
}

void vacancy_listing(Session& s) {
  ReportState& r = s.report;
  Printer& p = s.printer;
  open_report_file(s, Channel::Name);
  report_date_entry(s);
  report_date_line(s);
  company_heading(s);
  p.at_column(24);
  p.print_line("********** VACANCY REPORT **********");
  p.rule();
  p.newline();
  r.PageLineCount += 3;
  show_printing_notice(s);

  const Record& t = s.name();
  for (int property = 1; property <= s.settings.max_property_number; ++property) {
    s.files.read(Channel::Name, property);
    // The vacant mark alone is not enough: the record must also hold the property of its own
    // record number.
    if (tenant::is_vacant_name(t.text(tenant::TenantName)) && tenant::holds_property(t, property)) {
      vacancy_entry(s);
      r.ListedCount += 1;
      r.PageLineCount += 3;
      // Tested after a whole entry, so none is split. From a count of 0, 19 entries make 57 and
      // the twentieth makes 60, which breaks the page.
      if (r.PageLineCount >= 59) {
        page_break(p, kListingBreakLines, kListingTopMargin);
        r.PageLineCount = 0;
      }
    }
    // Stands outside the vacancy test so that the user can also interrupt during a long stretch of
    // let properties.
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return;
  }

  r.PageLineCount = 0;
  p.print_line("VACANT PROPERTIES: " + list_number(static_cast<float>(r.ListedCount)));
  r.ListedCount = 0;
  p.form_feed();
}

}  // namespace rentora
