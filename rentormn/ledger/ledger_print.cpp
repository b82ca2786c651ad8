#include "rentormn/ledger/ledger_print.h"

#include <string>

#include "common/text.h"
#include "rentormn/state/session.h"
#include "rentormn/rnreport/statement.h"
#include "rentormn/subfilesu/report_date.h"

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

}  // namespace

void ledger_print_command(Session& s) {
  Console& con = s.con;
  StatementOptions& o = s.report.options;
  PrintCommandKey command(s.ledger);

  // The questions use the bottom row; the ledger stays visible above.
  con.set_window(25, 25);
  con.bar();
  con.print_line();
  o.CollectionTemplateFlag =
      text::upper(con.question("PRINT COLLECTION TEMPLATE AT BOTTOM OR REPORT (Y/N)", true));
  if (o.CollectionTemplateFlag != "N") o.CollectionTemplateFlag = "Y";
  o.SuppressFlag = text::upper(con.question(
      "PRESS `S' TO SUPPRESS OWNER INFORMATION AND COMMENT OR `ENTER' TO CONTINUE", true));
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
  print_single_statement(s);
  if (o.CollectionTemplateFlag == "N") {
    // The form feed goes on a line of its own, after an open balance line.
    if (s.printer.column() > 1) s.printer.newline();
    s.printer.form_feed();
  }
}

}  // namespace rentora
