#include "rentormn/ledger/ledger_screen.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "rentormn/features/property_features.h"
#include "rentormn/ledger/ledger_messages.h"
#include "rentormn/ledger/ledger_print.h"
#include "rentormn/ledger/ledger_search.h"
#include "rentormn/ledger/transactions.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

// Prints `text` at column `col` of the current row.
void at(Console& con, int col, std::string_view text) {
  con.at_column(col);
  con.print(text);
}

void draw_tenant_information(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  const Record& t = s.files.buffer(book.names);
  auto field = [&](Field f) { return t.text(f); };

  con.locate(1, 1);
  con.bar();
  con.print("|------------- TENANT INFORMATION ---------------");
  at(con, 50, "|----- OWNER INFORMATION -----");
  at(con, 80, "|");
  con.normal();

  con.locate(2, 1);
  con.print("|" + field(tenant::TenantName));
  at(con, 28, "PHONE (H):" + field(tenant::HomePhone));
  at(con, 50, "|" + field(tenant::OwnerName));
  at(con, 80, "|");

  con.locate(3, 1);
  con.print("|" + field(tenant::TenantAddress));
  at(con, 28, "PHONE (W):" + field(tenant::WorkPhone));
  at(con, 50, "|" + field(tenant::OwnerAddress));
  at(con, 80, "|");

  con.locate(4, 1);
  con.print("|" + field(tenant::TenantCityStZip));
  at(con, 28, "LEASE EXP:" + field(tenant::LeaseExpiration));
  at(con, 50, "|" + field(tenant::OwnerCityStZip));
  at(con, 80, "|");

  con.locate(5, 1);
  con.print("|RENT:" + format_using(kMoneyFormat1, t.number(tenant::MonthlyRent)));
  at(con, 28, "DEPOSIT  :$" + field(tenant::Deposit));
  at(con, 50, "|MGMT FEE:" + field(tenant::MgmtFee));
  at(con, 66, "R-COMM:" + field(tenant::RentComm));
  at(con, 80, "|");

  con.locate(6, 1);
  con.print("|DUE :" + field(tenant::RentDueDay));
  at(con, 15, (book.inactive() ? "R#: " : "P#: ") + list_number(static_cast<float>(s.ledger.P)));
  at(con, 28, "SS#: " + field(tenant::TenantSSN));
  at(con, 50, "|SS#:" + field(tenant::OwnerSSN) + "/" + field(tenant::OwnerPhone));
  at(con, 80, "|");

  con.locate(7, 1);
  con.print("|COMMENT: " + field(tenant::Comment));
  at(con, 80, "|");
}

void draw_column_headings(Console& con, const LedgerBook& book) {
  con.locate(8, 1);
  con.bar();
  if (book.inactive()) {
    con.print(std::string(23, '-') + " INACTIVE TENANT PAYMENT HISTORY " + std::string(24, '-'));
  } else {
    con.print(std::string(28, '-') + " TENANT PAYMENT HISTORY " + std::string(28, '-'));
  }
  con.locate(9, 1);
  con.print("  #  DATE");
  at(con, 14, "TRANSACTION");
  at(con, 28, "DESCRIPTION");
  at(con, 49, "REMARKS");
  at(con, 60, "RUNNING BAL");
  at(con, 80, " ");
  con.normal();
  con.locate(10, 1);
  con.print(std::string(80, '-'));
}

// One ledger line: its index, date, amount, description, remark and the
// running balance up to it.
void print_ledger_line(Session& s, const Record& line) {
  Console& con = s.con;
  con.print(format_using(kMoneyFormat3, static_cast<float>(s.ledger.line_index)));
  at(con, 6, line.text(ledger::TransactionDate));
  at(con, 16, format_using(kMoneyFormat1, line.number(ledger::Amount)));
  at(con, 28, line.text(ledger::Description));
  at(con, 49, line.text(ledger::Remark));
  at(con, 62, format_using(kMoneyFormat1, s.ledger.running_balance));
  con.newline();
}

void print_command_line(Console& con) {
  con.newline();
  con.at_column(5);
  con.bar();
  con.print("(A)dd,(B)ack,(C)orrect,(D)isplay,(E)xit,(F)eatures,(M)essage or (P)rint");
  at(con, 80, " ");
  con.normal();
}

// LastPageWanted means that the listing stopped part way: the balance is not stored yet and the
// lines must be listed again.
enum class Listing { Complete, LastPageWanted };

// A fresh page of the back mode: the cleared ledger window, or on the
// inactive ledgers (which have no window) the screen top drawn again.
void fresh_page(Session& s, const LedgerBook& book) {
  if (book.inactive()) {
    ledger_screen_top(s, book);
  } else {
    s.con.clear();
  }
}

// Steps 2-5 of a listing, in the ledger window already drawn.
Listing list_lines(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  LedgerState& g = s.ledger;
  Record& t = s.files.buffer(book.names);
  const float stored_last = t.number(tenant::LastLedgerRecord);
  // A LastLedgerRecord that does not point into the ledger's own room gives
  // no lines: nothing outside the room is read or written.
  const LedgerRoom room = book.room(s);
  const int lines = room.lines();
  g.F = room.first;
  g.running_balance = 0;
  g.line_index = 1;
  g.lines_on_page = 1;
  if (lines == 0) {
    g.L = book.inactive() ? room.last : 0;
    g.line_count_plus_one = 1;
    g.last_page_start = 0;
    if (!book.inactive()) {
      t.set_number(tenant::CurrentBalance, 0);
      s.files.write(Channel::Name, g.P);
    } else if (room.sound && stored_last != static_cast<float>(room.first - 1)) {
      // An empty inactive ledger whose pointer lies below its first record
      // lists nothing and is pointed just before its first record.
      t.set_number(tenant::LastLedgerRecord, static_cast<float>(room.first - 1));
      s.files.write(book.names, g.P);
      return Listing::Complete;
    }
    con.print_line("NO TRANSACTIONS FOUND");
    return Listing::Complete;
  }
  g.L = room.last;
  g.last_page_start = kLinesPerPage * static_cast<int>((g.L - g.F) / kLinesPerPage);
  const bool back_mode = g.last_command_key == 'B';
  for (long r = g.F; r <= g.L; ++r) {
    s.files.read(book.lines, r);
    const Record& line = s.files.buffer(book.lines);
    g.running_balance += line.number(ledger::Amount);
    if (back_mode || g.line_index > g.last_page_start) print_ledger_line(s, line);
    ++g.line_index;
    if (back_mode && ++g.lines_on_page == kLinesPerPage + 1) {
      if (book.inactive()) con.print_line();
      const std::string answer =
          text::upper(con.question("PRESS `ENTER' TO CONTINUE OR `L' FOR LAST PAGE", true));
      fresh_page(s, book);
      if (answer == "L") {
        g.last_command_key = 0;
        return Listing::LastPageWanted;
      }
      g.lines_on_page = 1;
    }
  }
  g.line_count_plus_one = g.line_index;
  t.set_number(tenant::LastLedgerRecord, stored_last);
  if (!book.inactive()) t.set_number(tenant::CurrentBalance, g.running_balance);
  s.files.write(book.names, g.P);
  return Listing::Complete;
}

}  // namespace

void ledger_screen_top(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  s.ledger.P = s.files.buffer(book.names).integer(tenant::PropertyNumber);
  con.whole_window();
  con.normal();
  con.clear();
  draw_tenant_information(s, book);
  draw_column_headings(con, book);
  if (book.inactive()) {
    con.newline();  // the rule has ended its row: the lines start on row 11
  } else {
    con.set_window(11, 24);
  }
}

void list_ledger(Session& s, const LedgerBook& book) {
  ledger_screen_top(s, book);
  // "L" at the continue question of the back mode lists the last page.
  while (list_lines(s, book) == Listing::LastPageWanted) {
  }
}

void show_ledger(Session& s) {
  for (;;) {
    list_ledger(s);
    show_messages(s);
    print_command_line(s.con);
    const int command = upper_key(s.con.key());
    s.ledger.last_command_key = command;
    switch (command) {
      case 'A':
        add_transaction(s);
        break;
      case 'B':
        break;  // the redisplay lists every line from line 1
      case 'C':
        correction(s);
        break;
      case 'D':
        if (!property_number_search(s)) return;
        break;
      case 'F':
        property_features(s);
        break;
      case 'M':
        enter_messages(s);
        break;
      case 'P':
        ledger_print_command(s);
        break;
      default:
        return;  // "E" and every key without a command
    }
  }
}

}  // namespace rentora
