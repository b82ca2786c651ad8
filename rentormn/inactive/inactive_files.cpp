/*
 * Runs the screens for the ledgers of former tenants, from the main menu through a search menu to
 * the ledger itself. The two searches defined here pass their result on through shared state: true
 * means that the chosen record is the one now in the InactiveName buffer, and the ledger screen
 * works from there. The name and ledger files must be open and hold at least one record before a
 * search runs, which inactive_ledgers_menu sees to. The last command key, kept in the session,
 * tells the record-number search whether it was called from the ledger screen or from the menu.
 */
#include "rentormn/inactive/inactive_files.h"

#include <cmath>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/inactive/inactive_reports.h"
#include "rentormn/inactive/inactive_room.h"
#include "rentormn/ledger/ledger_messages.h"
#include "rentormn/ledger/ledger_print.h"
#include "rentormn/ledger/ledger_screen.h"
#include "rentormn/ledger/ledger_search.h"
#include "rentormn/ledger/transactions.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

void blank_rows(Console& con, int n) {
  for (int i = 0; i < n; ++i) con.print_line();
}

// Waits for a menu key from 1 to `last`; other keys are ignored.
int menu_choice(Console& con, int last) {
  for (;;) {
    const int value = key_value(con.key());
    if (value >= 1 && value <= last) return value;
  }
}

void draw_main_menu(Console& con) {
  con.normal();
  con.whole_window();
  con.clear();
  blank_rows(con, 4);
  bar_row(con, 23, " Inactive Property Main Menu ");
  blank_rows(con, 2);
  for (const char* line : {"1   Tenant Ledgers", "2   Print Reports", "3   Exit Inactive Files"}) {
    con.at_column(26);
    con.print_line(line);
  }
  blank_rows(con, 2);
  con.at_column(23);
  con.bar();
  con.print("     Select A Number 1-3     ");
  con.normal();
}

void draw_search_menu(Session& s) {
  Console& con = s.con;
  con.normal();
  con.whole_window();
  con.clear();
  // An abandoned "D" search returns here with 'D' still stored. Without this reset, the next
  // record-number search from the menu would take its match unconfirmed.
  s.ledger.last_command_key = 0;
  blank_rows(con, 3);
  bar_row(con, 22, " Inactive Tenant Ledger Search Menu ");
  blank_rows(con, 3);
  for (const char* line :
       {"1 Search By Tenant Name", "2 Search By Address", "3 Search By Record Number",
        "4 Search By Old Property Number", "5 Return To Main Menu"}) {
    con.at_column(26);
    con.print_line(line);
  }
  blank_rows(con, 2);
  con.at_column(22);
  con.bar();
  con.print("         Select A Number 1-5         ");
  con.normal();
}

// The searches print on row 25 alone, in the bar colours.
void use_search_row(Console& con) {
  con.set_window(25, 25);
  con.bar();
}

// A match offered by a search: true for "Y", false for "END" or another
// answer, which `end` tells apart.
bool offered(Console& con, const std::string& offer, bool& end) {
  const std::string answer = text::upper(con.question_after(offer));
  // After "N" or an empty answer both the result and `end` are false, and the caller decides how
  // to go on.
  end = answer == "END";
  if (answer == "Y") {
    con.normal();
    return true;
  }
  return false;
}

// A record number typed at a search, or 0 when it names no record from 1 up
// (0, an empty answer, a negative number, a fraction below one half).
bool names_no_record(float number) {
  // True means refused. Under the default rounding mode a half goes to the even number, so 0.5
  // gives 0 and is refused, while 0.6 gives 1 and is left to the caller's later checks.
  return std::nearbyint(number) < 1;
}

void print_command_line(Console& con) {
  con.newline();
  con.at_column(10);
  con.bar();
  con.print("(A)dd,(B)ack,(C)orrect,(D)isplay,(E)xit,(M)essage or (P)rint");
  con.at_column(80);
  con.print(" ");
  con.normal();
}

}  // namespace

void no_inactive_tenants(Session& s) {
  Console& con = s.con;
  con.normal();
  con.whole_window();
  con.clear();
  con.bar();
  con.print_line("NO INACTIVE TENANTS-YOU MUST MAKE A PROPERTY `VACANT' TO SET UP INACTIVE TENANT");
  con.normal();
  con.print_line("Please wait ...");
  // Closed here, so that a caller who finds no records can simply return.
  s.files.close_all();
  con.pause(8000);
}

bool inactive_record_number_search(Session& s) {
  Console& con = s.con;
  use_search_row(con);
  // A reference to the channel's buffer, not a copy: each read below changes what `t` shows.
  const Record& t = s.files.buffer(Channel::InactiveName);
  for (;;) {
    con.newline();
    const float number = con.number("ENTER RECORD NUMBER", true);
    if (names_no_record(number)) continue;
    // Tested before rounding: with 10 records, 10.4 is refused here and 9.6 goes on to read record
    // 10, where the comparison refuses it.
    if (number > static_cast<float>(s.files.count(Channel::InactiveName))) {
      con.print("RECORD NUMBER OUT OF RANGE");
      con.pause(2000);
      continue;
    }
    s.files.read(Channel::InactiveName, std::lrint(number));
    // The typed number itself is compared, so that 2.5 does not take record 2.
    if (static_cast<float>(t.integer(tenant::PropertyNumber)) != number) {
      con.print("RECORD NUMBER NOT FOUND");
      con.pause(2000);
      continue;
    }
    // This path skips offered(), which otherwise restores the normal colours, so it restores them
    // itself.
    if (s.ledger.last_command_key == 'D') {
      con.normal();
      return true;
    }
    con.newline();
    bool end = false;
    if (offered(con,
                "IS R# " + list_number(number) + " (" + t.text(tenant::TenantAddress) + ")" +
                    " < CORRECT (Y/N/END)",
                end)) {
      return true;
    }
    // "END" leaves at once; after any other refusal only "N" to the next question gives up, and an
    // empty answer asks for a number again.
    if (end) return false;
    if (text::upper(con.question("TRY ANOTHER (Y/N)", true)) == "N") return false;
  }
}

bool old_property_number_search(Session& s) {
  Console& con = s.con;
  use_search_row(con);
  const Record& t = s.files.buffer(Channel::InactiveName);
  for (;;) {
    con.newline();
    const float number = text::value_of(con.question("ENTER OLD PROPERTY NUMBER", true));
    if (names_no_record(number)) continue;
    // The bound is the highest property number, not the count of inactive records, because the
    // number typed is looked for inside the records.
    if (number > static_cast<float>(s.settings.max_property_number)) {
      con.print("RECORD NUMBER OUT OF RANGE");
      con.pause(2000);
      continue;
    }
    const long records = s.files.count(Channel::InactiveName);
    // Several records can carry the same old number, so the scan goes on after a declined match.
    // It must stop at a "Y", since another read would replace the chosen record in the buffer.
    for (long r = 1; r <= records; ++r) {
      s.files.read(Channel::InactiveName, r);
      // A record that is not set up has no ledger screen of its own.
      if (!tenant::holds_property(t, r)) continue;
      // The old property number stands in the last three characters of the
      // owner name.
      const std::string owner = t.text(tenant::OwnerName);
      if (text::value_of(owner.substr(owner.size() - 3)) != number) continue;
      con.newline();
      bool end = false;
      if (offered(con,
                  "> " + owner + " (" + text::trim_right(t.text(tenant::TenantAddress)) + ")" +
                      " < CORRECT (Y/N/END)",
                  end)) {
        return true;
      }
      if (end) return false;
    }
    // Reached when no record matches, and also when every match was declined.
    if (text::upper(con.question("NUMBER NOT FOUND -TRY ANOTHER (Y/N)", true)) == "N") {
      return false;
    }
  }
}

void show_inactive_ledger(Session& s) {
  const LedgerBook& book = inactive_ledgers();
  for (;;) {
    list_ledger(s, book);
    show_messages(s, book);
    print_command_line(s.con);
    const int command = upper_key(s.con.key());
    // Stored before the command runs, because the "D" search reads it to skip its confirmation.
    s.ledger.last_command_key = command;
    switch (command) {
      case 'A':
        add_transaction(s, book);
        break;
      case 'B':
        break;  // the redisplay lists every line from line 1
      case 'C':
        correction(s, book);
        break;
      case 'D':
        // An abandoned search may have read other records into the buffer, so the former ledger
        // can't just be shown again. After a successful one the loop lists the newly found ledger.
        if (!inactive_record_number_search(s)) return;
        break;
      case 'M':
        enter_messages(s, book);
        break;
      case 'P':
        ledger_print_command(s, book);
        break;
      default:
        return;  // "E" and every key without a command
    }
  }
}

void inactive_ledgers_menu(Session& s) {
  const LedgerBook& book = inactive_ledgers();
  s.files.open(Channel::InactiveName);
  s.files.open(Channel::InactiveLedger);
  // The count is taken after opening; the notice closes both files again.
  if (s.files.count(Channel::InactiveName) == 0) {
    no_inactive_tenants(s);
    return;
  }
  build_message_index(s, book);
  for (;;) {
    draw_search_menu(s);
    bool chosen = false;
    switch (menu_choice(s.con, 5)) {
      case 1:
        chosen = tenant_name_search(s, book);
        break;
      case 2:
        chosen = address_search(s, book);
        break;
      case 3:
        chosen = inactive_record_number_search(s);
        break;
      case 4:
        chosen = old_property_number_search(s);
        break;
      // Only key 5 gets here, as menu_choice lets nothing else past 1 to 4. The files stay open
      // from one search to the next until then.
      default:
        s.files.close_all();
        s.con.whole_window();
        s.con.normal();
        return;
    }
    if (chosen) show_inactive_ledger(s);
  }
}

void inactive_files(Session& s) {
  // A retry of the error trap starts the inactive files again from this menu.
  run_restartable(s.traps, [&] {
    // A restart can arrive with files still open from the interrupted work, so each start begins
    // with all of them closed.
    s.files.close_all();
    for (;;) {
      draw_main_menu(s.con);
      switch (menu_choice(s.con, 3)) {
        case 1:
          inactive_ledgers_menu(s);
          break;
        case 2:
          inactive_reports_menu(s);
          break;
        default:
          s.con.whole_window();
          s.con.normal();
          return;
      }
      // Ends the print job after the ledgers as well as the reports, since ledgers can be printed
      // too; choice 3 returns before this.
      s.printer.end_job();
    }
  });
}

}  // namespace rentora
