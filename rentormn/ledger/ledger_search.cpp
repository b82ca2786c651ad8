#include "rentormn/ledger/ledger_search.h"

#include <cmath>
#include <functional>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/ledger/ledger_messages.h"
#include "rentormn/ledger/ledger_screen.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

void draw_search_menu(Session& s) {
  Console& con = s.con;
  con.normal();
  con.whole_window();
  con.clear();
  s.ledger.last_command_key = 0;
  con.locate(4, 25);
  con.bar();
  con.print(" Tenant Ledger Search Menu ");
  con.normal();
  static constexpr const char* kChoices[4] = {"1 Search By Tenant Name", "2 Search By Address",
                                              "3 Search By Property Number",
                                              "4 Return To Main Menu"};
  for (int i = 0; i < 4; ++i) {
    con.locate(8 + i, 26);
    con.print(kChoices[i]);
  }
  con.locate(14, 25);
  con.bar();
  con.print("    Select A Number 1-4    ");
  con.normal();
}

// The searches print on row 25 alone, in the cyan bar colours, below the
// menu or the ledger that stays visible.
void use_search_row(Session& s) {
  s.con.set_window(25, 25);
  s.con.bar();
}

void empty_lines(Console& con, int n) {
  for (int i = 0; i < n; ++i) con.newline();
}

enum class ScanResult { Chosen, Quit, NoneChosen };

// Offers, in property-number order, every set-up property whose upper-cased
// `field` contains `wanted`; `offer` gives the text of the match question.
// The inactive ledgers offer their set-up records 1 to the record count.
ScanResult scan_tenants(Session& s, const LedgerBook& book, Field field, const std::string& wanted,
                        const std::function<std::string(const Record&, int)>& offer) {
  Console& con = s.con;
  const long records = book.inactive() ? s.files.count(book.names) : s.settings.max_property_number;
  const Record& t = s.files.buffer(book.names);
  for (int p = 1; p <= records; ++p) {
    s.files.read(book.names, p);
    if (!tenant::holds_property(t, p)) continue;
    if (text::upper(t.text(field)).find(wanted) == std::string::npos) continue;
    con.newline();
    const std::string answer = text::upper(con.question_after(offer(t, p)));
    if (answer == "END") return ScanResult::Quit;
    if (answer == "Y") return ScanResult::Chosen;
  }
  return ScanResult::NoneChosen;
}

// The question after a scan without a choice; false when the user answers "N".
bool try_another(Session& s, std::string_view question) {
  Console& con = s.con;
  con.clear();
  empty_lines(con, 3);
  con.at_column(20);
  return text::upper(con.question(question, true)) != "N";
}

}  // namespace

bool tenant_name_search(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  use_search_row(s);
  for (;;) {
    con.newline();
    const std::string wanted = text::upper(
        con.line(book.inactive() ? "ENTER ALL OR PART OF NAME TO SEARCH (TYPE `END' TO QUIT)"
                                 : "ENTER ALL OR PART OF NAME TO SEARCH (TYPE `END' TO QUIT) > "));
    con.newline();
    if (wanted == "END") return false;
    con.clear();
    empty_lines(con, 3);
    con.at_column(25);
    con.print("SEARCHING .....PLEASE WAIT");
    con.show();
    const ScanResult result =
        scan_tenants(s, book, tenant::TenantName, wanted, [](const Record& t, int) {
          return "> " + text::trim_right(t.text(tenant::TenantName)) + " at " +
                 text::trim_right(t.text(tenant::TenantAddress)) + " < CORRECT (Y/N/END)";
        });
    if (result == ScanResult::Quit) return false;
    if (result == ScanResult::Chosen) {
      con.normal();
      return true;
    }
    if (!try_another(s, "NAME NOT FOUND - TRY ANOTHER (Y/N)")) return false;
  }
}

bool address_search(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  use_search_row(s);
  const char* number_label = book.inactive() ? "(R#" : "(P#";
  for (;;) {
    con.newline();
    // "END" is an ordinary search text here.
    const std::string wanted = text::upper(
        con.line(book.inactive() ? "ENTER ALL OR PART OF STREET NUMBER OR STREET NAME"
                                 : "ENTER ALL OR PART OF STREET NUMBER OR STREET NAME > "));
    con.newline();
    con.clear();
    empty_lines(con, 3);
    con.at_column(20);
    con.print("SEARCHING ........PLEASE WAIT");
    con.show();
    const ScanResult result =
        scan_tenants(s, book, tenant::TenantAddress, wanted, [&](const Record& t, int p) {
          return "IS > " + t.text(tenant::TenantAddress) + number_label +
                 list_number(static_cast<float>(p)) + ")" + " < CORRECT (Y/N/END)";
        });
    if (result == ScanResult::Quit) return false;
    if (result == ScanResult::Chosen) {
      con.normal();
      return true;
    }
    if (!try_another(s, "ADDRESS NOT FOUND - TRY ANOTHER (Y/N)")) return false;
  }
}

bool property_number_search(Session& s) {
  Console& con = s.con;
  use_search_row(s);
  for (;;) {
    con.newline();
    const float number = con.number("ENTER PROPERTY NUMBER > ", false);
    // A number that does not name a record from 1 up (0, an empty entry, a
    // negative number, a fraction below one half) is asked again.
    if (std::nearbyint(number) < 1) continue;
    if (number > static_cast<float>(s.settings.max_property_number)) {
      con.print("PROPERTY NUMBER OUT OF RANGE");
      con.pause(2000);
      // Without a capacity (CATSETUP never run) no number can be found: the
      // user is offered the way back to the menu rather than asked for ever.
      if (s.settings.max_property_number >= 1) continue;
      con.newline();
      if (text::upper(con.question("TRY ANOTHER (Y/N)", true)) == "N") return false;
      continue;
    }
    s.files.read(Channel::Name, std::lrint(number));
    const Record& t = s.name();
    // The typed number itself is compared, so that 2.5 does not take record 2.
    if (static_cast<float>(t.integer(tenant::PropertyNumber)) != number) {
      // Held for the short pause: the question below replaces it on the row.
      con.print("PROPERTY NUMBER NOT FOUND");
      con.pause(2000);
      con.newline();
    } else if (s.ledger.last_command_key == 'D') {
      con.normal();
      return true;
    } else {
      con.newline();
      const std::string answer = text::upper(
          con.question_after("IS P# " + list_number(number) + " (" + t.text(tenant::TenantAddress) +
                             ")" + " < CORRECT (Y/N/END)"));
      if (answer == "END") return false;
      if (answer == "Y") {
        con.normal();
        return true;
      }
    }
    if (text::upper(con.question("TRY ANOTHER (Y/N)", true)) == "N") return false;
  }
}

void tenant_ledgers(Session& s) {
  s.files.open(Channel::Name);
  s.files.open(Channel::Ledger);
  build_message_index(s);
  for (;;) {
    draw_search_menu(s);
    int choice = 0;
    while (choice < 1 || choice > 4) choice = key_value(s.con.key());
    if (choice == 4) {
      s.files.close_all();
      s.con.whole_window();
      s.con.normal();
      return;
    }
    bool chosen = false;
    switch (choice) {
      case 1:
        chosen = tenant_name_search(s);
        break;
      case 2:
        chosen = address_search(s);
        break;
      default:
        chosen = property_number_search(s);
        break;
    }
    if (chosen) show_ledger(s);
  }
}

}  // namespace rentora
