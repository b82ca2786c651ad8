// Report menu key 3: the statement options screens and the statement runs.
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/reports/sort_type_menu.h"
#include "rentormn/reports/sorted_run.h"
#include "rentormn/reports/statement.h"
#include "rentormn/state/session.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/range_entry.h"
#include "rentormn/report_common/report_date.h"

namespace rentora {
namespace {

// A record that takes no statement in a range run: empty, vacant, or never
// written (its ledger block would be undefined), or not the property of its
// record number.
bool without_statement(const Record& t, int property) {
  const std::string name = t.text(tenant::TenantName);
  return !tenant::is_let_name(name) || text::is_blank(name) || !tenant::holds_property(t, property);
}

}  // namespace

std::string transaction_date_entry(Session& s, std::string_view prompt) {
  for (;;) {
    const std::string typed = s.con.line(prompt);
    if (typed.empty() || text::has_date_dashes(typed)) return typed;
  }
}

void statement_options_entry(Session& s) {
  Console& con = s.con;
  StatementOptions& o = s.report.options;
  con.clear();
  o.CollectionTemplateFlag =
      text::upper(con.question("PRINT COLLECTION TEMPLATE AT BOTTOM OF REPORT (Y/N)", true));
  if (o.CollectionTemplateFlag.empty()) o.CollectionTemplateFlag = "Y";
  o.SuppressFlag = text::upper(
      con.line("PRESS `S' TO SUPPRESS OWNER INFORMATION AND COMMENT OR `ENTER' TO CONTINUE: "));
  o.StartDateInput = transaction_date_entry(
      s, "ENTER STARTING TRANSACTION DATE OR `ENTER' FOR FIRST ONE (MM-DD-YY): ");
  o.StartDate = o.StartDateInput;
  o.EndDateInput = transaction_date_entry(
      s, "ENTER ENDING TRANSACTION DATE OR `ENTER' FOR LAST ONE (MM-DD-YY): ");
  o.EndDate = o.EndDateInput;
  o.InsertMessagesFlag = text::upper(
      con.line("TYPE `M' TO INSERT ALL MESSAGES ON STATEMENTS OR `PRESS ENTER' TO CONTINUE: "));
  // With the messages inserted every statement loads its own comment lines.
  if (o.InsertMessagesFlag != "M") comment_lines_entry(s);
  o.BalanceFilter = text::upper(con.line("(A)LL BALANCES OR (O)UTSTANDING BALANCES ONLY (A/O)? "));
  if (o.BalanceFilter.empty()) o.BalanceFilter = "A";
}

void tenant_statements(Session& s) {
  ReportState& r = s.report;
  r.ReportChoice = 3;
  statement_options_entry(s);
  sort_type_menu(s);
  if (r.SortType == 5) return;
  report_date_entry(s);
  s.files.open(Channel::Ledger);
  s.files.open(Channel::Messages);
  r.StatementLineNumber = 1;
  r.RunningBalance = 0;
  r.PageLineCount = 0;
  r.ListedCount = 0;
  if (r.SortType == 1) {
    property_range_entry(s);
    statement_range_run(s);
  } else {
    address_or_name_range_entry(s, r.SortType);
    sorted_run(s);
  }
}

void statement_range_run(Session& s) {
  ReportState& r = s.report;
  Console& con = s.con;
  con.clear();
  con.print_line("PRESS `Q' TO INTERRUPT PRINTING");
  const Record& t = s.name();
  for (int property = r.StartPropertyNumber; property <= r.EndPropertyNumber; ++property) {
    s.files.read(Channel::Name, property);
    if (r.options.BalanceFilter != "A" && t.number(tenant::CurrentBalance) == 0) continue;
    if (without_statement(t, property)) continue;
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return;
    print_single_statement(s);
  }
  s.printer.blank_lines(2);
  s.printer.print_line("TENANTS LISTED: " + list_number(static_cast<float>(r.ListedCount)));
  r.ListedCount = 0;
  // The count stands on a page of its own: eject it, as the sorted run does,
  // so that the next report starts at the top of a form.
  s.printer.form_feed();
}

}  // namespace rentora
