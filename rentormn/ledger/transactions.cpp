#include "rentormn/ledger/transactions.h"

#include <cmath>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/ledger_codes.h"
#include "rentormn/ledger/ledger_code_entry.h"
#include "rentormn/ledger/ledger_screen.h"
#include "rentormn/ledger/tenant_information.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

constexpr std::size_t kRemarkWidth = 11;
constexpr std::size_t kDateWidth = 8;

Record& tenant_record(Session& s, const LedgerBook& book) {
  return s.files.buffer(book.names);
}

bool whole_number_in(float v, int low, int high) {
  return v >= static_cast<float>(low) && v <= static_cast<float>(high) && std::floor(v) == v;
}

void set_last_ledger_record(Session& s, const LedgerBook& book, float last) {
  tenant_record(s, book).set_number(tenant::LastLedgerRecord, last);
  s.files.write(book.names, s.ledger.P);
}

// The balance of an active ledger, which the ledger screen shows and
// stores, is the single-precision sum of its lines in order. A change of
// its lines stores it in the TenantRecord in the same operation, so that a
// crash never leaves a balance that differs from the lines. An inactive
// record keeps no balance.
void store_balance(Session& s, const LedgerBook& book) {
  if (book.inactive()) return;
  const LedgerRoom room = book.room(s);
  float balance = 0;
  for (long r = room.first; r < room.first + room.lines(); ++r) {
    balance += s.files.peek(book.lines, r).number(ledger::Amount);
  }
  tenant_record(s, book).set_number(tenant::CurrentBalance, balance);
  s.files.write(book.names, s.ledger.P);
}

// Copies ledger record `from` to record `to`.
void copy_ledger_record(Session& s, const LedgerBook& book, long from, long to) {
  s.files.read(book.lines, from);
  s.files.write(book.lines, to);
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

// A new line that does not fit: nothing is written. The inactive record is
// read afresh for the redisplay.
void ledger_full(Session& s, const LedgerBook& book) {
  if (book.inactive()) {
    row_notice(s.con, "CANNOT BE POSTED - LEDGER IS FULL");
    s.files.read(book.names, s.ledger.P);
  } else {
    row_notice(s.con, "LEDGER IS FULL");
  }
}

enum class EntryMode { Correction, Insert };
enum class EntryEnd { Written, Quit, ShowLineAgain };

// The line entry of correction and insertion for line n, whose record is in
// the ledger buffer and supplies the current values.
EntryEnd line_entry(Session& s, const LedgerBook& book, const LedgerRoom& room, int n,
                    EntryMode mode) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  const bool inactive = book.inactive();
  const Record current = s.files.buffer(book.lines);
  for (;;) {
    con.newline();
    std::string date;
    for (;;) {
      con.print(current.text(ledger::TransactionDate));
      con.next_zone();
      date = con.line(inactive ? "ENTER NEW DATE (MM-DD-YY): " : "ENTER NEW DATE (MM-DD-YY) > ");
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
      if (!typed.empty()) amount = stored_amount(g.chosen.code, value);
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
    // "NONE" blanks the remark (on the inactive ledgers in any case).
    if ((inactive ? text::upper(remark) : remark) == "NONE") remark.clear();

    const std::string accept = text::upper(con.question(
        inactive ? "ACCEPT ENTRY? (Press `ENTER' to accept,(N)o, or (Q)uit without changes)"
                 : "ACCEPT ENTRY? (Press `ENTER' to accept,(N)o, or (Q)uit without change)",
        true));
    if (accept == "N") {
      con.whole_window();
      con.clear();
      if (mode == EntryMode::Correction) return EntryEnd::ShowLineAgain;
      continue;
    }
    EntryEnd end = EntryEnd::Quit;
    if (accept != "Q") {
      Record& line = s.files.buffer(book.lines);
      line = current;
      line.set_text(ledger::TransactionDate, date);
      line.set_number(ledger::Amount, amount);
      line.set_text(ledger::Description, description);
      line.set_text(ledger::Remark, remark);
      line.set_integer(ledger::LedgerPropertyNumber, g.P);
      // The line and the balance, written whole or not at all.
      RecordFiles::Operation correction(s.files);
      s.files.write(book.lines, room.record_of_line(n));
      store_balance(s, book);
      end = EntryEnd::Written;
    }
    clear_line_answers(g);
    return end;
  }
}

// Insertion above line n (2 to the number of lines): the lines from n on move
// down one record and line n is entered afresh; quitting the entry moves them
// back, so that the ledger is as before.
void insert_transaction(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  g.last_command_key = 'C';
  g.correction_answer = "T";
  const LedgerRoom room = book.room(s);
  const int lines = room.lines();
  int n = 0;
  for (;;) {
    con.newline();
    const float number =
        con.number(book.inactive() ? "ENTER LINE# TO INSERT ABOVE OR `0' TO QUIT"
                                   : "ENTER LINE# TO INSERT ABOVE OR PRESS `ENTER' TO QUIT",
                   true);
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
  if (room.full()) {
    ledger_full(s, book);
    clear_line_answers(g);
    return;
  }
  Record& t = tenant_record(s, book);
  const float old_last = t.number(tenant::LastLedgerRecord);
  const long last = room.last;
  const long slot = room.record_of_line(n);
  // The move, the entry and its undoing are one operation: a crash during
  // the entry leaves the ledger as it was before the insertion.
  RecordFiles::Operation insertion(s.files);
  // The record after the last line is kept, so that a quit leaves it as it was.
  s.files.read(book.lines, last + 1);
  const Record spare = s.files.buffer(book.lines);
  for (long r = last; r >= slot; --r) copy_ledger_record(s, book, r, r + 1);
  // The moved ledger holds one line more from here on (line n twice until the
  // entry replaces it).
  set_last_ledger_record(s, book, static_cast<float>(last + 1));
  // The buffer now holds the old line n, the defaults of the entry.
  if (line_entry(s, book, room, n, EntryMode::Insert) == EntryEnd::Quit) {
    for (long r = slot; r <= last; ++r) copy_ledger_record(s, book, r + 1, r);
    s.files.buffer(book.lines) = spare;
    s.files.write(book.lines, last + 1);
    set_last_ledger_record(s, book, old_last);
  }
}

// Deletion of line n: the following lines move up one record, the old last
// record is blanked and LastLedgerRecord drops by one. The starting balance
// of an active ledger stays; an inactive ledger's only line empties it.
void delete_line(Session& s, const LedgerBook& book, const LedgerRoom& room, int n) {
  Console& con = s.con;
  if (n == 1 && !book.inactive()) {
    con.newline();
    con.print_line(
        "CANNOT DELETE STARTING BALANCE-USE `CORRECT' TO CHANGE DATE, AMOUNT, OR REMARK");
    con.pause(4000);
    return;
  }
  if (n == 1 && room.lines() == 1) {
    set_last_ledger_record(s, book, 0);
    return;
  }
  const long last = room.last;
  RecordFiles::Operation deletion(s.files);
  for (long r = room.record_of_line(n); r < last; ++r) copy_ledger_record(s, book, r + 1, r);
  Record& blank = s.files.buffer(book.lines);
  blank.set_number(ledger::Amount, 0);
  blank.set_text(ledger::Description, "");
  blank.set_text(ledger::TransactionDate, "");
  blank.set_integer(ledger::LedgerPropertyNumber, 0);
  blank.set_text(ledger::Remark, "");
  s.files.write(book.lines, last);
  set_last_ledger_record(s, book, static_cast<float>(last - 1));
  store_balance(s, book);
}

// Shows line n in the cyan bar colours at the top of the cleared screen.
void show_line(Session& s, const LedgerBook& book, const LedgerRoom& room, int n) {
  Console& con = s.con;
  con.whole_window();
  con.clear();
  s.files.read(book.lines, room.record_of_line(n));
  const Record& line = s.files.buffer(book.lines);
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
void correct_transactions(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  const bool inactive = book.inactive();
  for (;;) {
    const std::string view =
        text::upper(con.question("ENTER `V' TO VIEW OTHER PAGES OR `ENTER' TO CONTINUE", true));
    if (view != "V") break;
    g.last_command_key = 'B';
    list_ledger(s, book);
    // Back to the correction, whose redisplay lists the last page again.
    g.last_command_key = 'C';
    con.set_window(25, 25);
  }
  const LedgerRoom room = book.room(s);
  const int lines = room.lines();
  int n = 0;
  for (;;) {
    con.newline();
    const float number = inactive ? con.number("ENTER LINE# OR `0' TO QUIT", true)
                                  : con.number("ENTER LINE# OR `ENTER' TO QUIT > ", false);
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
    show_line(s, book, room, n);
    const std::string answer =
        inactive
            ? con.question("PRESS `ENTER' TO CORRECT OR TYPE `DELETE' TO ERASE THIS LINE", true)
            : con.question("PRESS `ENTER' TO CORRECT OR TYPE `DELETE' TO ERASE THIS LINE > ",
                           false);
    if (answer == "DELETE") {
      delete_line(s, book, room, n);
      return;
    }
    if (line_entry(s, book, room, n, EntryMode::Correction) != EntryEnd::ShowLineAgain) return;
  }
}

// The transaction date of a new line, today's date by default.
std::string new_line_date(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  const std::string today = s.today();
  for (;;) {
    con.print(today);
    con.next_zone();
    std::string date;
    if (book.inactive()) {
      // The whole line is read; a comma asks again, whatever the length.
      date = con.line("ENTER TRANSACTION DATE (MM-DD-YY): ");
      if (date.find(',') != std::string::npos) continue;
    } else {
      date = con.question("ENTER TRANSACTION DATE (MM-DD-YY) > ", false);
    }
    if (date.empty()) date = today;
    if (date.size() == kDateWidth) return text::replace_all(date, '/', '-');
  }
}

// Writes a new line of an inactive ledger after its last line, within its
// room; false, writing nothing, when the room is full.
bool append_inactive_line(Session& s, const LedgerBook& book, const NewLedgerLine& line) {
  const LedgerRoom room = book.room(s);
  if (room.full()) return false;
  const long record = room.last + 1;
  RecordFiles::Operation line_and_pointer(s.files);
  Record& l = s.files.buffer(book.lines);
  l.set_number(ledger::Amount, line.amount);
  l.set_text(ledger::Description, line.description);
  l.set_text(ledger::TransactionDate, line.date);
  l.set_integer(ledger::LedgerPropertyNumber, s.ledger.P);
  l.set_text(ledger::Remark, line.remark);
  s.files.write(book.lines, record);
  set_last_ledger_record(s, book, static_cast<float>(record));
  return true;
}

}  // namespace

void add_transaction(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  const bool inactive = book.inactive();
  con.set_window(25, 25);
  g.add_insert_answer =
      text::upper(inactive ? con.question("PRESS `ENTER' TO ADD OR `I' TO INSERT", true)
                           : con.question("PRESS `ENTER' TO ADD OR `I' TO INSERT > ", false));
  if (g.add_insert_answer == "I") {
    insert_transaction(s, book);
    return;
  }
  con.clear();
  const std::string date = new_line_date(s, book);

  g.chosen = LedgerCodeChoice{};
  do {
    con.whole_window();
    con.clear();
    show_ledger_code_table(s);
    con.newline();
    con.at_column(10);
    ledger_code_entry(s, inactive ? "DESCRIPTION NUMBER >" : "ENTER DESCRIPTION NUMBER >",
                      g.chosen);
  } while (!is_ledger_code(g.chosen.code));

  if (!inactive) con.newline();
  std::string typed;
  do {
    if (inactive) con.newline();
    con.at_column(10);
    typed = con.line(inactive ? "TRANSACTION AMOUNT > $" : "ENTER TRANSACTION AMOUNT > $");
  } while (typed.find(',') != std::string::npos);
  const float amount = stored_amount(g.chosen.code, text::value_of(typed));

  con.at_column(10);
  con.print_line(inactive ? "                     ***********" : "               ***********");
  std::string remark;
  do {
    con.at_column(10);
    remark = con.line(inactive ? "ENTER REMARK       > " : "ENTER REMARK > ");
  } while (remark.size() > kRemarkWidth);

  const NewLedgerLine line{amount, g.chosen.description, date, remark};
  bool written = false;
  {
    RecordFiles::Operation line_and_balance(s.files);
    written = inactive ? append_inactive_line(s, book, line)
                       : append_ledger_line(s.files, g.P, line, BalanceUpdate::Keep);
    if (written) store_balance(s, book);
  }
  if (!written) ledger_full(s, book);
  clear_line_answers(g);
}

void correction(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  con.set_window(25, 25);
  if (book.inactive()) {
    const std::string answer =
        text::upper(con.question("EDIT TENANT INFORMATION OR TRANSACTIONS (I OR T)", true));
    s.ledger.correction_answer = answer == "I" ? "I" : "T";
  } else {
    s.ledger.correction_answer =
        text::upper(con.question("EDIT TENANT (I)nformation OR (T)ransactions (I OR T)", true));
  }
  if (s.ledger.correction_answer == "I") {
    edit_tenant_information(s, book);
    return;
  }
  correct_transactions(s, book);
}

}  // namespace rentora
