#include "rentormn/setup/new_property_setup.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/new_property.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

using Rule = EntryRule;

struct Item {
  Field field;
  std::size_t longest;
  std::string_view prompt;
  Rule rule;
};

// Items 2 to 19 as first entered (index = item number; 0 and 1 unused).
constexpr std::array<Item, 20> kItems = {{
    {},
    {},
    {tenant::TenantName, 25, "2 ENTER TENANT NAME > ", Rule::Text},
    {tenant::TenantAddress, 25, "3 ENTER PROPERTY ADDRESS > ", Rule::Text},
    {tenant::TenantCityStZip, 25, "4 ENTER CITY STATE ZIP > ", Rule::Text},
    {tenant::HomePhone, 12, "5 ENTER HOME PHONE > ", Rule::Dashes},
    {tenant::WorkPhone, 12, "6 ENTER WORK PHONE > ", Rule::Dashes},
    {tenant::LeaseExpiration, 8, "7 ENTER LEASE EXPIRATION DATE (MM-DD-YY) > ", Rule::Lease},
    {tenant::MonthlyRent, 7, "8 ENTER MONTHLY RENT AMOUNT > $", Rule::Rent},
    {tenant::RentDueDay, 2, "9 ENTER DUE DATE FOR RENT > ", Rule::DueDay},
    {tenant::Deposit, 4, "10 ENTER AMOUNT OF REQUIRED DEPOSIT > $", Rule::Text},
    {tenant::TenantSSN, 11, "11 ENTER TENANT SS# (###-##-####) > ", Rule::Dashes},
    {tenant::OwnerName, 25, "12 ENTER OWNER NAME > ", Rule::Text},
    {tenant::OwnerAddress, 25, "13 ENTER OWNER ADDRESS > ", Rule::Text},
    {tenant::OwnerCityStZip, 25, "14 ENTER OWNER CITY ST ZIP > ", Rule::Text},
    {tenant::OwnerSSN, 11, "15 ENTER OWNER SS# > ", Rule::Dashes},
    {tenant::MgmtFee, 5, "16 ENTER MONTHLY MANAGEMENT FEE (USE `%' IF PERCENTAGE) > ", Rule::Text},
    {tenant::RentComm, 5, "17 ENTER RENTAL COMMISSION FEE  (USE `%' IF PERCENTAGE) > ", Rule::Text},
    {tenant::OwnerPhone, 12, "18 ENTER OWNER PHONE > ", Rule::Dashes},
    {tenant::Comment, 50, "19 ENTER COMMENT: ", Rule::Text},
}};

// The labels of the correction screen, one per item.
constexpr std::array<std::string_view, 20> kLabels = {
    "",
    "1  PROPERTY NUMBER: ",
    "2  TENANT NAME: ",
    "3  PROPERTY ADDRESS: ",
    "4  CITY ST ZIP: ",
    "5  HOME PHONE: ",
    "6  WORK PHONE: ",
    "7  LEASE EXPIRATION: ",
    "8  MONTHLY RENT: ",
    "9  DUE DATE: ",
    "10 REQUIRED DEPOSIT: ",
    "11 TENANT SS#: ",
    "12 OWNER NAME: ",
    "13 OWNER ADDRESS: ",
    "14 OWNER CITY ST ZIP: ",
    "15 OWNER SS#: ",
    "16 MANAGEMENT FEE: ",
    "17 RENTAL COMM: ",
    "18 OWNER PHONE: ",
    "19 COMMENT: ",
};

// First entry, or the re-entry of one item from the correction screen.
enum class Pass { First, Correction };

// An item as asked in a pass: the correction screen words items 10 and 17
// a little differently.
Item item(int k, Pass pass) {
  Item it = kItems[static_cast<std::size_t>(k)];
  if (pass == Pass::Correction && k == 10) it.prompt = "10 ENTER AMOUNT OF REQUIRED DEPOSIT > ";
  if (pass == Pass::Correction && k == 17) {
    it.prompt = "17 ENTER RENTAL COMMISSION (USE `%' IF PERCENTAGE) > ";
  }
  return it;
}

// The working values of one new property: nothing is stored before the end.
struct NewProperty {
  int P = 0;
  std::array<std::string, 20> answer;  // items 2-19 in their stored form (8 unused)
  float rent = 0;
};

// A record is free for a new property when its name begins with "EMPTY" or
// is blank (a record never written holds zero bytes).
bool is_free(const Record& t) {
  return tenant::is_unused_name(t.text(tenant::TenantName));
}

// A typed property number as a whole number, or nothing when it rounds to a
// number below 1 (no such property exists).
std::optional<int> whole_property_number(float typed) {
  const float rounded = std::nearbyint(typed);
  if (!(rounded >= 1)) return std::nullopt;
  return static_cast<int>(rounded);
}

// A.1-A.3: the property number to set up, 0 to leave.
int ask_property_number(Session& s) {
  Console& con = s.con;
  const int max = s.settings.max_property_number;
  con.clear();
  for (;;) {
    const float typed = con.number("1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT", true);
    if (typed == 0) return 0;
    if (typed > static_cast<float>(max)) {
      con.print_line("MAXIMUM # IS" + list_number(static_cast<float>(max)));
      continue;
    }
    // Numbers below 1 are asked again without a message.
    if (const auto p = whole_property_number(typed)) return *p;
  }
}

// A.5: the notice for a property that already has a tenant, whose record is
// in the name buffer. True when the user goes on with this property.
bool occupied_notice_continues(Session& s, int P) {
  Console& con = s.con;
  const Record& t = s.name();
  con.print_line();
  con.bar();
  con.print("NOTICE: THERE IS ALREADY A TENANT NAME ENTERED FOR P#" +
            list_number(static_cast<float>(P)) + std::string(20, ' '));
  con.normal();
  con.newline();
  con.newline();
  con.at_column(9);
  con.print_line("TENANT NAME: " + text::trim_right(t.text(tenant::TenantName)));
  con.at_column(9);
  con.print_line("ADDRESS    : " + text::trim_right(t.text(tenant::TenantAddress)));
  con.at_column(9);
  con.print_line("CITY       : " + text::trim_right(t.text(tenant::TenantCityStZip)));
  con.print_line();
  con.bar();
  con.print("TO MAKE THIS PROPERTY `EMPTY' OR `VACANT', USE THE TENANT LEDGER SELECTION  ");
  con.normal();
  con.newline();
  const std::string answer = text::upper(
      con.question("TYPE `Q' TO QUIT OR PRESS `ENTER' TO CONTINUE NEW PROPERTY SETUP", true));
  return answer != "Q";
}

// Checks a typed answer against the item's length and rules and puts it in
// its stored form. False asks again.
bool accept_answer(const Item& it, std::string& typed, float& rent) {
  return accept_answer(it.rule, it.longest, typed, rent);
}

// The line above an item's prompt: spaces as long as the prompt and asterisks
// as long as the longest answer, so that they stand above the answer. The
// rent has blank lines instead (one at first entry, two on correction).
void print_guide(Console& con, const Item& it, Pass pass) {
  if (it.rule == Rule::Rent) {
    con.print_line();
    if (pass == Pass::Correction) con.print_line();
    return;
  }
  con.print_line(std::string(it.prompt.size(), ' ') + std::string(it.longest, '*'));
}

// One item of 2-19 without the owner match. At first entry a refused answer
// asks the prompt again; on correction the guide line is shown again as well.
void enter_item(Session& s, NewProperty& e, int k, Pass pass) {
  Console& con = s.con;
  const Item it = item(k, pass);
  print_guide(con, it, pass);
  for (;;) {
    std::string typed = con.line(it.prompt);
    if (accept_answer(it, typed, e.rent)) {
      e.answer[static_cast<std::size_t>(k)] = typed;
      return;
    }
    if (pass == Pass::Correction) print_guide(con, it, pass);
  }
}

// What the owner match found: the first other property of the same owner.
struct OwnerMatch {
  int property = 0;
  std::string owner_name;
  std::string address;
  std::array<std::string, 20> owner_data;  // items 13-18 as stored there
};

// Searches the name file from property 1 to the capacity, skipping P, for
// the first record whose owner name equals `name` (trailing spaces removed,
// exact case). Record P is read again afterwards, so that the name buffer
// holds the record being set up.
std::optional<OwnerMatch> find_owner(Session& s, int P, const std::string& name) {
  const std::string wanted = text::trim_right(name);
  std::optional<OwnerMatch> found;
  for (int r = 1; r <= s.settings.max_property_number; ++r) {
    if (r == P) continue;
    s.files.read(Channel::Name, r);
    const Record& t = s.name();
    if (text::trim_right(t.text(tenant::OwnerName)) != wanted) continue;
    OwnerMatch m;
    m.property = r;
    m.owner_name = text::trim_right(t.text(tenant::OwnerName));
    m.address = text::trim_right(t.text(tenant::TenantAddress));
    for (int k = 13; k <= 18; ++k) {
      m.owner_data[static_cast<std::size_t>(k)] = text::trim_right(t.text(kItems[k].field));
    }
    found = m;
    break;
  }
  s.files.read(Channel::Name, P);
  return found;
}

// Item 12 at first entry, with the owner match. Returns the next item: 13,
// or 19 when the owner's details were copied from another property.
int enter_owner_name(Session& s, NewProperty& e) {
  Console& con = s.con;
  for (;;) {
    enter_item(s, e, 12, Pass::First);
    const std::string& name = e.answer[12];
    // No name (also one of spaces only, which is stored as blank all the
    // same) has nothing to match.
    if (text::trim_right(name).empty()) return 13;
    if (text::upper(con.question_after("IS THIS " + name + "'s" + " ONLY PROPERTY (Y/N)")) == "Y") {
      return 13;
    }

    ErrorTraps::SharedRoutine group(s.traps);
    con.print_line("Searching owner list ... please wait");
    if (const auto m = find_owner(s, e.P, name)) {
      con.print_line();
      con.print_line(m->owner_name + " IS ALSO OWNER OF " + m->address + " P#" +
                     list_number(static_cast<float>(m->property)));
      const std::string copy = text::upper(
          con.question("DO YOU WISH TO COPY ALL OWNER INFORMATION TO THIS LEDGER (Y/N)", true));
      if (copy == "Y") {
        for (int k = 13; k <= 18; ++k) {
          e.answer[static_cast<std::size_t>(k)] = m->owner_data[static_cast<std::size_t>(k)];
        }
        return 19;
      }
      if (copy == "N") return 13;
    }
    con.print_line("NO MATCH FOUND - CHECK SPELLING");
  }
}

// B: items 2 to 19; the screen is cleared once, after item 11.
void enter_items(Session& s, NewProperty& e) {
  for (int k = 2; k <= 11; ++k) enter_item(s, e, k, Pass::First);
  s.con.clear();
  for (int k = enter_owner_name(s, e); k <= 19; ++k) enter_item(s, e, k, Pass::First);
}

// D.5 item 1: another property number. A number whose record already holds a
// tenant shows the occupied notice first, as at the start: "Q" keeps the
// number the entry had, so that no other tenant's record is overwritten
// without the user having seen it.
void correct_property_number(Session& s, NewProperty& e) {
  Console& con = s.con;
  const int max = s.settings.max_property_number;
  int P = 0;
  // The blank line comes once; a refused number asks the prompt again below
  // it, so that the maximum stays in view in the two-row window.
  con.print_line();
  for (;;) {
    const float typed = con.number("1 ENTER PROPERTY NUMBER > ", false);
    if (typed > static_cast<float>(max)) {
      con.print_line("MAXIMUM IS " + list_number(static_cast<float>(max)));
      continue;
    }
    // 0, and numbers below 1, ask again.
    if (const auto p = whole_property_number(typed)) {
      P = *p;
      break;
    }
  }
  if (P == e.P) return;
  s.files.read(Channel::Name, P);
  if (!is_free(s.name())) {
    con.whole_window();
    con.clear();
    if (!occupied_notice_continues(s, P)) {
      s.files.read(Channel::Name, e.P);
      return;
    }
  }
  e.P = P;
}

// D: the correction screen, until the answers are to be stored.
void correction_screen(Session& s, NewProperty& e) {
  Console& con = s.con;
  for (;;) {
    con.whole_window();
    con.clear();
    for (int k = 1; k <= 19; ++k) {
      std::string value;
      if (k == 1) {
        value = list_number(static_cast<float>(e.P));
      } else if (k == 8) {
        value = list_number(e.rent);
      } else {
        value = e.answer[static_cast<std::size_t>(k)];
      }
      con.print_line(std::string(kLabels[static_cast<std::size_t>(k)]) + value);
    }
    con.print_line();
    const float choice =
        text::value_of(con.line("ENTER NUMBER TO BE CORRECTED OR `ENTER' TO EXIT > "));
    if (choice == 0 || choice > 19) {
      con.clear();
      return;
    }
    const float k = std::nearbyint(choice);
    // A choice that rounds to 0, or a negative one, only shows the list again.
    if (k < 1) continue;
    con.set_window(23, 24);
    if (k == 1) {
      correct_property_number(s, e);
    } else {
      enter_item(s, e, static_cast<int>(k), Pass::Correction);
    }
  }
}

// C.2: writes the TenantRecord of P. The record is read first, so that it
// keeps its own CurrentBalance, LastLedgerRecord and unused tail (also after
// the property number was corrected).
void store(Session& s, const NewProperty& e) {
  s.files.read(Channel::Name, e.P);
  Record& t = s.name();
  start_new_property(t, e.P);
  for (int k = 2; k <= 19; ++k) {
    if (k == 8) {
      t.set_number(tenant::MonthlyRent, e.rent);
    } else {
      t.set_text(kItems[static_cast<std::size_t>(k)].field, e.answer[static_cast<std::size_t>(k)]);
    }
  }
  s.files.write(Channel::Name, e.P);
}

// C.3: true when another property is to be set up.
bool enter_another(Session& s) {
  Console& con = s.con;
  con.whole_window();
  con.clear();
  return text::upper(con.question("TENANT INFORMATION ENTERED - ENTER ANOTHER (Y/N)", true)) == "Y";
}

}  // namespace

void new_property_setup(Session& s) {
  Console& con = s.con;
  con.normal();
  con.whole_window();
  s.files.open(Channel::Name);
  for (;;) {
    NewProperty e;
    e.P = ask_property_number(s);
    if (e.P == 0) break;
    s.files.read(Channel::Name, e.P);
    if (!is_free(s.name())) {
      if (!occupied_notice_continues(s, e.P)) break;
      con.clear();
    }
    enter_items(s, e);
    if (text::upper(con.question("ALL ENTRIES CORRECT (Y/N)", true)) == "N") {
      correction_screen(s, e);
    }
    store(s, e);
    if (!enter_another(s)) break;
  }
  s.files.close_all();
}

}  // namespace rentora
