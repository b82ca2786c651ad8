#include "rentormn/miscellaneous/owner_search.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// One search: the owner once confirmed, the output mode and the totals.
struct OwnerRun {
  std::string search;     // upper case
  std::string confirmed;  // the full OwnerName; empty until confirmed
  bool printer = false;   // "P": printer and screen
  int listed = 0;
  float rent = 0;
  float deposits = 0;
  int screen_rows = 0;
};

// How a search ends: at the end of the scan (count and totals), stopped
// without them, "END" (straight to the next-search question), or quit at the
// printing interrupt (back to the menu, the files closed by the check).
enum class SearchEnd { Complete, Stopped, End, Interrupted };

// The column line of the listing, on the printer or the screen.
template <class Out>
void column_line(Out& out) {
  out.print(" P#");
  out.at_column(15);
  out.print("ADDRESS");
  out.at_column(38);
  out.print("RENT");
  out.at_column(48);
  out.print("LEASE");
  out.at_column(60);
  out.print("DEP");
  out.newline();
}

// The line of the TenantRecord in the name buffer.
template <class Out>
void property_line(Out& out, const Record& t) {
  out.print(format_using(kMoneyFormat3, static_cast<float>(t.integer(tenant::PropertyNumber))));
  out.at_column(6);
  out.print(t.text(tenant::TenantAddress));
  out.at_column(35);
  out.print(format_using(kMoneyFormat1, t.number(tenant::MonthlyRent)));
  out.at_column(48);
  out.print(t.text(tenant::LeaseExpiration));
  out.at_column(60);
  out.print(t.text(tenant::Deposit));
  out.at_column(72);
  out.print(tenant::is_vacant_name(t.text(tenant::TenantName)) ? "VACANT" : " ");
  out.newline();
}

// The owner is confirmed with the property in the name buffer: the mode,
// the printed headings and the screen title.
void confirm_owner(Session& s, OwnerRun& run) {
  Console& con = s.con;
  Printer& p = s.printer;
  ReportState& r = s.report;
  con.print_line();
  for (;;) {
    const std::string mode = text::upper(con.question("(P)rinter or (S)creen only", true));
    if (mode == "P" || mode == "S") {
      run.printer = mode == "P";
      break;
    }
  }
  const std::string owner = s.name().text(tenant::OwnerName);
  if (run.printer) {
    r.PageLineCount = 0;
    report_date_entry(s);
    report_date_line(s);
    company_heading(s);
    p.at_column(25);
    p.print_line("********** OWNER REPORT **********");
    p.rule();
    p.newline();
    p.print_line("SEARCH: " + owner);
    p.newline();
    r.PageLineCount += 5;
  }
  con.print_line();
  con.print_line();
  run.confirmed = owner;
  con.clear();
  con.at_column(20);
  con.bar();
  con.print("     OWNER:" + owner);
  con.normal();
  con.newline();
  con.print_line();
  if (run.printer) {
    column_line(p);
    p.rule();
    r.PageLineCount += 2;
  }
  column_line(con);
  con.print_line();
}

// Lists the property in the name buffer. False when the user stops the search.
bool list_property(Session& s, OwnerRun& run, SearchEnd& end) {
  Console& con = s.con;
  Printer& p = s.printer;
  ReportState& r = s.report;
  printing_interrupt_check(s);
  if (printing_interrupted(s)) {
    end = SearchEnd::Interrupted;
    return false;
  }
  const Record& t = s.name();
  if (run.printer) {
    property_line(p, t);
    p.print_line(std::string(79, '-'));
    r.PageLineCount += 2;
  }
  property_line(con, t);
  con.print_line(std::string(80, '-'));
  run.listed += 1;
  run.rent += t.number(tenant::MonthlyRent);
  run.deposits += text::value_of(t.text(tenant::Deposit));
  if (run.printer) {
    if (r.PageLineCount >= 60) {
      p.blank_lines(8);
      r.PageLineCount = 2;
    }
    return true;
  }
  run.screen_rows += 1;
  if (run.screen_rows % 9 != 0) return true;
  if (text::upper(con.question("PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT", true)) == "Q") {
    end = SearchEnd::Stopped;
    return false;
  }
  con.clear();
  con.print_line();
  con.print_line();
  return true;
}

// The scan over all properties. Until an owner is confirmed, each owner name
// containing the search text is offered; then only that exact name is listed.
SearchEnd scan(Session& s, OwnerRun& run) {
  Console& con = s.con;
  SearchEnd end = SearchEnd::Complete;
  const int capacity = s.settings.max_property_number;
  for (int property = 1; property <= capacity; ++property) {
    s.files.read(Channel::Name, property);
    const Record& t = s.name();
    if (!tenant::holds_property(t, property)) continue;
    const std::string owner = t.text(tenant::OwnerName);
    if (run.listed == 0) {
      if (text::upper(owner).find(run.search) == std::string::npos) continue;
      const std::string answer =
          text::upper(con.question_after("IS " + owner + " THE CORRECT NAME (Y/N/END)"));
      if (answer == "END") return SearchEnd::End;
      if (answer == "N") continue;
      if (answer != "Y") return SearchEnd::Stopped;
      confirm_owner(s, run);
    } else if (owner != run.confirmed) {
      continue;
    }
    if (!list_property(s, run, end)) return end;
  }
  return SearchEnd::Complete;
}

void print_totals(Session& s, const OwnerRun& run) {
  Console& con = s.con;
  Printer& p = s.printer;
  if (run.listed == 0) {
    con.print_line("NAME NOT FOUND .....");
    return;
  }
  const std::string count = list_number(static_cast<float>(run.listed));
  const std::string rent = format_using(kMoneyFormat1, run.rent);
  const std::string deposits = list_number(run.deposits);
  if (run.printer) {
    p.print("TOTAL PROPERTY:" + count);
    p.at_column(35);
    p.print(rent);
    p.at_column(60);
    p.print_line(deposits);
    p.form_feed();
  }
  con.bar();
  con.print(" TOTAL PROPERTY:" + count);
  con.at_column(35);
  con.print(rent);
  con.at_column(59);
  con.print(deposits);
  con.normal();
  con.newline();
}

}  // namespace

void owner_search(Session& s) {
  Console& con = s.con;
  for (;;) {
    con.clear();
    con.bar();
    OwnerRun run;
    run.search = text::upper(con.line("ENTER ALL OR PART OF OWNER NAME > "));
    con.normal();
    if (run.search.empty()) return;
    con.clear();
    con.at_column(25);
    con.print_line("SEARCHING FOR NAME ...");
    con.print_line();
    con.print_line();

    const SearchEnd end = scan(s, run);
    if (end == SearchEnd::Interrupted) return;
    if (end == SearchEnd::Complete) print_totals(s, run);
    con.print_line();
    if (text::upper(con.question("ENTER ANOTHER (Y/N)", true)) != "Y") {
      s.files.close_all();
      return;
    }
  }
}

}  // namespace rentora
