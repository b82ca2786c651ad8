#include "rentormn/inactive/inactive_reports.h"

#include <cmath>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/inactive/inactive_files.h"
#include "rentormn/inactive/inactive_room.h"
#include "rentormn/reports/sort_type_menu.h"
#include "rentormn/reports/sorted_run.h"
#include "rentormn/reports/statement.h"
#include "rentormn/reports/tenant_listing.h"
#include "rentormn/state/session.h"
#include "rentormn/report_common/range_entry.h"
#include "rentormn/report_common/report_date.h"

namespace rentora {

namespace {

constexpr int kListing = 1;     // ReportChoice of the tenant listing
constexpr int kStatements = 2;  // ReportChoice of the tenant statements

// A range bound: ENTER (0) stands for `empty_value`; anything but a whole
// number from 1 to `records` is asked again.
int record_bound(Session& s, std::string_view prompt, long records, int empty_value) {
  for (;;) {
    s.con.print_line();
    float number = s.con.number(prompt, true);
    if (number == 0) number = static_cast<float>(empty_value);
    if (number >= 1 && number <= static_cast<float>(records) && std::floor(number) == number) {
      return static_cast<int>(number);
    }
  }
}

// The record-number range into StartPropertyNumber and EndPropertyNumber.
void record_range_entry(Session& s) {
  ReportState& r = s.report;
  const long records = s.files.count(Channel::InactiveName);
  for (;;) {
    r.StartPropertyNumber =
        record_bound(s, "ENTER STARTING R# OR `ENTER' FOR FIRST ONE", records, 1);
    r.EndPropertyNumber = record_bound(s, "ENTER ENDING R# OR `ENTER' FOR LAST ONE", records,
                                       static_cast<int>(records));
    if (r.EndPropertyNumber >= r.StartPropertyNumber) return;
    s.con.print_line("NUMBERS ARE REVERSED");
  }
}

// The statement of inactive record `record` (in the buffer) in a run, then
// the chance to interrupt.
void run_statement(Session& s, long record) {
  print_inactive_statement(s, inactive_ledger_room(s, record), InactiveStatementEnd::Run);
  inactive_interrupt_check(s);
}

void inactive_sorted_run(Session& s, bool statements) {
  SortedRunFiles files;
  files.names = Channel::InactiveName;
  files.inactive = true;
  files.statements = statements;
  files.statement = run_statement;
  report_date_entry(s);
  address_or_name_range_entry(s, s.report.SortType);
  sorted_run(s, files);
}

// The tenant listing: in record-number order over a range, or sorted.
void inactive_listing(Session& s) {
  ReportState& r = s.report;
  sort_type_menu(s, true);
  switch (r.SortType) {
    case 1:
      report_date_entry(s);
      record_range_entry(s);
      listing_in_number_order(s, true);
      return;
    case 2:
    case 3:
    case 4:
      inactive_sorted_run(s, false);
      return;
    default:
      r.RangeStart.clear();
      return;
  }
}

// The statements of the records in the range, in record-number order.
void record_range_run(Session& s) {
  ReportState& r = s.report;
  const Record& t = s.files.buffer(Channel::InactiveName);
  for (int record = r.StartPropertyNumber; record <= r.EndPropertyNumber; ++record) {
    s.files.read(Channel::InactiveName, record);
    if (tenant::is_unused_name(t.text(tenant::TenantName))) continue;
    inactive_interrupt_check(s);
    print_inactive_statement(s, inactive_ledger_room(s, record), InactiveStatementEnd::Run);
  }
  r.options.StartDate = r.options.StartDateInput;
}

// The answer "Y" or "N" to a question, asked again until it is one of them.
std::string yes_or_no(Console& con, std::string_view question) {
  for (;;) {
    const std::string answer = text::upper(con.question(question, true));
    if (answer == "Y" || answer == "N") return answer;
  }
}

// Single statements: a record number, its comment lines and report date,
// its statement, and the question for another.
void single_statements(Session& s) {
  Console& con = s.con;
  const Record& t = s.files.buffer(Channel::InactiveName);
  for (;;) {
    long record = 0;
    for (;;) {
      const std::string typed = con.question("ENTER RECORD NUMBER OR `Q' TO QUIT", true);
      if (typed == "Q") return;
      const float number = text::value_of(typed);
      if (typed.empty() || number < 1 ||
          number > static_cast<float>(s.files.count(Channel::InactiveName)) ||
          std::floor(number) != number) {
        continue;
      }
      record = static_cast<long>(number);
      s.files.read(Channel::InactiveName, record);
      // A record that is not set up has no statement of its own.
      if (tenant::holds_property(t, record)) break;
    }
    comment_lines_entry(s);
    s.files.read(Channel::InactiveName, record);
    report_date_entry(s);
    print_inactive_statement(s, inactive_ledger_room(s, record), InactiveStatementEnd::Single);
    con.clear();
    con.print_line();
    const std::string another =
        text::upper(con.question("ENTER ANOTHER SINGLE STATEMENT (Y/N)", true));
    if (s.printer.column() > 1) s.printer.newline();  // after an open balance line
    s.printer.form_feed();
    if (another != "Y") return;
  }
}

// The statement dialogue: the options, then single statements or a run.
void inactive_statements(Session& s) {
  Console& con = s.con;
  ReportState& r = s.report;
  StatementOptions& o = r.options;
  con.clear();
  if (!s.files.is_open(Channel::InactiveLedger)) s.files.open(Channel::InactiveLedger);
  r.StatementLineNumber = 1;
  r.RunningBalance = 0;
  r.PageLineCount = 0;
  o.CollectionTemplateFlag = yes_or_no(con, "PRINT COLLECTION TEMPLATE AT BOTTOM OF REPORT (Y/N)");
  for (;;) {
    o.StartDateInput =
        con.question("ENTER STARTING TRANSACTION DATE OR `ENTER' FOR FIRST ONE (MM-DD-YY)", true);
    if (o.StartDateInput.empty() || text::has_date_dashes(o.StartDateInput)) break;
  }
  o.StartDate = o.StartDateInput;
  if (yes_or_no(con, "PRINT SINGLE STATEMENT ONLY (Y/N)") == "Y") {
    single_statements(s);
    return;
  }
  comment_lines_entry(s);
  // Kept with the options; an inactive record has no stored balance, so the
  // run prints every selected record.
  o.BalanceFilter =
      text::upper(con.question("(A)LL BALANCES OR (O)UTSTANDING BALANCES (A/O)", true));
  sort_type_menu(s, true);
  switch (r.SortType) {
    case 1:
      report_date_entry(s);
      record_range_entry(s);
      record_range_run(s);
      return;
    case 2:
    case 3:
    case 4:
      inactive_sorted_run(s, true);
      return;
    default:
      r.RangeStart.clear();
      return;
  }
}

void draw_reports_menu(Console& con) {
  con.normal();
  con.whole_window();
  con.clear();
  for (int i = 0; i < 3; ++i) con.print_line();
  bar_row(con, 26, "  Inactive  Property  ");
  bar_row(con, 26, " Report Printing Menu ");
  con.print_line();
  con.print_line();
  for (const char* line : {"1  Tenant Listing", "2  Tenant Statements", "3  Return To Main Menu"}) {
    con.at_column(26);
    con.print_line(line);
  }
  con.print_line();
  con.print_line();
}

}  // namespace

void inactive_interrupt_check(Session& s) {
  const auto k = s.con.poll();
  if (!k || upper_key(*k) != 'Q') return;
  Console& con = s.con;
  ReportState& r = s.report;
  con.clear();
  const std::string answer = text::upper(
      con.question("*** PRINTING INTERRUPTED *** PRESS `Q' TO QUIT OR `ENTER' TO RESUME", true));
  con.clear();
  if (answer != "Q") {
    con.print_line("PRINTING .....");
    return;
  }
  Printer& p = s.printer;
  if (p.column() > 1) p.newline();  // after an open balance line
  p.blank_lines(3);
  p.print_line("TENANTS LISTED: " + list_number(static_cast<float>(r.ListedCount)));
  r.ListedCount = 0;
  s.files.close_all();
  p.form_feed();
  throw InactiveReportAbandoned{};
}

void inactive_reports_menu(Session& s) {
  Console& con = s.con;
  ReportState& r = s.report;
  draw_reports_menu(con);
  if (!s.files.is_open(Channel::InactiveName)) s.files.open(Channel::InactiveName);
  if (s.files.count(Channel::InactiveName) == 0) {
    no_inactive_tenants(s);
    return;
  }
  r.ReportChoice = 0;
  r.ListedCount = 0;
  r.PageLineCount = 0;
  con.at_column(26);
  con.bar();
  con.print(" Select Report To Run ");
  con.normal();
  int choice = 0;
  while (choice < 1 || choice > 3) choice = key_value(con.key());
  r.ReportChoice = choice;
  try {
    if (choice == kListing) inactive_listing(s);
    if (choice == kStatements) inactive_statements(s);
  } catch (const InactiveReportAbandoned&) {
    r.RangeStart.clear();
  }
  s.files.close_all();
  con.whole_window();
  con.normal();
}

}  // namespace rentora
