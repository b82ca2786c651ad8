#include "rentormn/ledger/transactions.h"

#include <cmath>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "rentormn/state/session.h"
#include "rentormn/ledger/ledger_append.h"
#include "rentormn/ledger/ledger_codes.h"
#include "rentormn/ledger/ledger_screen.h"
#include "rentormn/ledger/tenant_information.h"

namespace rentora {

namespace {

constexpr std::size_t kRemarkWidth = 11;
constexpr std::size_t kDateWidth = 8;

// The number of lines of the ledger in the name buffer (0 when
// LastLedgerRecord does not point into the property's block).
int line_count(Session& s) {
  return ledger_line_count(s.ledger.P, s.name().number(tenant::LastLedgerRecord));
}

// The ledger record of line n.
long line_record(Session& s, int n) {
  return first_ledger_record(s.ledger.P) + n - 1;
}

bool whole_number_in(float v, int low, int high) {
  return v >= static_cast<float>(low) && v <= static_cast<float>(high) && std::floor(v) == v;
}

void set_last_ledger_record(Session& s, float last) {
  s.name().set_number(tenant::LastLedgerRecord, last);
  s.files.write(Channel::Name, s.ledger.P);
}

// Copies ledger record `from` to record `to`.
void copy_ledger_record(Session& s, long from, long to) {
  s.files.read(Channel::Ledger, from);
  s.files.write(Channel::Ledger, to);
}

void clear_line_answers(LedgerState& g) {
  g.chosen = LedgerCodeChoice{};
  g.correction_answer.clear();
  g.add_insert_answer.clear();
}

// A notice on the one-row window, held for the short pause before the next
// prompt takes the row.
void row_notice(Console& con, std::string_view notice) {
  con.print(notice);
  con.pause(2000);
}

enum class EntryMode { Correction, Insert };
enum class EntryEnd { Written, Quit, ShowLineAgain };

// The line entry of correction and insertion for line n, whose record is in
// the ledger buffer and supplies the current values.
EntryEnd line_entry(Session& s, int n, EntryMode mode) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  const Record current = s.ledger_line();
  for (;;) {
    con.newline();
    std::string date;
    for (;;) {
      con.print(current.text(ledger::TransactionDate));
      con.next_zone();
      date = con.line("ENTER NEW DATE (MM-DD-YY) > ");
      if (date.find(',') != std::string::npos) continue;
      if (date.empty() || date.size() == kDateWidth) break;
    }
    date = date.empty() ? current.text(ledger::TransactionDate) : text::replace_all(date, '/', '-');

    if (mode == EntryMode::Correction) {
      con.newline();
    } else {
      con.whole_window();
      con.clear();
    }
    show_ledger_code_table(s);
    con.newline();
    g.chosen = LedgerCodeChoice{};
    do {
      con.at_column(10);
      ledger_code_entry(s, "DESCRIPTION NUMBER > ", g.chosen);
    } while (g.chosen.code != 0 && !is_ledger_code(g.chosen.code));

    std::string typed;
    do {
      con.at_column(10);
      typed = con.line("ENTER NEW AMOUNT   > $");
    } while (typed.find(',') != std::string::npos);
    float amount = current.number(ledger::Amount);
    std::string description = current.text(ledger::Description);
    const float value = text::value_of(typed);
    if (n == 1) {
      description = "STARTING BALANCE";
      if (!typed.empty()) amount = value;
    } else {
      // Code 0 keeps the description; a typed amount takes the sign of the code.
      if (g.chosen.code != 0 && !g.chosen.description.empty()) description = g.chosen.description;
      if (!typed.empty()) amount = is_expense_code(g.chosen.code) ? -value : value;
    }

    con.at_column(10);
    con.print_line("                     ***********");
    std::string remark;
    do {
      con.at_column(10);
      remark = con.line("ENTER NEW REMARK   > ");
    } while (remark.size() > kRemarkWidth);
    if (remark.empty() && mode == EntryMode::Correction) {
      remark = current.text(ledger::Remark);
    }
    if (remark == "NONE") remark.clear();

    const std::string accept = text::upper(con.question(
        "ACCEPT ENTRY? (Press `ENTER' to accept,(N)o, or (Q)uit without change)", true));
    if (accept == "N") {
      con.whole_window();
      con.clear();
      if (mode == EntryMode::Correction) return EntryEnd::ShowLineAgain;
      continue;
    }
    EntryEnd end = EntryEnd::Quit;
    if (accept != "Q") {
      Record& line = s.ledger_line();
      line = current;
      line.set_text(ledger::TransactionDate, date);
      line.set_number(ledger::Amount, amount);
      line.set_text(ledger::Description, description);
      line.set_text(ledger::Remark, remark);
      line.set_integer(ledger::LedgerPropertyNumber, g.P);
      // One record, written whole or not at all.
      RecordFiles::Operation correction(s.files);
      s.files.write(Channel::Ledger, line_record(s, n));
      end = EntryEnd::Written;
    }
    clear_line_answers(g);
    return end;
  }
}

// Insertion above line n (2 to the number of lines): the lines from n on move
// down one record and line n is entered afresh; quitting the entry moves them
// back, so that the ledger is as before.
void insert_transaction(Session& s) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  g.last_command_key = 'C';
  g.correction_answer = "T";
  const int lines = line_count(s);
  int n = 0;
  for (;;) {
    con.newline();
    const float number = con.number("ENTER LINE# TO INSERT ABOVE OR PRESS `ENTER' TO QUIT", true);
    if (number == 0) {
      clear_line_answers(g);
      return;
    }
    if (lines == 0) continue;
    if (number == 1) {
      row_notice(con, "CANNOT INSERT ABOVE FIRST LINE");
      continue;
    }
    if (whole_number_in(number, 2, lines)) {
      n = static_cast<int>(number);
      break;
    }
  }
  con.clear();
  Record& t = s.name();
  const float old_last = t.number(tenant::LastLedgerRecord);
  if (!next_ledger_record(g.P, old_last)) {
    con.print("LEDGER IS FULL");
    con.pause(2000);
    clear_line_answers(g);
    return;
  }
  const long last = line_record(s, lines);
  const long slot = line_record(s, n);
  // The move, the entry and its undoing are one operation: a crash during
  // the entry leaves the ledger as it was before the insertion.
  RecordFiles::Operation insertion(s.files);
  // The record after the last line is kept, so that a quit leaves it as it was.
  s.files.read(Channel::Ledger, last + 1);
  const Record spare = s.ledger_line();
  for (long r = last; r >= slot; --r) copy_ledger_record(s, r, r + 1);
  // The moved ledger holds one line more from here on (line n twice until the
  // entry replaces it).
  set_last_ledger_record(s, static_cast<float>(last + 1));
  // The buffer now holds the old line n, the defaults of the entry.
  if (line_entry(s, n, EntryMode::Insert) == EntryEnd::Quit) {
    for (long r = slot; r <= last; ++r) copy_ledger_record(s, r + 1, r);
    s.ledger_line() = spare;
    s.files.write(Channel::Ledger, last + 1);
    set_last_ledger_record(s, old_last);
  }
}

// Deletion of line n: the following lines move up one record, the old last
// record is blanked and LastLedgerRecord drops by one.
void delete_line(Session& s, int n) {
  Console& con = s.con;
  if (n == 1) {
    con.newline();
    con.print_line(
        "CANNOT DELETE STARTING BALANCE-USE `CORRECT' TO CHANGE DATE, AMOUNT, OR REMARK");
    con.pause(4000);
    return;
  }
  const long last = line_record(s, line_count(s));
  RecordFiles::Operation deletion(s.files);
  for (long r = line_record(s, n); r < last; ++r) copy_ledger_record(s, r + 1, r);
  Record& blank = s.ledger_line();
  blank.set_number(ledger::Amount, 0);
  blank.set_text(ledger::Description, "");
  blank.set_text(ledger::TransactionDate, "");
  blank.set_integer(ledger::LedgerPropertyNumber, 0);
  blank.set_text(ledger::Remark, "");
  s.files.write(Channel::Ledger, last);
  set_last_ledger_record(s, static_cast<float>(last - 1));
}

// Shows line n in the cyan bar colours at the top of the cleared screen.
void show_line(Session& s, int n) {
  Console& con = s.con;
  con.whole_window();
  con.clear();
  s.files.read(Channel::Ledger, line_record(s, n));
  const Record& line = s.ledger_line();
  con.newline();
  con.bar();
  con.print(list_number(static_cast<float>(n)) + line.text(ledger::TransactionDate));
  con.next_zone();
  con.print(list_number(line.number(ledger::Amount)));
  con.next_zone();
  con.print(line.text(ledger::Description));
  con.next_zone();
  con.print(line.text(ledger::Remark) + " ");
  con.normal();
  con.newline();
  con.newline();
}

// The correction of transactions: the view request, the line number, then the
// correction or deletion of that line.
void correct_transactions(Session& s) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  for (;;) {
    const std::string view =
        text::upper(con.question("ENTER `V' TO VIEW OTHER PAGES OR `ENTER' TO CONTINUE", true));
    if (view != "V") break;
    g.last_command_key = 'B';
    list_ledger(s);
    // Back to the correction, whose redisplay lists the last page again.
    g.last_command_key = 'C';
    con.set_window(25, 25);
  }
  const int lines = line_count(s);
  int n = 0;
  for (;;) {
    con.newline();
    const float number = con.number("ENTER LINE# OR `ENTER' TO QUIT > ", false);
    if (number == 0) {
      g.last_command_key = 0;
      g.correction_answer.clear();
      return;
    }
    if (whole_number_in(number, 1, lines)) {
      n = static_cast<int>(number);
      break;
    }
    con.newline();
    row_notice(con, "USE `(A)dd' TO ADD NEW TRANSACTIONS");
  }
  for (;;) {
    show_line(s, n);
    const std::string answer =
        con.question("PRESS `ENTER' TO CORRECT OR TYPE `DELETE' TO ERASE THIS LINE > ", false);
    if (answer == "DELETE") {
      delete_line(s, n);
      return;
    }
    if (line_entry(s, n, EntryMode::Correction) != EntryEnd::ShowLineAgain) return;
  }
}

}  // namespace

void add_transaction(Session& s) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  con.set_window(25, 25);
  g.add_insert_answer =
      text::upper(con.question("PRESS `ENTER' TO ADD OR `I' TO INSERT > ", false));
  if (g.add_insert_answer == "I") {
    insert_transaction(s);
    return;
  }
  con.clear();
  const std::string today = s.today();
  std::string date;
  do {
    con.print(today);
    con.next_zone();
    date = con.question("ENTER TRANSACTION DATE (MM-DD-YY) > ", false);
    if (date.empty()) date = today;
  } while (date.size() != kDateWidth);
  date = text::replace_all(date, '/', '-');

  g.chosen = LedgerCodeChoice{};
  do {
    con.whole_window();
    con.clear();
    show_ledger_code_table(s);
    con.newline();
    con.at_column(10);
    ledger_code_entry(s, "ENTER DESCRIPTION NUMBER >", g.chosen);
  } while (!is_ledger_code(g.chosen.code));

  con.newline();
  std::string typed;
  do {
    con.at_column(10);
    typed = con.line("ENTER TRANSACTION AMOUNT > $");
  } while (typed.find(',') != std::string::npos);
  float amount = text::value_of(typed);
  if (is_expense_code(g.chosen.code)) amount = -amount;

  con.at_column(10);
  con.print_line("               ***********");
  std::string remark;
  do {
    con.at_column(10);
    remark = con.line("ENTER REMARK > ");
  } while (remark.size() > kRemarkWidth);

  const NewLedgerLine line{amount, g.chosen.description, date, remark};
  if (!append_ledger_line(s, g.P, line, BalanceUpdate::Keep)) {
    con.print("LEDGER IS FULL");
    con.pause(2000);
  }
  clear_line_answers(g);
}

void correction(Session& s) {
  Console& con = s.con;
  con.set_window(25, 25);
  s.ledger.correction_answer =
      text::upper(con.question("EDIT TENANT (I)nformation OR (T)ransactions (I OR T)", true));
  if (s.ledger.correction_answer == "I") {
    edit_tenant_information(s);
    return;
  }
  correct_transactions(s);
}

}  // namespace rentora
