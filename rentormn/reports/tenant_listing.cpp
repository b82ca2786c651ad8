/*
 * Prints the tenant listing in the order picked on the sort menu. Property number order is handled
 * here, by reading the record range one by one; the other orders are handed to sorted_run once the
 * date and range are entered. The number order listing also serves the inactive records, from
 * their own file and buffer.
 */
#include "rentormn/reports/tenant_listing.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/page_break.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/range_entry.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/reports/sort_type_menu.h"
#include "rentormn/reports/sorted_run.h"
#include "rentormn/reports/tenant_block.h"
#include "rentormn/state/session.h"

namespace rentora {

void tenant_listing(Session& s) {
  ReportState& r = s.report;
  sort_type_menu(s);
  switch (r.SortType) {
    case 1:
      report_date_entry(s);
      listing_by_property_number(s);
      return;
    case 2:
    case 3:
    case 4:
      report_date_entry(s);
      address_or_name_range_entry(s, r.SortType);
      // Set before the run because sorted_run also prints the statements, for which
      // tenant_statements sets 3.
      r.ReportChoice = 2;
      sorted_run(s);
      return;
    default:  // 5: back to the main menu
      // The throw leaves at once, so the files have to be closed before it.
      s.files.close_all();
      throw ToMainMenu{};
  }
}

void listing_by_property_number(Session& s) {
  open_report_file(s, Channel::Name);
  property_range_entry(s);
  listing_in_number_order(s);
}

void listing_in_number_order(Session& s, bool inactive) {
  ReportState& r = s.report;
  Printer& p = s.printer;
  const Channel names = inactive ? Channel::InactiveName : Channel::Name;
  open_report_file(s, names);

  if (inactive) {
    inactive_report_heading(s);
  } else {
    report_date_line(s);
  }
  company_heading(s);
  show_printing_notice(s);
  p.at_column(15);
  p.print_line(inactive ? "*********** TENANT LISTING BY RECORD NUMBER ***********"
                        : "********** TENANT LISTING BY PROPERTY NUMBER **********");
  p.rule();
  p.newline();
  // The title, the rule and the empty line.
  r.PageLineCount += 3;

  const Record& t = s.files.buffer(names);
  for (int property = r.StartPropertyNumber; property <= r.EndPropertyNumber; ++property) {
    s.files.read(names, property);
    // Checked before unused records are skipped, so that a long stretch of them can still be
    // interrupted.
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return;
    // Free (erased) records and records never written hold no tenant to list.
    if (tenant::is_unused_name(t.text(tenant::TenantName))) continue;
    // The record is passed on because the one-argument form would print the name buffer, which is
    // the wrong one for an inactive listing.
    print_listing_entry(s, t);
    // Tested after a whole entry, so none is split. From a count of 0, nine entries make 54 and
    // the tenth makes 60, which breaks the page.
    if (r.PageLineCount >= 56) {
      page_break(p, kListingBreakLines, kListingTopMargin);
      r.PageLineCount = 0;
    }
  }

  p.blank_lines(2);
  p.print_line("TENANTS LISTED: " + list_number(static_cast<float>(r.ListedCount)));
  // Entries only add to this count, so it is cleared once printed or the next listing would carry
  // on from it.
  r.ListedCount = 0;
  p.form_feed();
}

}  // namespace rentora
