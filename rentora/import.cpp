/*
 * Reads a CSV of tenants and turns its rows into office records, in two phases. run_import passes
 * the header and then the rows to Import, which converts the cells to stored forms, judges each
 * row against the record on file and keeps the result as a Change; up to here the office is only
 * read. Errors collects what is wrong, and a single error stops the run with status 1. Otherwise
 * the kept changes are written inside one Operation, unless it is a dry run, and then reported.
 * Rows may be judged only after the header was accepted, because cells find their columns by
 * position.
 */
#include "rentora/import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "common/cp437.h"
#include "common/layouts.h"
#include "common/record_files.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/new_property.h"
#include "domain/starting_balance.h"
#include "domain/statement_dates.h"
#include "domain/tool_error.h"
#include "rentora/csv.h"
#include "rentora/csv_reader.h"
#include "rentora/export.h"
#include "rentora/office_stores.h"

namespace rentora::tool {
namespace {

using Kind = ToolError::Kind;

// What a column of the tenants export sets.
enum class Target {
  Property,   // the key: which record
  Text,       // a text field, by its entry rule
  Lease,      // LeaseExpiration written as a calendar date
  LeaseText,  // LeaseExpiration as stored, where it is no calendar date
  Rent,       // MonthlyRent
  Balance,    // the balance the tenant brings along
};

// One importable column: the header name matched, the kind of value, and the record field it lands
// in. Two columns may share a field, as lease_expiration and lease_expiration_text do.
struct ImportColumn {
  std::string_view name;
  Target target;
  Field field;
  EntryRule rule;
};

// Every column of the tenants export and what it sets; the fields and rules
// are those of new property setup.
constexpr ImportColumn kColumns[] = {
    {"property", Target::Property, tenant::PropertyNumber, EntryRule::Text},
    {"tenant_name", Target::Text, tenant::TenantName, EntryRule::Text},
    {"tenant_address", Target::Text, tenant::TenantAddress, EntryRule::Text},
    {"tenant_city_st_zip", Target::Text, tenant::TenantCityStZip, EntryRule::Text},
    {"home_phone", Target::Text, tenant::HomePhone, EntryRule::Dashes},
    {"work_phone", Target::Text, tenant::WorkPhone, EntryRule::Dashes},
    {"lease_expiration", Target::Lease, tenant::LeaseExpiration, EntryRule::Lease},
    {"lease_expiration_text", Target::LeaseText, tenant::LeaseExpiration, EntryRule::Text},
    {"monthly_rent", Target::Rent, tenant::MonthlyRent, EntryRule::Rent},
    {"deposit", Target::Text, tenant::Deposit, EntryRule::Text},
    {"rent_due_day", Target::Text, tenant::RentDueDay, EntryRule::DueDay},
    {"owner_name", Target::Text, tenant::OwnerName, EntryRule::Text},
    {"owner_address", Target::Text, tenant::OwnerAddress, EntryRule::Text},
    {"owner_city_st_zip", Target::Text, tenant::OwnerCityStZip, EntryRule::Text},
    {"owner_phone", Target::Text, tenant::OwnerPhone, EntryRule::Dashes},
    {"mgmt_fee", Target::Text, tenant::MgmtFee, EntryRule::Text},
    {"rent_comm", Target::Text, tenant::RentComm, EntryRule::Text},
    {"current_balance", Target::Balance, tenant::CurrentBalance, EntryRule::Text},
    {"comment", Target::Text, tenant::Comment, EntryRule::Text},
};

// Matches the exact spelling, case included. The result points into kColumns, so two pointers are
// equal exactly when they mean the same column; the header's duplicate check relies on that.
const ImportColumn* column_named(std::string_view name) {
  for (const ImportColumn& c : kColumns) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// The errors of the file, each with its place; at most kShown are told.
class Errors {
 public:
  // The limit is on printing, not on counting: count() goes on past it, so with 130 errors 100 are
  // printed and the summary can tell of 30 more.
  static constexpr int kShown = 100;
  Errors(std::ostream& err, std::string path) : err_(err), path_(std::move(path)) {}
  // `column` counts from 1; 0 means the error belongs to the whole line, and then no column or
  // name is printed.
  void add(long line, std::size_t column, std::string_view name, const std::string& what) {
    if (++count_ > kShown) return;
    err_ << "rentora import: " << path_ << ":" << line;
    if (column > 0) err_ << ": column " << column << " (" << name << ")";
    err_ << ": " << what << "\n";
  }
  int count() const { return count_; }

 private:
  std::ostream& err_;
  std::string path_;
  int count_ = 0;
};

// The UTF-8 text of a field in the PC character set of the data files, or
// nothing with the reason in `why`.
std::optional<std::string> pc_text(std::string_view utf8, std::string& why) {
  // Decodes one character at a time and stops at the first that cannot be stored, so `why` tells
  // of one problem and no partly converted text gets out.
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t n = 1;
    char32_t u = b;
    if (b >= 0x80) {
      // The length follows from the lead byte's high bits; 0 marks a byte that cannot start a
      // character, such as a stray continuation byte.
      n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
      bool whole = n > 0 && i + n <= utf8.size();
      // Keeps the lead byte's payload bits, to which each following byte adds six. For C3 A9: C3 &
      // 1F is 3, shifted by six it is C0, and with 29 added it becomes U+00E9.
      u = whole ? static_cast<char32_t>(b & (0x7F >> n)) : 0;
      for (std::size_t k = 1; whole && k < n; ++k) {
        const auto c = static_cast<unsigned char>(utf8[i + k]);
        whole = (c & 0xC0) == 0x80;
        u = (u << 6) | (c & 0x3F);
      }
      // The least code point that needs a sequence of n bytes, indexed by n. It turns down
      // overlong forms: C0 AF decodes to 2F, which is below 80 and belongs in one byte.
      static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      if (!whole || u < kLeast[n] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        why = "not UTF-8 text (a spreadsheet saves it as \"CSV UTF-8\")";
        return std::nullopt;
      }
    }
    // Tested on the decoded character before the code page lookup, so a control character gets
    // this reason whatever the lookup would make of it.
    if (u < 0x20 || u == 0x7F) {
      why = "a tab, line break or other control character, which no field can hold";
      return std::nullopt;
    }
    const auto c = cp437::from_unicode(u);
    if (!c) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
      why = "\"" + std::string(utf8.substr(i, n)) + "\" (" + code +
            ") is not a character of code page 437, the character set of the data files";
      return std::nullopt;
    }
    out.push_back(static_cast<char>(*c));
    i += n;
  }
  return out;
}

// False for an empty string, so callers that go on to std::stoi have at least one digit; they
// limit the length themselves.
bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A lease date written as the export writes it (YYYY-MM-DD, its year within
// the window of the two-digit years) or as typed (MM-DD-YY, MM/DD/YY), in
// its stored form; nothing when it is no calendar date.
std::optional<std::string> lease_date(std::string_view written, int today_year) {
  std::string stored;
  // The length and both dashes are checked before substr and stoi, so the fixed positions exist
  // and the year is four digits. All other spellings go to the short form below.
  if (written.size() == 10 && written[4] == '-' && written[7] == '-' &&
      all_digits(written.substr(0, 4))) {
    stored = std::string(written.substr(5, 2)) + "-" + std::string(written.substr(8, 2)) + "-" +
             std::string(written.substr(2, 2));
    // The stored form drops the century: 2031-05-09 becomes 05-09-31, and real_calendar_day gives
    // it a full year again from `today_year`.
    const auto day = real_calendar_day(stored, today_year);
    // The year found has to be the year written. Otherwise 1931-05-09 and 2031-05-09 would both be
    // stored as 05-09-31 and one of them would silently change its century.
    if (!day || *day / 10000 != std::stoi(std::string(written.substr(0, 4)))) return std::nullopt;
    return stored;
  }
  stored = text::replace_all(written, '/', '-');
  if (!real_calendar_day(stored, today_year)) return std::nullopt;
  return stored;
}


// One property of the file, judged: its record as it is to be written, and
// the starting-balance line it gets.
struct Change {
  int property = 0;
  bool new_property = false;
  bool changed = false;  // a set-up property whose fields change
  Record record{tenant::kLength};
  std::optional<Record> starting_line;  // to record first_ledger_record(property)
  std::string told;                     // the line printed for it
};

// Judges the file against the office without writing to it. header() has to return true before the
// first row(), and changes() is to be acted on only when no error was counted. The record files,
// the request and the errors are held by reference and have to outlive it.
class Import {
 public:
  Import(RecordFiles& files, int capacity, const ImportRequest& q, const Date& today, Errors& e)
      : files_(files),
        capacity_(capacity),
        q_(q),
        today_year_(today.year),
        today_(date_text(today)),
        errors_(e),
        seen_(static_cast<std::size_t>(capacity) + 1, 0) {}

  // The header row; false when the rows cannot be read by it.
  bool header(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const ImportColumn* c = column_named(names[i]);
      // An unknown name does not end the loop, so one run tells of every bad column in the header.
      if (!c) {
        errors_.add(1, i + 1, names[i],
                    "not a column of rentora export tenants (the inactive tenants cannot be "
                    "imported)");
      } else if (std::find(columns_.begin(), columns_.end(), c) != columns_.end()) {
        errors_.add(1, i + 1, names[i], "the column is named twice");
      }
      // Pushed even when null, to keep positions in step with the cells. A null always comes with
      // an error, so header() returns false and row() never meets it.
      columns_.push_back(c);
    }
    if (!named("property"))
      errors_.add(1, 0, "", "no property column: it says which property a row is");
    // Without --update every accepted row sets up a new property, so the name column is required
    // there.
    if (!q_.update && !named("tenant_name")) {
      errors_.add(1, 0, "", "no tenant_name column: a new property needs its tenant's name");
    }
    // The count covers the whole run, and this works as the header's verdict because nothing is
    // reported before it.
    return errors_.count() == 0;
  }

  // A row of the file, from line `line`.
  void row(const std::vector<std::string>& cells, long line) {
    // Comes before the field count check, so a blank line or a row of bare commas is passed over
    // whatever its length.
    if (std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); })) {
      return;  // an empty row
    }
    if (cells.size() != columns_.size()) {
      errors_.add(line, 0, "",
                  std::to_string(cells.size()) + " fields, but the header names " +
                      std::to_string(columns_.size()));
      return;
    }
    // Remembered so that all cells of the row are checked and all their errors told before the row
    // is dropped. The count rises even for errors not printed, so the comparison holds beyond the
    // limit.
    const int before = errors_.count();
    Values v;
    for (std::size_t i = 0; i < cells.size(); ++i) cell(*columns_[i], cells[i], line, i + 1, v);
    if (errors_.count() != before || v.property == 0) return;
    std::optional<Change> c = judge(v, line);
    if (c) changes_.push_back(std::move(*c));
  }

  const std::vector<Change>& changes() const { return changes_; }

 private:
  // The values of one row, in their stored forms.
  struct Values {
    // 0 until the property cell is accepted; real numbers start at 1.
    int property = 0;
    // One entry for each text column of the header, in header order. An empty cell has its entry
    // too, and so clears the field.
    std::vector<std::pair<const ImportColumn*, std::string>> texts;
    std::optional<std::string> lease_date;  // named and not empty
    std::optional<std::string> lease_text;
    // Empty only when the header lacks the column: an empty cell counts as 0. The same holds for
    // the balance.
    std::optional<float> rent;
    std::optional<float> balance;
    // Where tenant_name stands in the row, from 1, kept so that judge() can point at it after the
    // cells are done.
    std::size_t name_column = 0;
  };

  // Asks about the header, not about a row's cell. Nulls are skipped because header() calls this
  // after unknown columns were pushed.
  bool named(std::string_view name) const {
    return std::any_of(columns_.begin(), columns_.end(),
                       [&](const ImportColumn* c) { return c && c->name == name; });
  }

  // Converts one cell and puts it into `v`, or reports one error and leaves its value unset.
  // Nothing here looks at the record on file; that is left to judge().
  void cell(const ImportColumn& c, const std::string& written, long line, std::size_t column,
            Values& v) {
    auto error = [&](const std::string& what) { errors_.add(line, column, c.name, what); };
    switch (c.target) {
      case Target::Property: {
        // The order matters: digits and at most five of them are established first, so std::stoi
        // can neither throw nor overflow before the range is compared.
        if (!all_digits(written) || written.size() > 5 || std::stoi(written) < 1 ||
            std::stoi(written) > capacity_) {
          error("\"" + written + "\" is not a property number from 1 to " +
                std::to_string(capacity_) + ", the office's capacity");
          return;
        }
        const int p = std::stoi(written);
        // A property may appear once in the file. Two rows would both be judged against the record
        // on disk, and the later write would undo the earlier one.
        if (seen_[static_cast<std::size_t>(p)] != 0) {
          error("property " + written + " is on line " +
                std::to_string(seen_[static_cast<std::size_t>(p)]) + " already");
          return;
        }
        // Marked at once, even if another cell of the row fails, so a second row for the property
        // is still reported as a duplicate.
        seen_[static_cast<std::size_t>(p)] = line;
        v.property = p;
        return;
      }
      case Target::Rent:
      case Target::Balance: {
        const auto amount = written.empty() ? std::optional<float>(0) : amount_value(written);
        if (!amount) {
          error("\"" + written +
                "\" is not an amount (such as 650 or -85.50: no $, no thousands "
                "commas, at most two decimals)");
          return;
        }
        (c.target == Target::Rent ? v.rent : v.balance) = *amount;
        return;
      }
      case Target::Lease:
        // Left unset without an error; judge() decides from the header whether that blanks the
        // field.
        if (written.empty()) return;
        if (const auto stored = lease_date(written, today_year_)) {
          v.lease_date = *stored;
        } else {
          error("\"" + written + "\" is not a date (YYYY-MM-DD or MM-DD-YY)");
        }
        return;
      case Target::Text:
      case Target::LeaseText:
        break;
    }
    std::string why;
    auto stored = pc_text(without_formula_guard(written), why);
    if (!stored) {
      error(why);
      return;
    }
    // Measured after conversion, because the width counts stored characters: an é is two bytes in
    // UTF-8 but one in the data files.
    if (stored->size() > c.field.width) {
      error(std::to_string(stored->size()) + " characters, but the field holds " +
            std::to_string(c.field.width) + " and nothing is cut");
      return;
    }
    // Stored as it stands, without an entry rule. An empty cell stays unset, so it does not clash
    // with a date in the other lease column.
    if (c.target == Target::LeaseText) {
      if (!stored->empty()) v.lease_text = *stored;
      return;
    }
    // The text is handed over by its column's rule, such as Dashes for phones. The number is
    // dropped because amounts have taken the branch above.
    float unused = 0;
    accept_answer(c.rule, c.field.width, *stored, unused);
    if (c.field.offset == tenant::TenantName.offset) v.name_column = column;
    v.texts.emplace_back(&c, std::move(*stored));
  }

  // Null means the header does not name the column; an empty cell gives a pointer to an empty
  // string. judge() depends on the difference.
  const std::string* text_of(const Values& v, std::string_view name) const {
    for (const auto& [c, s] : v.texts) {
      if (c->name == name) return &s;
    }
    return nullptr;
  }

  // Compares a row with the property's present record and builds the record to write. It returns
  // nothing after reporting an error, and the order of its steps counts: refusals first, then
  // defaults, then the row's values, then the balance.
  std::optional<Change> judge(const Values& v, long line) {
    auto error = [&](std::size_t column, std::string_view name, const std::string& what) {
      errors_.add(line, column, name, what);
      return std::nullopt;
    };
    if (v.lease_date && v.lease_text) {
      return error(0, "", "a lease_expiration and a lease_expiration_text: give one of them");
    }
    Change c;
    c.property = v.property;
    files_.read(Channel::Name, v.property);
    Record& t = c.record;
    // A copy, so edits stay out of the shared channel buffer, which the next row's read fills
    // again.
    t = files_.buffer(Channel::Name);
    // Kept as it was on file, to find out which fields an update really changes.
    const Record before = t;
    const std::string old_name = text::trim_right(t.view(tenant::TenantName));
    // A record counts as set up when it holds its own number and a name in use. A VACANT property
    // is therefore set up, while a free record can be taken without --update.
    const bool set_up = tenant::holds_property(t, v.property) &&
                        !tenant::is_unused_name(t.view(tenant::TenantName));
    const std::string* name = text_of(v, "tenant_name");
    if (set_up && !q_.update) {
      return error(0, "",
                   "property " + std::to_string(v.property) + " is set up already (" +
                       cp437::to_utf8(old_name) +
                       "); --update replaces the fields of a set-up property");
    }
    if (name && tenant::is_unused_name(*name)) {
      return error(v.name_column, "tenant_name",
                   name->empty() ? "a property needs a tenant name (VACANT for one without a "
                                   "tenant)"
                                 : "EMPTY marks a free record: leave the property out instead "
                                   "(a property is erased on the ledger screen)");
    }
    // Only the step from a tenant to VACANT is refused; a property that is vacant already may be
    // given VACANT again.
    if (set_up && name && tenant::is_vacant_name(*name) && !tenant::is_vacant_name(old_name)) {
      return error(v.name_column, "tenant_name",
                   "a tenant moves out on the ledger screen, which keeps the ledger in the "
                   "inactive files");
    }
    c.new_property = !set_up;
    if (c.new_property) {
      start_new_property(t, v.property);
      // Every field of the setup, as its empty answer leaves it unless named.
      for (const ImportColumn& col : kColumns) {
        if (col.target == Target::Text) t.set_text(col.field, "");
      }
      // These four are set one by one because the loop covers Text columns only: the SSNs have no
      // column, and lease and rent have targets of their own.
      t.set_text(tenant::TenantSSN, "");
      t.set_text(tenant::OwnerSSN, "");
      t.set_text(tenant::LeaseExpiration, "");
      t.set_number(tenant::MonthlyRent, 0);
    }
    // After the defaults, so the row's values win. For a set-up property, text fields without a
    // column keep what they hold.
    for (const auto& [col, s] : v.texts) t.set_text(col->field, s);
    // Decided by the header: with a lease column named, a row that leaves it empty clears the
    // date; with neither named, the stored date stays.
    const bool lease_named = named("lease_expiration") || named("lease_expiration_text");
    if (lease_named) {
      // Neither is the export's form of a field left blank; the reports take
      // a blank lease date as none, as they take the "0" of an empty answer.
      t.set_text(tenant::LeaseExpiration, v.lease_date   ? *v.lease_date
                                          : v.lease_text ? *v.lease_text
                                                         : "");
    }
    if (v.rent) t.set_number(tenant::MonthlyRent, *v.rent);

    std::string note;
    // Read before a starting line may replace it below, since the balance and the emptiness test
    // both need the ledger as it stands on file.
    const float last = t.number(tenant::LastLedgerRecord);
    // A new property's balance is its ledger's, stored as the ledger screen
    // stores it.
    if (c.new_property)
      t.set_number(tenant::CurrentBalance, ledger_balance(files_, v.property, last));
    // Tested in whole cents, so an empty cell or 0.00 creates no ledger line.
    if (c.new_property && v.balance && whole_cents(*v.balance) != 0) {
      if (empty_ledger(v.property, last)) {
        Record starting(ledger::kLength);
        set_starting_balance_line(starting, *v.balance, today_, v.property);
        c.starting_line = starting;
        // The pointer, the balance and the starting line belong together: run_import writes the
        // line to this very record number, in the same operation.
        t.set_number(tenant::LastLedgerRecord, static_cast<float>(first_ledger_record(v.property)));
        t.set_number(tenant::CurrentBalance, *v.balance);
      } else {
        note = "; current_balance " + amount_text(*v.balance) +
               " ignored: the ledger left in its record has lines already";
      }
    } else if (!c.new_property && v.balance) {
      // A balance in the file never moves a set-up property's ledger. It is compared in cents, so
      // float noise raises no note, and a real difference is told without being an error.
      const float balance = ledger_balance(files_, v.property, last);
      if (whole_cents(*v.balance) != whole_cents(balance)) {
        note = "; current_balance " + amount_text(*v.balance) +
               " ignored: a set-up property's balance is its ledger's (" + amount_text(balance) +
               ")";
      }
    }
    const std::string shown = cp437::to_utf8(text::trim_right(t.view(tenant::TenantName)));
    const std::string p = "property " + std::to_string(v.property) + ": ";
    if (c.new_property) {
      c.told = p + (q_.dry_run ? "would be set up, " : "set up, ") + shown;
      if (c.starting_line) {
        c.told += ", STARTING BALANCE " + amount_text(*v.balance) + " dated " + today_;
      }
    } else {
      std::string changed;
      // Names the changed columns by comparing stored fields, so a value that is given again
      // counts as unchanged.
      for (const ImportColumn* col : columns_) {
        if (!col || col->target == Target::Property || col->target == Target::Balance) continue;
        // Both lease columns write the same field; without this a changed lease would be listed
        // twice.
        if (col->target == Target::LeaseText && named("lease_expiration")) continue;
        if (before.view(col->field) == t.view(col->field)) continue;
        changed += (changed.empty() ? "" : ", ") + std::string(col->name);
      }
      // Stays false for new properties, so no Change is counted both as set up and as updated.
      c.changed = !changed.empty();
      c.told = p + shown +
               (changed.empty() ? " unchanged"
                                : (q_.dry_run ? " would be updated: " : " updated: ") + changed);
    }
    c.told += note;
    return c;
  }

  // A ledger a balance may start: no lines, or only the starting-balance
  // line of a cleared block, carrying nothing.
  bool empty_ledger(int property, float last) {
    // No lines is empty, two or more are not, and a single line has to be read to see whether it
    // carries anything.
    const LedgerRoom room = active_ledger_room(property, last);
    if (room.lines() == 0) return true;
    if (room.lines() > 1) return false;
    files_.read(Channel::Ledger, room.first);
    return is_empty_starting_balance(files_.buffer(Channel::Ledger));
  }

  RecordFiles& files_;
  int capacity_;
  const ImportRequest& q_;
  int today_year_;
  std::string today_;
  Errors& errors_;
  std::vector<const ImportColumn*> columns_;  // of the header, null where unknown
  // One slot more than the capacity, so a property number is its own index and slot 0 is unused.
  std::vector<long> seen_;                    // property -> the line it is on, 0 none yet
  std::vector<Change> changes_;
};

// Opens the CSV without a lock and never returns null: each way to fail raises CannotRead with the
// path as the messages show it.
std::unique_ptr<DataFile> open_csv(FileSystem& folder, const std::string& name,
                                   const std::string& path) {
  std::unique_ptr<DataFile> in;
  const int code = folder.open_existing(name, FileLock::None, in);
  if (code == error::kPathFileAccess)
    throw ToolError(Kind::CannotRead, path + ": not a plain file");
  if (code != 0) throw ToolError::of_file(Kind::CannotRead, path, code);
  // A missing file comes back as code 0 with no file, so it needs a test of its own.
  if (!in) throw ToolError(Kind::CannotRead, path + ": no such file");
  return in;
}

}  // namespace

int run_import(FileSystem& office_files, FileSystem& csv_folder, const std::string& csv_name,
               const std::string& csv_path, const ImportRequest& q, const Date& today,
               std::ostream& out, std::ostream& err) {
  // Opened before the office, so an unreadable CSV ends the run first. The reader uses this file,
  // so it has to stay open until the rows are read.
  const std::unique_ptr<DataFile> csv = open_csv(csv_folder, csv_name, csv_path);
  OfficeStores office(office_files, "import", err);
  RecordFiles& files = office.records();
  Errors errors(err, csv_path);
  Import import(files, office.capacity(), q, today, errors);

  CsvReader reader(*csv, csv_path);
  std::vector<std::string> fields;
  long line = 0;
  // next() returns false both at the end and on a failure, and reader.error() tells them apart.
  // Only a file without any row is called empty here.
  if (!reader.next(fields, line)) {
    if (reader.error().empty()) {
      errors.add(1, 0, "", "the file is empty: no header row of rentora export tenants");
    }
  } else if (import.header(fields)) {
    while (reader.next(fields, line)) import.row(fields, line);
  }
  // Broken CSV ends the row loop early. Counting it as an error keeps the rows judged before it
  // from being written.
  if (!reader.error().empty()) errors.add(reader.error_line(), 0, "", reader.error());

  if (errors.count() > 0) {
    if (errors.count() > Errors::kShown) {
      err << "rentora import: " << csv_path << ": " << errors.count() - Errors::kShown
          << " more errors not shown\n";
    }
    err << "rentora import: " << csv_path << ": " << errors.count() << " error"
        << (errors.count() == 1 ? "" : "s") << "; nothing was written\n";
    return 1;
  }

  const std::vector<Change>& changes = import.changes();
  // A dry run has done all the judging by now and skips just the writes; a file without data rows
  // starts no operation.
  if (!q.dry_run && !changes.empty()) {
    // One operation: every property of the file, or none of them.
    RecordFiles::Operation setting_up(files);
    // Every kept change is written, also one whose fields turned out unchanged.
    for (const Change& c : changes) {
      // The ledger line goes first, then the tenant record whose LastLedgerRecord points to it.
      if (c.starting_line) {
        files.buffer(Channel::Ledger) = *c.starting_line;
        files.write(Channel::Ledger, first_ledger_record(c.property));
      }
      files.buffer(Channel::Name) = c.record;
      files.write(Channel::Name, c.property);
    }
  }
  // The operation's scope has ended by here. The report follows the writes, so a failure that
  // throws leaves no line on `out` claiming a property was set up.
  files.close_all();

  std::size_t set_up = 0;
  std::size_t updated = 0;
  for (const Change& c : changes) {
    out << c.told << "\n";
    // The two counts never overlap, so the rest is unchanged: of 5 changes with 2 set up and 1
    // updated, 2 are.
    set_up += c.new_property ? 1 : 0;
    updated += c.changed ? 1 : 0;
  }
  const char* would = q.dry_run ? " would be" : "";
  err << "rentora import: " << csv_path << ": " << set_up << " propert"
      << (set_up == 1 ? "y" : "ies") << would << " set up, " << updated << would << " updated, "
      << changes.size() - set_up - updated << " unchanged in " << office.dir()
      << (q.dry_run ? " (a dry run: nothing was written)\n" : "\n");
  return 0;
}

}  // namespace rentora::tool
