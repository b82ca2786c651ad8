#include "rentormn/ledger/ledger_print.h"

#include <string>

#include "common/text.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/report_common/tenant_documents.h"
#include "rentormn/reports/statement.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// The command letter is "P" exactly while the ledger screen prints; it is
// cleared when the command ends, also when an error leaves it.
class PrintCommandKey {
 public:
  explicit PrintCommandKey(LedgerState& ledger) : ledger_(ledger) {
    ledger_.last_command_key = 'P';
  }
  ~PrintCommandKey() { ledger_.last_command_key = 0; }
  PrintCommandKey(const PrintCommandKey&) = delete;
  PrintCommandKey& operator=(const PrintCommandKey&) = delete;

 private:
  LedgerState& ledger_;
};

// A statement date asked as a question: empty, or 8 characters with "-" in
// positions 3 and 6.
std::string transaction_date_question(Session& s, std::string_view prompt) {
  for (;;) {
    const std::string typed = s.con.question(prompt, true);
    if (typed.empty() || text::has_date_dashes(typed)) return typed;
  }
}

// The rest of the command on the inactive ledgers: the statement of the
// former tenant on screen.
void print_inactive_ledger(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  StatementOptions& o = s.report.options;
  ReportState& r = s.report;
  o.StartDateInput = transaction_date_question(
      s, "ENTER STARTING TRANSACTION DATE OR `ENTER' FOR FIRST ONE (MM-DD-YY)");
  o.StartDate = o.StartDateInput;
  // Kept with the options; the inactive statement runs from its starting
  // date to the last line.
  o.EndDateInput = transaction_date_question(
      s, "ENTER ENDING TRANSACTION DATE OR `ENTER' FOR LAST ONE (MM-DD-YY)");
  o.EndDate = o.EndDateInput;

  con.normal();
  con.set_window(1, 24);
  con.clear();
  r.StatementLineNumber = 1;
  r.PageLineCount = 0;
  r.RunningBalance = 0;
  // Entered like the statements of the inactive reports: the comment lines
  // never offer the active ledgers' messages.
  r.ReportChoice = 2;
  con.print_line();
  comment_lines_entry(s);
  report_date_entry(s);
  // The statement with the form feed that ends it is the document.
  PrintedDocument document(s, tenant_document(s, s.files.buffer(Channel::InactiveName),
                                              document_kind::kInactiveStatement));
  print_inactive_statement(s, book.room(s), InactiveStatementEnd::Single);
  if (o.CollectionTemplateFlag != "Y") {
    if (s.printer.column() > 1) s.printer.newline();
    s.printer.form_feed();
  }
  document.end();
}

// The command's questions and its statement.
void print_statement_of_ledger(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  StatementOptions& o = s.report.options;

  // The questions use the bottom row; the ledger stays visible above.
  con.set_window(25, 25);
  con.bar();
  con.print_line();
  o.CollectionTemplateFlag =
      text::upper(con.question("PRINT COLLECTION TEMPLATE AT BOTTOM OR REPORT (Y/N)", true));
  if (o.CollectionTemplateFlag != "N") o.CollectionTemplateFlag = "Y";
  o.SuppressFlag = text::upper(con.question(
      "PRESS `S' TO SUPPRESS OWNER INFORMATION AND COMMENT OR `ENTER' TO CONTINUE", true));
  if (book.inactive()) {
    print_inactive_ledger(s, book);
    return;
  }
  o.StartDateInput = transaction_date_entry(
      s, "ENTER STARTING TRANSACTION DATE OR `ENTER' FOR FIRST ONE (MM-DD-YY): ");
  o.EndDateInput = transaction_date_entry(
      s, "ENTER ENDING TRANSACTION DATE OR `ENTER' FOR LAST ONE (MM-DD-YY): ");
  o.StartDate = o.StartDateInput;
  o.EndDate = o.EndDateInput;
  report_date_entry(s);

  con.normal();
  con.whole_window();
  con.clear();
  ReportState& r = s.report;
  r.ReportChoice = 0;
  r.SortType = 0;
  r.PageLineCount = 0;
  r.RunningBalance = 0;
  r.StatementLineNumber = 1;
  // The comments of this statement are the ones entered below (where "M1"
  // and "M2" insert the messages): a message option left from a report run
  // must not replace them.
  o.InsertMessagesFlag.clear();
  if (!s.files.is_open(Channel::Ledger)) s.files.open(Channel::Ledger);

  con.print_line();
  comment_lines_entry(s);
  // The statement with the form feed that ends it is the document.
  PrintedDocument document(s, tenant_document(s, s.name(), document_kind::kStatement));
  print_single_statement(s);
  if (o.CollectionTemplateFlag == "N") {
    // The form feed goes on a line of its own, after an open balance line.
    if (s.printer.column() > 1) s.printer.newline();
    s.printer.form_feed();
  }
  document.end();
}

}  // namespace

void ledger_print_command(Session& s, const LedgerBook& book) {
  PrintCommandKey command(s.ledger);
  // The statement is a print job of its own, ended when the command is done.
  s.printer.name_job("statement");
  print_statement_of_ledger(s, book);
  s.printer.end_job();
}

}  // namespace rentora
