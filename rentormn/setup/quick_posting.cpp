#include "rentormn/setup/quick_posting.h"

#include <cmath>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/ledger_codes.h"
#include "rentormn/ledger/ledger_code_entry.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// The working values of one visit. Every field of a line offers the value of
// the line before as its default, so that a run of like postings needs little
// typing.
struct QuickPostingValues {
  bool journal = false;
  int screen_row = 16;  // row of the next posting line
  int lines_on_screen = 0;
  std::string date;             // date of the line being entered
  std::string remembered_date;  // last non-empty date typed
  float amount = 0;             // signed amount of the line
  float remembered_amount = 0;  // last non-zero amount typed, before any negation
  float code = 0;
  float remembered_code = 0;
  std::string description;
  std::string remark;
  std::string remembered_remark;  // last non-empty remark, after the "NONE" rule
  float journal_total = 0;
};

constexpr int kPropertyRow = 15;
constexpr int kFirstLineRow = 16;
constexpr int kLinesPerScreen = 8;
constexpr float kLargestAmount = 9999.99f;

const std::string kBlankRow(80, ' ');

// A. The opening questions. False when the user quits.
bool opening(Session& s, QuickPostingValues& v) {
  Console& con = s.con;
  con.normal();
  con.clear();
  con.bar();
  con.print(text::fit(std::string(23, ' ') + "QUICK TRANSACTION POSTING", 79));
  con.normal();
  con.newline();
  con.newline();
  v.journal =
      text::upper(con.question("DO YOU WISH TO PRINT A POSTING JOURNAL (Y/N)", true)) == "Y";
  return text::upper(con.question("PRESS `ENTER' WHEN READY OR `Q' TO QUIT", true)) != "Q";
}

void print_journal_heading(Session& s) {
  Printer& p = s.printer;
  report_date_entry(s);
  report_date_line(s);
  company_heading(s);
  p.at_column(22);
  p.print_line("********** POSTING JOURNAL **********");
  p.print(std::string(80, '-'));
  p.newline();
}

// B. The fixed part of the posting screen; rows 15-25 become the text window.
void draw_posting_screen(Session& s) {
  Console& con = s.con;
  con.clear();
  show_ledger_code_table(s);
  con.locate(12, 1);
  con.print(std::string(80, '-'));
  con.locate(13, 1);
  con.print("  #  DATE");
  con.locate(13, 14);
  con.print("TRANSACTION");
  con.locate(13, 28);
  con.print("DESCRIPTION");
  con.locate(13, 49);
  con.print("REMARKS");
  con.locate(13, 65);
  con.print("CURRENT BAL");
  con.locate(13, 80);
  con.print(" ");
  con.locate(14, 1);
  con.print(std::string(80, '-'));
  con.set_window(kPropertyRow, 25);
}

void notice_on_property_row(Session& s, const char* notice) {
  s.con.locate(kPropertyRow, 50);
  s.con.print(notice);
  s.con.pause(2000);
}

// C. The property of the next line: its tenant record is left in the name
// buffer. 0 when the user finishes.
int choose_property(Session& s) {
  Console& con = s.con;
  for (;;) {
    con.locate(kPropertyRow, 1);
    con.print(kBlankRow);
    con.locate(kPropertyRow, 1);
    con.bar();
    const std::string answer =
        con.question("ENTER PROPERTY NUMBER OR `ENTER' FOR MAIN MENU > ", false);
    con.normal();
    const float value = text::value_of(answer);
    if (value == 0) return 0;
    // A property number is whole: a typed fraction stands for its nearest
    // number. Numbers outside 1 to the capacity are asked again.
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (!(rounded >= 1 && rounded <= s.settings.max_property_number)) continue;
    const int P = static_cast<int>(rounded);
    s.files.read(Channel::Name, P);
    const Record& t = s.name();
    if (tenant::is_free_name(t.text(tenant::TenantName))) {
      notice_on_property_row(s, "RECORD IS EMPTY");
      continue;
    }
    const int number = t.integer(tenant::PropertyNumber);
    con.locate(kPropertyRow, 1);
    con.bar();
    con.print("P# " + list_number(static_cast<float>(number)) + " " +
              t.text(tenant::TenantAddress) + " " + t.text(tenant::TenantName) +
              " BAL:" + format_using(kMoneyFormat1, t.number(tenant::CurrentBalance)));
    con.normal();
    // A record that does not hold property P (one never written shows P# 0)
    // has no ledger to post to, and neither has a full block.
    if (number != P || !next_ledger_record(P, t.number(tenant::LastLedgerRecord))) {
      notice_on_property_row(s, "LEDGER IS FULL");
      continue;
    }
    return P;
  }
}

// D.2. False when the user drops the line with "Q".
bool date_entry(Session& s, QuickPostingValues& v, int r) {
  Console& con = s.con;
  for (;;) {
    con.locate(r, 5);
    con.print(v.date + " ");
    con.locate(r, 5);
    const std::string answer = con.question("", false);
    if (!answer.empty() && (answer[0] == 'Q' || answer[0] == 'q')) {
      con.locate(r, 5);
      con.print(std::string(9, ' '));
      return false;
    }
    if (!answer.empty()) {
      v.remembered_date = answer;
      v.date = answer;
    } else {
      v.date = v.remembered_date;
    }
    if (v.date.size() == 8) break;
    v.date = "DD-MM-YY";
  }
  v.date = text::replace_all(v.date, '/', '-');
  con.locate(r, 5);
  con.print(v.date + " ");
  return true;
}

// D.3. The amount as typed, before the sign of the code.
void amount_entry(Session& s, QuickPostingValues& v, int r) {
  Console& con = s.con;
  for (;;) {
    if (v.amount != 0) {
      con.locate(r, 14);
      con.print(std::string(12, ' '));
      con.locate(r, 14);
      con.print("$" + list_number(v.amount) + "    ");
    }
    con.locate(r, 14);
    const std::string answer = con.line("$ ");
    float amount = text::value_of(answer);
    if (amount > kLargestAmount || answer.find(',') != std::string::npos) continue;
    if (amount != 0) {
      v.remembered_amount = amount;
    } else {
      amount = v.remembered_amount;
    }
    v.amount = amount;
    break;
  }
  con.locate(r, 14);
  con.print(std::string(14, ' '));
  con.locate(r, 14);
  con.print("$" + list_number(v.amount));
}

// D.4. The ledger code with its description; an expense code negates the amount.
void code_entry(Session& s, QuickPostingValues& v, int r) {
  Console& con = s.con;
  for (;;) {
    con.locate(r, 28);
    con.print(v.description);
    con.locate(r, 27);
    LedgerCodeChoice choice{v.code, v.description};
    ledger_code_entry(s, " ", choice);
    if (choice.code == 0) {
      // The code of the line before, with its description.
      if (v.description.empty()) continue;
      v.code = v.remembered_code;
    } else if (is_ledger_code(choice.code)) {
      v.code = choice.code;
      v.remembered_code = choice.code;
      v.description = choice.description;
    } else {
      continue;
    }
    break;
  }
  con.locate(r, 28);
  con.print(v.description);
  v.amount = stored_amount(v.code, v.amount);
}

// D.5. The remark; "NONE" gives a blank remark.
void remark_entry(Session& s, QuickPostingValues& v, int r) {
  Console& con = s.con;
  for (;;) {
    con.locate(r, 49);
    con.print(text::is_blank(v.remark) ? "***********" : v.remark);
    con.locate(r, 49);
    std::string answer = con.line("");
    if (text::upper(text::left(answer, 4)) == "NONE") answer = std::string(11, ' ');
    if (!answer.empty()) {
      v.remembered_remark = answer;
      v.remark = answer;
    } else {
      v.remark = v.remembered_remark;
    }
    if (v.remark.size() <= 11) break;
  }
  con.locate(r, 49);
  con.print(text::fit(v.remark, 16));
}

// D. One line at screen row r for property P, until it is accepted. False
// when the user drops it.
bool enter_line(Session& s, QuickPostingValues& v, int P) {
  Console& con = s.con;
  const int r = v.screen_row;
  con.locate(r, 1);
  con.print(format_using(kMoneyFormat3, static_cast<float>(P)));
  for (;;) {
    if (!date_entry(s, v, r)) return false;
    amount_entry(s, v, r);
    code_entry(s, v, r);
    remark_entry(s, v, r);
    con.locate(r, 64);
    con.print(format_using(kMoneyFormat1, s.name().number(tenant::CurrentBalance) + v.amount));
    con.locate(r + 1, 41);
    con.print(" ");
    con.locate(r + 1, 1);
    const std::string answer =
        text::upper(con.question("PRESS `ENTER' TO ACCEPT OR (R) TO RE-ENTER", true));
    if (answer == "R") continue;
    con.locate(r + 1, 1);
    con.print(kBlankRow);
    return true;
  }
}

void print_journal_lines(Session& s) {
  Printer& p = s.printer;
  const Record& t = s.name();
  const Record& l = s.ledger_line();
  p.print(format_using(kMoneyFormat3, static_cast<float>(t.integer(tenant::PropertyNumber))));
  p.at_column(6);
  p.print(t.text(tenant::TenantAddress));
  p.at_column(34);
  p.print(l.text(ledger::TransactionDate));
  p.at_column(44);
  p.print(format_using(kMoneyFormat1, l.number(ledger::Amount)));
  p.at_column(56);
  p.print_line(l.text(ledger::Description));
  p.at_column(56);
  p.print_line("REMARK: " + l.text(ledger::Remark));
}

// E. Writes the accepted line: the ledger line, then LastLedgerRecord and
// CurrentBalance in the tenant record, before anything else is asked.
void post_line(Session& s, QuickPostingValues& v, int P) {
  Console& con = s.con;
  const int r = v.screen_row;
  const NewLedgerLine line{v.amount, v.description, v.date, v.remark};
  if (!append_ledger_line(s.files, P, line, BalanceUpdate::AddAmount)) {
    con.locate(r + 2, 1);
    con.print("LEDGER FULL");
    return;
  }
  v.journal_total += v.amount;
  ++v.screen_row;
  ++v.lines_on_screen;
  if (v.journal) {
    print_journal_lines(s);
    if (con.screen().window_top() != kPropertyRow) {
      // The printer question of the error trap took the whole screen: the
      // posting screen is drawn again and the lines start at the top.
      draw_posting_screen(s);
      v.screen_row = kFirstLineRow;
      v.lines_on_screen = 0;
      return;
    }
  }
  if (v.lines_on_screen >= kLinesPerScreen) {
    con.locate(r + 2, 1);
    con.number("SCREEN FULL - PRESS `ENTER' TO CONTINUE", true);
    con.clear();
    v.screen_row = kFirstLineRow;
    v.lines_on_screen = 0;
  }
}

// F. The journal's total, and back to the main menu.
void finish(Session& s, const QuickPostingValues& v) {
  Console& con = s.con;
  if (v.journal) {
    Printer& p = s.printer;
    p.newline();
    p.print_line("TOTAL POSTED: " + format_using(kMoneyFormat1, v.journal_total));
    p.form_feed();
  }
  s.report.ReportDate.clear();
  con.whole_window();
  con.clear();
  con.normal();
  s.files.close(Channel::Name);
  s.files.close(Channel::Ledger);
}

}  // namespace

void quick_posting(Session& s) {
  s.files.open(Channel::Name);
  s.files.open(Channel::Ledger);
  QuickPostingValues v;
  if (!opening(s, v)) {
    // Nothing was posted; the files are not kept open past the visit.
    s.files.close(Channel::Name);
    s.files.close(Channel::Ledger);
    return;
  }
  if (v.journal) {
    // The journal runs on over the forms; its end is its own form feed.
    s.printer.leave_form_at_end();
    print_journal_heading(s);
  }
  draw_posting_screen(s);
  for (;;) {
    const int P = choose_property(s);
    if (P == 0) break;
    if (enter_line(s, v, P)) post_line(s, v, P);
  }
  finish(s, v);
}

}  // namespace rentora
