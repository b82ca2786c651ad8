#include "rentormn/ledger/tenant_information.h"

#include <string>
#include <string_view>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/starting_balance.h"
#include "rentormn/ledger/vacate_tenant.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

// The working copy of the fields the dialogue edits.
struct TenantInformation {
  std::string TenantName;
  std::string TenantAddress;
  std::string TenantCityStZip;
  std::string HomePhone;
  std::string WorkPhone;
  std::string LeaseExpiration;
  float MonthlyRent = 0;
  std::string RentDueDay;
  std::string Deposit;
  std::string TenantSSN;
  OwnerData owner;
  std::string Comment;
};

// The copy is detached from the record buffer, so answers given so far survive when other records
// are read into that buffer.
TenantInformation read_information(const Record& t) {
  TenantInformation w;
  w.TenantName = t.text(tenant::TenantName);
  w.TenantAddress = t.text(tenant::TenantAddress);
  w.TenantCityStZip = t.text(tenant::TenantCityStZip);
  w.HomePhone = t.text(tenant::HomePhone);
  w.WorkPhone = t.text(tenant::WorkPhone);
  w.LeaseExpiration = t.text(tenant::LeaseExpiration);
  w.MonthlyRent = t.number(tenant::MonthlyRent);
  w.RentDueDay = t.text(tenant::RentDueDay);
  w.Deposit = t.text(tenant::Deposit);
  w.TenantSSN = t.text(tenant::TenantSSN);
  w.owner.OwnerName = t.text(tenant::OwnerName);
  w.owner.OwnerAddress = t.text(tenant::OwnerAddress);
  w.owner.OwnerCityStZip = t.text(tenant::OwnerCityStZip);
  w.owner.OwnerSSN = t.text(tenant::OwnerSSN);
  w.owner.OwnerPhone = t.text(tenant::OwnerPhone);
  w.owner.MgmtFee = t.text(tenant::MgmtFee);
  w.owner.RentComm = t.text(tenant::RentComm);
  w.Comment = t.text(tenant::Comment);
  return w;
}

// Separate from store_information because copy_owner_data puts these fields alone into other
// properties' records.
void store_owner(Record& t, const OwnerData& o) {
  t.set_text(tenant::OwnerName, o.OwnerName);
  t.set_text(tenant::OwnerAddress, o.OwnerAddress);
  t.set_text(tenant::OwnerCityStZip, o.OwnerCityStZip);
  t.set_text(tenant::OwnerSSN, o.OwnerSSN);
  t.set_text(tenant::OwnerPhone, o.OwnerPhone);
  t.set_text(tenant::MgmtFee, o.MgmtFee);
  t.set_text(tenant::RentComm, o.RentComm);
}

// Every edited field; PropertyNumber, CurrentBalance and LastLedgerRecord
// are left as they are.
void store_information(Record& t, const TenantInformation& w) {
  t.set_text(tenant::TenantName, w.TenantName);
  t.set_text(tenant::TenantAddress, w.TenantAddress);
  t.set_text(tenant::TenantCityStZip, w.TenantCityStZip);
  t.set_text(tenant::HomePhone, w.HomePhone);
  t.set_text(tenant::WorkPhone, w.WorkPhone);
  t.set_text(tenant::LeaseExpiration, w.LeaseExpiration);
  t.set_number(tenant::MonthlyRent, w.MonthlyRent);
  t.set_text(tenant::RentDueDay, w.RentDueDay);
  t.set_text(tenant::Deposit, w.Deposit);
  t.set_text(tenant::TenantSSN, w.TenantSSN);
  store_owner(t, w.owner);
  t.set_text(tenant::Comment, w.Comment);
}

// How one field is asked: the guide of asterisks (its column), the prompt at
// column 27 after the current value, and the longest answer.
struct FieldEntry {
  std::string_view prompt;
  std::string_view mask;
  std::size_t max;
  // The guide has to start where the answer is typed, below it. The home phone prompt has 16
  // characters from column 27, so typing starts at 43; its guide starts at 32 with 11 blanks,
  // which is 43 too.
  int mask_column = 27;
  bool mask_once = false;  // the guide is not shown again on a retry
};

const FieldEntry kName{"NEW NAME: ", "          *************************", 25};
const FieldEntry kAddress{"NEW ADDRESS: ", "             *************************", 25};
const FieldEntry kCity{"NEW CITY ST ZIP: ", "                 *************************", 25};
const FieldEntry kHomePhone{"NEW HOME PHONE: ", "           ************", 12, 32};
const FieldEntry kWorkPhone{"NEW WORK PHONE: ", "                ************", 12};
const FieldEntry kLease{"NEW LEASE ENDING DATE: ", "                       ********", 8};
const FieldEntry kDueDay{"NEW DUE DATE FOR RENT:  ", "                        **", 2};
const FieldEntry kDeposit{"NEW REQUIRED DEPOSIT: $", "                       ****", 4};
// The one guide that is not repeated; the inactive dialogue switches this off in a copy of its
// own.
const FieldEntry kTenantSSN{"NEW TENANT SS#: ", "                ***********", 11, 27, true};
const FieldEntry kOwnerName{"NEW OWNER NAME:  ", "                      *************************",
                            25, 22};
const FieldEntry kOwnerAddress{
    "NEW OWNER ADDRESS:  ", "                    *************************", 25};
const FieldEntry kOwnerCity{
    "NEW OWNER CITY ST ZIP: ", "                       *************************", 25};
const FieldEntry kInactiveOwnerCity{
    "NEW OWNER CITY ST ZIP: ", "                      *************************", 25};
const FieldEntry kOwnerSSN{"NEW OWNER SS#: ", "               ***********", 11};
const FieldEntry kOwnerPhone{"NEW OWNER PHONE: ", "                 ************", 12};
const FieldEntry kMgmtFee{"NEW MGMT FEE: ", "              *****", 5};
const FieldEntry kRentComm{"NEW RENT COMM: ", "               *****", 5};

constexpr std::size_t kRentAnswer = 7;
constexpr std::size_t kCommentWidth = 50;

// Asks one field in the two-row window until the answer fits the field;
// with `slashes_first` every "/" becomes "-" before the length is checked.
std::string ask_field(Console& con, const FieldEntry& f, const std::string& current,
                      bool slashes_first = false) {
  bool first = true;
  for (;;) {
    // A retry without the guide also skips the clearing, so the earlier question stays in the
    // window.
    if (first || !f.mask_once) {
      con.clear();
      con.at_column(f.mask_column);
      con.print_line(f.mask);
    }
    first = false;
    con.print(current);
    con.at_column(27);
    std::string typed = con.line(f.prompt);
    if (slashes_first) typed = text::replace_all(typed, '/', '-');
    if (typed.size() <= f.max) return typed;
  }
}

// An empty answer keeps the current value.
std::string kept(const std::string& typed, const std::string& current) {
  return typed.empty() ? current : typed;
}

// Empty keeps, "NONE" blanks the field.
std::string kept_or_none(const std::string& typed, const std::string& current) {
  // Capitals are required here: "none" is stored as ordinary text.
  if (typed == "NONE") return {};
  return kept(typed, current);
}

// Phones and the owner SS#: "/" become "-"; "NONE" (phones: in any case) blanks.
std::string kept_slashed(const std::string& typed, const std::string& current, bool none_any_case) {
  if (typed.empty()) return current;
  // Tested before "/" is replaced and on the whole answer, so "NONE" inside a longer text does not
  // blank the field.
  if ((none_any_case ? text::upper(typed) : typed) == "NONE") return {};
  return text::replace_all(typed, '/', '-');
}

// The lease date: empty keeps; otherwise "/" become "-" and the date needs
// its "-" in positions 3 and 6.
std::string ask_lease(Console& con, const std::string& current) {
  for (;;) {
    const std::string typed = ask_field(con, kLease, current);
    if (typed.empty()) return current;
    const std::string date = text::replace_all(typed, '/', '-');
    if (date.size() >= 6 && date[2] == '-' && date[5] == '-') return date;
  }
}

// The rent: 0 (or ENTER) keeps it, exactly 1 makes it 0. On an inactive
// record (`kept_one_clears`) a kept rent of exactly 1 becomes 0 as well.
float ask_rent(Console& con, float current, bool kept_one_clears) {
  std::string typed;
  do {
    con.clear();
    con.print_line();
    con.print(list_number(current));
    con.at_column(27);
    typed = con.line("NEW MONTHLY RENT AMOUNT: $");
  } while (typed.size() > kRentAnswer);
  float rent = text::value_of(typed);
  if (rent == 0) {
    if (!kept_one_clears) return current;
    // The kept rent goes on to the last test, which turns a stored 1 into 0; an active record has
    // already returned with its rent untouched.
    rent = current;
  }
  return rent == 1 ? 0 : rent;
}

// The "< STOP" behind the current comment marks where its text ends. A comment over 50 characters
// is asked again in full.
std::string ask_comment(Console& con, const std::string& current, bool none_blanks) {
  std::string typed;
  do {
    con.clear();
    con.print_line("CURRENT COMMENT: " + current + "< STOP");
    typed = con.line("NEW COMMENT    : ");
  } while (typed.size() > kCommentWidth);
  return none_blanks ? kept_or_none(typed, current) : kept(typed, current);
}

// The text at column 9 in the bar colours, the bar continued to column 79.
void warning_bar(Console& con, const std::string& text) {
  con.at_column(9);
  con.bar();
  con.print(text);
  con.at_column(80);
  con.normal();
  con.newline();
}

// The new name "EMPTY" (on an inactive record also "VACANT"): after
// confirmation the information and ledger are erased; the message record
// stays.
void erase_property(Session& s, const LedgerBook& book, int property, const TenantInformation& w) {
  Console& con = s.con;
  con.set_window(1, 24);
  con.clear();
  con.print_line();
  con.print_line();
  warning_bar(con, "WARNING: THIS WILL COMPLETELY ERASE ALL INFORMATION");
  warning_bar(con, std::string("AND TRANSACTIONS FOR ") + (book.inactive() ? "R#" : "P#") +
                       list_number(static_cast<float>(property)) + " (" +
                       text::trim_right(w.TenantAddress) + ")");
  con.print_line();
  con.print_line();
  con.print_line();
  con.at_column(9);
  con.bar();
  con.print(" ********** NO INFORMATION WILL BE SAVED! ********** ");
  con.normal();
  con.newline();
  con.print_line();
  con.print_line();
  con.at_column(6);
  const std::string answer = text::upper(
      con.question("PRESS `ENTER' TO ERASE AND MAKE RECORD EMPTY OR `Q' TO QUIT", true));
  // Nothing has been changed up to here. Any answer other than "Q", not just ENTER, goes on to
  // erase.
  if (answer == "Q") return;

  // Begun only after the answer, so that quitting starts no file operation.
  RecordFiles::Operation erasing(s.files);
  Record& t = s.files.buffer(book.names);
  if (book.inactive()) {
    // Only the record's own lines are cleared: a damaged pointer clears none.
    const LedgerRoom room = book.room(s);
    if (room.sound) {
      Record& l = s.files.buffer(book.lines);
      for (long r = room.first; r <= room.last; ++r) {
        l.set_number(ledger::Amount, 0);
        l.set_text(ledger::Description, "");
        l.set_text(ledger::TransactionDate, "");
        l.set_integer(ledger::LedgerPropertyNumber, 0);
        l.set_text(ledger::Remark, "");
        s.files.write(book.lines, r);
      }
      // No line is left in use, so the pointer goes one before the room: 100 for a room that
      // starts at record 101. An active ledger differs, as it keeps a starting-balance line and
      // points to that.
      t.set_number(tenant::LastLedgerRecord, static_cast<float>(room.first - 1));
      s.files.write(book.names, property);
    }
  } else {
    // Rewrites the name record as well, still with the old tenant's fields; the write at the end
    // replaces them.
    clear_ledger(s, property);
  }
  TenantInformation empty;
  empty.TenantName = "EMPTY";
  // Puts blanks, a zero rent and the name "EMPTY" into the record. The pointer and balance fields
  // set above are not among the edited fields and stay.
  store_information(t, empty);
  s.files.write(book.names, property);
}

// The dialogue ends: the ledger's text area and a cleared command key for
// the redisplay.
void end_edit(Session& s, const LedgerBook& book) {
  if (book.inactive()) {
    s.con.whole_window();
  } else {
    s.con.set_window(1, 24);
  }
  // A "B" left here would make the redisplay list every page instead of the last one.
  s.ledger.last_command_key = 0;
  s.ledger.correction_answer.clear();
}

}  // namespace

void edit_tenant_information(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  const bool inactive = book.inactive();
  const int property = s.ledger.P;
  if (property < 1 || (!inactive && property > s.settings.max_property_number)) {
    end_edit(s, book);
    return;
  }
  // "NONE" blanks a field of an active record only; an inactive record's
  // answers are kept as typed.
  auto none_or_kept = [&](const std::string& typed, const std::string& current) {
    return inactive ? kept(typed, current) : kept_or_none(typed, current);
  };
  auto slashed = [&](const std::string& typed, const std::string& current, bool none_any_case) {
    return inactive ? kept(text::replace_all(typed, '/', '-'), current)
                    : kept_slashed(typed, current, none_any_case);
  };
  Record& t = s.files.buffer(book.names);
  for (;;) {
    con.set_window(24, 25);
    TenantInformation w = read_information(t);

    const std::string name = ask_field(con, kName, w.TenantName);
    if (name == "EMPTY" || (inactive && name == "VACANT")) {
      erase_property(s, book, property, w);
      end_edit(s, book);
      return;
    }
    if (name == "VACANT") {
      vacate_tenant(s, property);
      end_edit(s, book);
      return;
    }
    w.TenantName = kept(name, w.TenantName);
    w.TenantAddress = kept(ask_field(con, kAddress, w.TenantAddress), w.TenantAddress);
    w.TenantCityStZip = kept(ask_field(con, kCity, w.TenantCityStZip), w.TenantCityStZip);
    w.HomePhone = slashed(ask_field(con, kHomePhone, w.HomePhone), w.HomePhone, true);
    w.WorkPhone = slashed(ask_field(con, kWorkPhone, w.WorkPhone), w.WorkPhone, true);
    w.LeaseExpiration = ask_lease(con, w.LeaseExpiration);
    w.MonthlyRent = ask_rent(con, w.MonthlyRent, inactive);
    {
      const std::string due = ask_field(con, kDueDay, w.RentDueDay);
      w.RentDueDay = due.size() == 1 ? "0" + due : kept(due, w.RentDueDay);
    }
    w.Deposit = none_or_kept(ask_field(con, kDeposit, w.Deposit), w.Deposit);
    if (inactive) {
      FieldEntry ssn = kTenantSSN;
      ssn.mask_once = false;
      w.TenantSSN = kept(ask_field(con, ssn, w.TenantSSN, true), w.TenantSSN);
    } else {
      w.TenantSSN = kept_or_none(ask_field(con, kTenantSSN, w.TenantSSN), w.TenantSSN);
    }

    OwnerData& o = w.owner;
    const std::string old_owner = o.OwnerName;
    std::string copy_answer;
    const std::string owner = ask_field(con, kOwnerName, o.OwnerName);
    if (!owner.empty()) {
      o.OwnerName = owner;
      // A former tenant's owner data is the record's own: it is never carried
      // to other records.
      if (!inactive) {
        copy_answer =
            text::upper(con.question("CHANGE OWNER INFO ON ALL PROPERTIES FOR " +
                                         text::upper(text::trim_right(old_owner)) + " (Y/N)",
                                     true));
      }
    }
    o.OwnerAddress = kept(ask_field(con, kOwnerAddress, o.OwnerAddress), o.OwnerAddress);
    o.OwnerCityStZip =
        kept(ask_field(con, inactive ? kInactiveOwnerCity : kOwnerCity, o.OwnerCityStZip),
             o.OwnerCityStZip);
    o.OwnerSSN = slashed(ask_field(con, kOwnerSSN, o.OwnerSSN), o.OwnerSSN, false);
    o.OwnerPhone = slashed(ask_field(con, kOwnerPhone, o.OwnerPhone), o.OwnerPhone, false);
    o.MgmtFee = none_or_kept(ask_field(con, kMgmtFee, o.MgmtFee), o.MgmtFee);
    o.RentComm = none_or_kept(ask_field(con, kRentComm, o.RentComm), o.RentComm);
    if (copy_answer == "Y") {
      con.print_line("Changing owner info on all properties for " + text::trim_right(o.OwnerName) +
                     "...please wait");
      con.show();
      copy_owner_data(s, property, old_owner, o);
      s.files.read(Channel::Name, property);
    }
    w.Comment = ask_comment(con, w.Comment, !inactive);

    con.print_line();
    store_information(t, w);
    s.files.write(book.names, property);
    // A record renamed "EMPTY..." on the inactive files is not asked again.
    if (inactive && tenant::is_free_name(w.TenantName)) break;
    const std::string answer = text::upper(con.question("ALL ENTRIES CORRECT (Y/N)", true));
    if (answer != "N") break;
  }
  end_edit(s, book);
}

void copy_owner_data(Session& s, int property, const std::string& old_owner_name,
                     const OwnerData& owner) {
  ErrorTraps::SharedRoutine group(s.traps);
  RecordFiles::Operation owner_copy(s.files);
  const std::string old_name = text::trim_right(old_owner_name);
  Record& t = s.name();
  bool matched = false;
  for (int r = 1; r <= s.settings.max_property_number; ++r) {
    if (r == property) continue;
    s.files.read(Channel::Name, r);
    // A record that is not a set-up property belongs to no owner.
    if (!tenant::holds_property(t, r)) continue;
    if (text::trim_right(t.text(tenant::OwnerName)) != old_name) continue;
    store_owner(t, owner);
    s.files.write(Channel::Name, r);
    matched = true;
  }
  if (!matched) {
    s.con.print_line("NO MATCHES FOUND ...");
    s.con.question("PRESS `ENTER' TO CONTINUE", true);
  }
}

namespace {

// The records a clearing rewrites: the lines up to the old last record, and
// always the starting-balance line; the whole block when the old last record
// does not point into it.
long cleared_records(int property, float old_last_record) {
  if (old_last_record == 0) return 1;
  const int lines = ledger_line_count(property, old_last_record);
  return lines > 0 ? lines : kLedgerBlockSize;
}

}  // namespace

// Takes the extent from the name buffer, which must hold this property's record. The other form
// takes the old pointer from the caller, for when the buffer no longer has it.
void clear_ledger(Session& s, int property) {
  clear_ledger(s, property, s.name().number(tenant::LastLedgerRecord));
}

void clear_ledger(Session& s, int property, float old_last_record) {
  if (property < 1) return;
  const long first = first_ledger_record(property);
  const long records = cleared_records(property, old_last_record);
  RecordFiles::Operation clearing(s.files);
  Record& l = s.ledger_line();
  for (long i = 0; i < records; ++i) {
    if (i == 0) {
      set_starting_balance_line(l, 0, "00-00-00", property);
    } else {
      set_blank_line(l);
    }
    s.files.write(Channel::Ledger, first + i);
  }
  Record& t = s.name();
  t.set_number(tenant::LastLedgerRecord, static_cast<float>(first));
  t.set_number(tenant::CurrentBalance, 0);
  s.files.write(Channel::Name, property);
}

}  // namespace rentora
