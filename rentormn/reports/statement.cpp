#include "rentormn/reports/statement.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/statement_dates.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/report_common/tenant_documents.h"
#include "rentormn/reports/balance_marker.h"
#include "rentormn/reports/tenant_block.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

constexpr std::size_t kCommentWidth = 60;

// A message text counts as absent when it begins with "EMP".
bool absent(const std::string& message) {
  return text::starts_with(message, "EMP");
}

// The text a comment line takes for an answer, with "M1"/"M2" standing for
// the shown messages. An absent message gives an empty line: its "EMP"
// marker is never printed as a notice.
std::string comment_answer(const std::string& typed, bool messages_shown, const Record& m) {
  if (!messages_shown) return typed;
  const std::string code = text::upper(typed);
  if (code != "M1" && code != "M2") return typed;
  const std::string message = m.text(code == "M1" ? message::Message1 : message::Message2);
  return absent(message) ? std::string() : message;
}

// One comment line: repeated while longer than 60 characters. `typed_empty`
// tells whether the answer itself was empty (which ends the entry), as
// against an "M1"/"M2" that stands for an absent message.
std::string comment_line(Session& s, const char* prompt, bool messages_shown, bool& typed_empty) {
  for (;;) {
    const std::string typed = s.con.line(prompt);
    if (typed.size() > kCommentWidth) continue;
    typed_empty = typed.empty();
    return comment_answer(typed, messages_shown, s.message());
  }
}

TenantBlock block_kind(const Session& s) {
  return s.report.options.SuppressFlag == "S" ? TenantBlock::Short : TenantBlock::Full;
}

// What one statement prints from: the tenant, its ledger lines, and whether
// it is the statement of a former tenant.
struct StatementSource {
  const Record& tenant;
  Channel lines;
  long first;  // record of line 1
  long last;   // record of the last line; first - 1 for none
  bool inactive;
  int number() const { return tenant.integer(tenant::PropertyNumber); }
};

// The report date and time (the inactive report heading on the inactive
// files), 4 counted lines, and the property number ("R#" on the inactive
// files), counted by the caller.
void date_and_property_lines(Session& s, const StatementSource& source) {
  if (source.inactive) {
    inactive_report_heading(s);
  } else {
    report_date_line(s);
  }
  s.printer.at_column(73);
  s.printer.print_line((source.inactive ? "R#" : "P#") +
                       list_number(static_cast<float>(source.number())));
}

// The column header with its rule and the empty line after it: 3 counted lines.
void column_header(Session& s) {
  Printer& p = s.printer;
  p.print("  #  DATE");
  p.at_column(14);
  p.print("TRANSACTION");
  p.at_column(28);
  p.print("DESCRIPTION");
  p.at_column(49);
  p.print("REMARKS");
  p.at_column(60);
  p.print_line("RUNNING BAL");
  p.rule();
  p.newline();
}

// One ledger line of the statement, `amount` being its Amount.
void statement_line(Session& s, RecordView line, float amount) {
  const ReportState& r = s.report;
  s.printer.print_line_of({
      {1, FormattedNumber(kMoneyFormat3, static_cast<float>(r.StatementLineNumber))},
      {6, line.view(ledger::TransactionDate)},
      {16, FormattedNumber(kMoneyFormat1, amount)},
      {28, line.view(ledger::Description)},
      {49, line.view(ledger::Remark)},
      {62, FormattedNumber(kMoneyFormat1, r.RunningBalance)},
  });
}

// The balance, notice and template stand together on a new page, under the
// date, the heading and the tenant again.
void template_page_break(Session& s, const StatementSource& source) {
  ReportState& r = s.report;
  Printer& p = s.printer;
  p.blank_lines(3);
  p.at_column(30);
  p.print_line("(CONTINUED NEXT PAGE)");
  r.PageLineCount += 4;
  p.fill_page();
  r.PageLineCount = 1;
  date_and_property_lines(s, source);
  company_heading(s);
  r.PageLineCount += print_tenant_block(s, source.tenant, block_kind(s));
  p.blank_lines(2);
  r.PageLineCount += 2;
}

bool template_page_due(const ReportState& r) {
  return r.options.CollectionTemplateFlag == "Y" && r.PageLineCount >= 42;
}

// The page handling after a printed ledger line; `last_record` when no
// further ledger record follows.
void page_break_test(Session& s, const StatementSource& source, bool last_record) {
  ReportState& r = s.report;
  Printer& p = s.printer;
  if (r.PageLineCount < 42) return;
  if (template_page_due(r) && last_record) template_page_break(s, source);
  if (source.inactive) {
    // A long inactive statement goes on past the fold without a new heading.
    if (r.PageLineCount > 58) {
      p.blank_lines(8);
      r.PageLineCount = 6;
    }
    return;
  }
  if (r.PageLineCount == 54 && r.ReportChoice == 5) {
    // Past due notices keep their own page length.
    if (!last_record) {
      p.blank_lines(29);
      r.PageLineCount = 23;
    }
    return;
  }
  if (r.PageLineCount < 54) return;
  p.blank_lines(2);
  p.at_column(30);
  p.print_line("(CONTINUED ON NEXT PAGE)");
  p.blank_lines(11);
  p.at_column(30);
  p.print_line("CONTINUED:");
  p.blank_lines(2);
  const TenantBlock kind = block_kind(s);
  print_tenant_block(s, source.tenant, kind);  // a statement counts once in ListedCount
  column_header(s);
  p.blank_lines(1);
  r.PageLineCount = kind == TenantBlock::Short ? 15 : 16;
}

void collection_template(Session& s) {
  Printer& p = s.printer;
  const auto& d = s.settings.LedgerCodeDescription;
  const std::string A = "|$_________|";
  const std::string B = "_________|______|";
  const std::string U = "__________";
  const std::string rule(80, '-');
  auto code_line = [&](int k) {
    p.print(std::to_string(k) + " " + d[static_cast<std::size_t>(k)]);
    p.at_column(23);
    p.print(U + A);
  };
  p.print("DESCRIPTION");
  p.at_column(23);
  p.print("COMMENT");
  p.at_column(32);
  p.print("CA_______CK_______MO_______");
  p.at_column(75);
  p.print_line("INT");
  p.print(rule);
  const char* dated[3] = {"DATE RECEIVED", "DATE DEPOSITED", "DATE POSTED"};
  for (int k = 1; k <= 3; ++k) {
    code_line(k);
    p.print(dated[k - 1]);
    p.at_column(63);
    p.print_line(B);
  }
  code_line(4);
  p.at_column(79);
  p.print_line("|");
  for (int k = 5; k <= 8; ++k) {
    code_line(k);
    p.print(std::string(34, '_'));
    p.at_column(79);
    p.print_line("|");
  }
  code_line(9);
  p.print("LATE FEES FROM _________TO________");
  p.at_column(79);
  p.print_line("|");
  p.print(rule);
  p.print("TOTAL RECEIVED:");
  p.at_column(33);
  p.print(A + "REMARKS:");
  p.at_column(79);
  p.print_line("|");
  p.print(rule);
}

}  // namespace

void comment_lines_entry(Session& s) {
  Console& con = s.con;
  StatementOptions& o = s.report.options;
  const Record& m = s.message();
  const bool messages_shown =
      s.report.ReportChoice == 0 &&
      m.integer(message::MessagePropertyNumber) == s.name().integer(tenant::PropertyNumber);
  if (messages_shown) {
    auto shown = [](const std::string& message) {
      return absent(message) ? std::string("(EMPTY)") : message;
    };
    con.print_line();
    con.print_line("MESSAGE 1: " + shown(m.text(message::Message1)));
    con.print_line("MESSAGE 2: " + shown(m.text(message::Message2)));
    con.print_line();
    con.print_line();
    con.print_line();
    con.print_line("ENTER ANY COMMENTS TO PRINT OR `M#' TO INSERT MESSAGE");
  } else {
    con.print_line("ENTER ANY COMMENTS TO PRINT");
  }
  con.at_column(11);
  con.print_line(std::string(kCommentWidth, '*'));
  bool typed_empty = false;
  o.CommentLine1 = comment_line(s, "LINE 1:   ", messages_shown, typed_empty);
  if (typed_empty) {
    o.CommentLine2.clear();
    return;
  }
  o.CommentLine2 = comment_line(s, "LINE 2:   ", messages_shown, typed_empty);
}

void load_messages_as_comments(Session& s) {
  ErrorTraps::SharedRoutine group(s.traps);
  StatementOptions& o = s.report.options;
  o.CommentLine1.clear();
  o.CommentLine2.clear();
  if (!s.files.is_open(Channel::Messages)) s.files.open(Channel::Messages);
  const int property = s.name().integer(tenant::PropertyNumber);
  const long records = s.files.count(Channel::Messages);
  const Record& m = s.message();
  for (long r = 1; r <= records; ++r) {
    s.files.read(Channel::Messages, r);
    if (m.integer(message::MessagePropertyNumber) != property) continue;
    const std::string m1 = m.text(message::Message1);
    const std::string m2 = m.text(message::Message2);
    if (absent(m1) && absent(m2)) continue;
    o.CommentLine1 = absent(m1) ? "-" : m1;  // a lone second message still prints
    o.CommentLine2 = absent(m2) ? "" : m2;
    return;
  }
}

namespace {

// A statement up to its notice and template; the caller ends the page.
void print_statement(Session& s, const StatementSource& source) {
  ReportState& r = s.report;
  StatementOptions& o = r.options;
  Printer& p = s.printer;
  const Record& t = source.tenant;
  const TenantBlock kind = block_kind(s);

  date_and_property_lines(s, source);
  r.PageLineCount += 1;
  company_heading(s);
  r.PageLineCount += print_tenant_block(s, t, kind);
  r.ListedCount += 1;
  column_header(s);
  r.PageLineCount += 3;

  // Every line counts in the running balance; the date range only hides
  // lines. An inactive statement takes its starting date only.
  const StatementDateRange range(o.StartDate, source.inactive ? std::string() : o.EndDate,
                                 s.clock().today().year);
  float last_printed_balance = 0;
  long last_printed = 0;
  for (long record = source.first; record <= source.last; ++record) {
    const RecordView line = s.files.peek(source.lines, record);
    const float amount = line.number(ledger::Amount);
    r.RunningBalance += amount;
    if (!range.shows(line.view(ledger::TransactionDate))) continue;
    statement_line(s, line, amount);
    last_printed_balance = r.RunningBalance;
    last_printed = record;
    r.StatementLineNumber += 1;
    r.PageLineCount += 1;
    page_break_test(s, source, record == source.last);
  }
  // Lines hidden by the date range after the last printed one must not keep
  // the template from its new page: it would run past the end of the form.
  if (last_printed != 0 && last_printed != source.last && template_page_due(r)) {
    template_page_break(s, source);
  }

  // The balance line stays open unless it is a credit.
  float balance = 0;
  r.StatementLineNumber = 1;
  p.blank_lines(2);
  if (source.inactive) {
    // An inactive record keeps no balance: the statement's own sum is due,
    // printed in the printer's emphasis between its control bytes.
    balance = r.RunningBalance;
    p.at_column(30);
    p.control(kBalanceLineStart);
    p.print("BALANCE DUE: " + format_using(kMoneyFormat1, balance));
    p.control(kBalanceLineEnd);
    r.TotalBalanceDue += balance;
  } else {
    o.StartDate = o.StartDateInput;
    o.EndDate = o.EndDateInput;
    const float current_balance = t.number(tenant::CurrentBalance);
    if (!o.EndDate.empty()) {
      balance = last_printed_balance;
      p.at_column(23);
      p.print("BALANCE AS OF " + o.EndDate + " >" + format_using(kMoneyFormat1, balance));
    } else {
      balance = current_balance;
      p.at_column(30);
      p.print("BALANCE DUE: " + format_using(kMoneyFormat1, balance));
    }
    r.TotalBalanceDue += current_balance;
  }
  r.RunningBalance = 0;
  p.document_balance(balance);
  if (shows_credit(balance)) {
    p.print_line("  (CREDIT)");
    r.PageLineCount += 1;
  }

  if (!source.inactive && o.InsertMessagesFlag == "M") load_messages_as_comments(s);
  if (!o.CommentLine1.empty()) {
    p.newline();
    p.newline();
    p.print("**** NOTICE: " + o.CommentLine1);
    p.at_column(14);
    p.print_line(o.CommentLine2);
    r.PageLineCount += 7;
  } else {
    r.PageLineCount += 3;
  }

  if (o.CollectionTemplateFlag == "Y") {
    for (int count = r.PageLineCount; count <= 48; ++count) p.newline();
    if (p.column() > 1) p.newline();  // the template starts on a line of its own
    collection_template(s);
    p.blank_lines(2);
    r.PageLineCount = 0;
  }
}

// A statement that ends its page: blank lines down to the page's end unless
// the template filled it.
void fill_page(Session& s) {
  // The page is completed to the end of its form, wherever the count left it.
  if (s.report.options.CollectionTemplateFlag != "Y") s.printer.fill_page();
}

}  // namespace

void print_single_statement(Session& s) {
  ReportState& r = s.report;
  const Record& t = s.name();
  const int property = t.integer(tenant::PropertyNumber);
  const long first = first_ledger_record(property);
  const long last = first + ledger_line_count(property, t.number(tenant::LastLedgerRecord)) - 1;
  PrintedDocument document(s, tenant_document(s, t, document_kind::kStatement));
  print_statement(s, StatementSource{t, Channel::Ledger, first, last, false});

  // From the ledger screen the page is ended there (a form feed without template).
  if (r.ReportChoice != 3 && s.ledger.last_command_key == 'P') {
    document.end();
    return;
  }

  fill_page(s);
  document.end();
  r.PageLineCount = 0;
  r.RunningBalance = 0;
}

void print_inactive_statement(Session& s, const LedgerRoom& room, InactiveStatementEnd end) {
  ReportState& r = s.report;
  const Record& t = s.files.buffer(Channel::InactiveName);
  // A damaged pointer prints no line: nothing outside the tenant's room is read.
  const long last = room.sound ? room.last : room.first - 1;
  PrintedDocument document(s, tenant_document(s, t, document_kind::kInactiveStatement));
  print_statement(s, StatementSource{t, Channel::InactiveLedger, room.first, last, true});
  if (end == InactiveStatementEnd::Run) fill_page(s);
  document.end();
  r.PageLineCount = 0;
  r.RunningBalance = 0;
}

void statement_options_after_notices(Session& s) {
  StatementOptions& o = s.report.options;
  o.CollectionTemplateFlag = "N";
  o.SuppressFlag = "S";
  o.StartDateInput.clear();
  o.EndDateInput.clear();
  o.StartDate.clear();
  o.EndDate.clear();
  o.InsertMessagesFlag.clear();
  o.CommentLine1.clear();
  o.CommentLine2.clear();
}

}  // namespace rentora
