#include "rentora/export.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <ostream>
#include <thread>
#include <vector>

#include "common/layouts.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/ledger_codes.h"
#include "domain/statement_dates.h"
#include "domain/tool_error.h"
#include "rentora/check.h"

namespace rentora::tool {
namespace {

using Kind = ColumnKind;

bool all_digits(std::string_view s) {
  // Callers pass the text on to stoi, which throws when there is nothing to read.
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A ledger bound typed as "YYYY-MM-DD", "MM-DD-YY" or "MM/DD/YY", as the
// stored form "MM-DD-YY"; its year must lie in the two-digit-year window.
std::string ledger_bound(const std::string& typed, const char* option, int today_year) {
  if (typed.empty()) return typed;
  std::string stored;
  if (typed.size() == 10 && typed[4] == '-' && typed[7] == '-' && all_digits(typed.substr(0, 4))) {
    stored = typed.substr(5, 2) + "-" + typed.substr(8, 2) + "-" + typed.substr(2, 2);
    const auto day = real_calendar_day(stored, today_year);
    if (day && *day / 10000 != std::stoi(typed.substr(0, 4))) {
      const YearWindow years = year_window(today_year);
      throw ToolError(ToolError::Kind::Usage,
                      std::string(option) + " " + typed + ": the year is outside " +
                          std::to_string(years.first) + "-" + std::to_string(years.last) +
                          ", the years a two-digit date can stand for");
    }
  } else {
    stored = text::replace_all(typed, '/', '-');
  }
  if (!real_calendar_day(stored, today_year)) {
    throw ToolError(ToolError::Kind::Usage,
                    std::string(option) + " " + typed + ": not a date (YYYY-MM-DD or MM-DD-YY)");
  }
  return stored;
}

// A summary bound "MM-DD" (or "MM/DD"), as the account summary asks it.
std::string month_day_bound(const std::string& typed, const char* option) {
  const std::string md = text::replace_all(typed, '/', '-');
  const bool shaped =
      md.size() == 5 && md[2] == '-' && all_digits(md.substr(0, 2)) && all_digits(md.substr(3, 2));
  // The shape is tested first, so stoi sees exactly two digits. The day may be up to 31 in any
  // month: the bounds are only compared as text, so "02-31" works as the end of February.
  if (!shaped || std::stoi(md.substr(0, 2)) < 1 || std::stoi(md.substr(0, 2)) > 12 ||
      std::stoi(md.substr(3, 2)) < 1 || std::stoi(md.substr(3, 2)) > 31) {
    throw ToolError(ToolError::Kind::Usage, std::string(option) + " " +
                                                (typed.empty() ? "(missing)" : typed) +
                                                ": the summary needs a month and day, MM-DD");
  }
  return md;
}

// real_calendar_day for the stored dates of an export, remembered: a ledger
// export meets the same few hundred dates again and again.
class DayCache {
 public:
  explicit DayCache(int today_year) : today_year_(today_year) {}
  std::optional<long> day(std::string_view date) {
    // The key holds exactly eight bytes, so a date of another length is worked out each time.
    if (date.size() != 8) return real_calendar_day(date, today_year_);
    std::uint64_t key = 0;
    // The key is the date's own bytes, so equal keys mean equal dates and a hit needs no further
    // comparison.
    std::memcpy(&key, date.data(), 8);
    // The top 12 bits of the product choose one of 4096 slots. Two dates that share a slot replace
    // each other, which costs time but never gives a wrong day.
    Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ULL) >> (64 - kBits)];
    // `filled` tells a slot never used from one whose key happens to be 0.
    if (!slot.filled || slot.key != key) {
      const auto d = real_calendar_day(date, today_year_);
      // A date that is no calendar day is remembered as well, as day 0, which no real day can
      // equal since its month and day are at least 1.
      slot = Slot{key, d.value_or(0), true};
    }
    if (slot.day == 0) return std::nullopt;
    return slot.day;
  }

 private:
  static constexpr int kBits = 12;
  struct Slot {
    std::uint64_t key = 0;
    long day = 0;  // 0: not a calendar date
    bool filled = false;
  };
  // Fixed for the life of the cache, because the same two-digit year can mean another century when
  // it changes.
  int today_year_;
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << kBits);
};

// The ISO form of a stored date and, when it is not a calendar date, its
// text in the next column.
void date_cells(TableWriter& w, std::string_view stored, DayCache& days) {
  // Both branches write two cells, so a date column must be followed by its text column in the
  // column list.
  if (const auto day = days.day(stored)) {
    w.iso_day(*day);
    w.empty();
  } else {
    w.empty();
    w.stored_text(stored);
  }
}

// An inactive record's old property number: the last three characters of
// its owner name field; the owner's own name is the first 22.
std::string old_property_text(const RecordView& t) {
  return text::trim(t.text(tenant::OwnerName).substr(22, 3));
}
std::optional<int> old_property_number(const RecordView& t) {
  const std::string s = old_property_text(t);
  // Blank or other text gives no number. At most three characters are left, so stoi cannot
  // overflow.
  if (!all_digits(s)) return std::nullopt;
  return std::stoi(s);
}

// An export goes through the tenant file in parts of this many records,
// each part's messages sent on when it is done; a large ledger export makes
// parts side by side on the machine's processors.
constexpr long kPart = 256;

// What an export says on the error stream as it goes, and how many damaged
// records it left out.
struct Notes {
  std::string text;
  int skipped = 0;
  void left_out(bool inactive, long owner, const std::string& why) {
    text += std::string("rentora export: left out ") +
            (inactive ? "inactive record R# " : "property ") + std::to_string(owner) + ": " + why +
            "\n";
    ++skipped;
  }
  void send(std::ostream& err) {
    err << text;
    text.clear();
  }
};

// Records 1 to `count` in parts, in order: part(begin, end) for records
// begin to end - 1, its notes sent after it.
template <class Part>
void in_parts(long count, Notes& notes, std::ostream& err, Part part) {
  for (long begin = 1; begin <= count; begin += kPart) {
    part(begin, std::min(count + 1, begin + kPart));
    notes.send(err);
  }
}

// The tenant and ledger files of the active or the inactive side, read in
// blocks by whoever makes a part.
struct Side {
  Side(const OfficeLocks& o, bool inactive)
      : names(o, inactive ? Channel::InactiveName : Channel::Name),
        lines(o, inactive ? Channel::InactiveLedger : Channel::Ledger) {}
  RecordWindow names;
  RecordWindow lines;
};

// Whether active tenant record r is damaged, as the checker finds it (the
// first finding noted as the reason it is left out), and the number of its
// ledger lines when it is a sound set-up property's.
struct Checked {
  bool spoiled = false;
  std::optional<int> lines;
};
Checked checked_property(long r, const RecordView& t, Side& side, Notes& notes) {
  std::optional<std::string> why;
  Checked c;
  c.lines = check_tenant_record(r, t, side.lines, [&](const Finding& f) {
    if (!why) why = finding_line(f);
  });
  c.spoiled = why.has_value();
  if (c.spoiled) notes.left_out(false, r, *why);
  return c;
}

// The inactive records the checker finds damaged, with the first finding
// of each: the inactive tenant file is checked whole before an export of
// it, since lines running into another tenant's room spoil both records.
class InactiveDamage {
 public:
  explicit InactiveDamage(const OfficeLocks& o) {
    check_inactive_records(o, [&](const Finding& f) {
      if (f.spoils == Finding::Spoils::InactiveRecord) first_.emplace(f.owner, finding_line(f));
    });
  }
  const std::string* why(long r) const {
    const auto it = first_.find(r);
    return it == first_.end() ? nullptr : &it->second;
  }

 private:
  std::map<long, std::string> first_;
};

// The records an export visits: set-up properties 1 to the capacity, or the
// inactive records that hold a tenant.
struct Visit {
  long record;
  long first_line;  // ledger records first_line to last_line
  // first_line - 1 when the record has no ledger lines, which makes loops over the range run zero
  // times.
  long last_line;
};

// visit(Visit, tenant record) for each set-up property among records begin
// to end - 1; damaged ones and those beyond the capacity are noted and left
// out.
template <class Visitor>
void visit_active(Side& side, long begin, long end, int capacity, Notes& notes, Visitor visit) {
  for (long r = begin; r < end; ++r) {
    const RecordView t = side.names.record(r);
    const Checked c = checked_property(r, t, side, notes);
    if (!c.lines) continue;
    if (tenant::is_unused_name(t.text(tenant::TenantName))) continue;
    if (r > capacity) {
      notes.text += "rentora export: left out property " + std::to_string(r) +
                    ": beyond the PropertyCapacity of " + std::to_string(capacity) +
                    ", which the programs never reach\n";
      ++notes.skipped;
      continue;
    }
    const long first = first_ledger_record(static_cast<int>(r));
    visit(Visit{r, first, first + *c.lines - 1}, t);
  }
}

// The same for the inactive records begin to end - 1.
template <class Visitor>
void visit_inactive(Side& side, long begin, long end, const InactiveDamage& damage, Notes& notes,
                    Visitor visit) {
  for (long r = begin; r < end; ++r) {
    if (const std::string* why = damage.why(r)) {
      notes.left_out(true, r, *why);
      continue;
    }
    const RecordView t = side.names.record(r);
    if (tenant::is_unused_name(t.text(tenant::TenantName))) continue;  // erased
    const auto first = static_cast<long>(t.number(tenant::CurrentBalance));
    const float last = t.number(tenant::LastLedgerRecord);
    visit(Visit{r, first, last == 0 ? first - 1 : static_cast<long>(last)}, t);
  }
}

float sum_of_lines(RecordWindow& lines, const Visit& v) {
  float sum = 0;
  for (long rec = v.first_line; rec <= v.last_line; ++rec) {
    sum += lines.record(rec).number(ledger::Amount);
  }
  return sum;
}

// Writes the cells of kTenantFieldColumns in order, up to rent_comm. The balance and comment are
// left to the callers because inactive records get them differently. The writer notices a cell of
// the wrong kind but not two texts exchanged, so a change in order must be made in both places.
void tenant_fields(TableWriter& w, const RecordView& t, DayCache& days, bool inactive) {
  w.stored_text(t.text(tenant::TenantName));
  w.stored_text(t.text(tenant::TenantAddress));
  w.stored_text(t.text(tenant::TenantCityStZip));
  w.stored_text(t.text(tenant::HomePhone));
  w.stored_text(t.text(tenant::WorkPhone));
  // Fills two columns, lease_expiration and lease_expiration_text.
  date_cells(w, t.text(tenant::LeaseExpiration), days);
  w.amount(t.number(tenant::MonthlyRent));
  w.stored_text(t.text(tenant::Deposit));
  w.stored_text(t.text(tenant::RentDueDay));
  const std::string_view owner = t.text(tenant::OwnerName);
  // The rest of an inactive record's field is the old property number, which has its own column.
  w.stored_text(inactive ? owner.substr(0, 22) : owner);
  w.stored_text(t.text(tenant::OwnerAddress));
  w.stored_text(t.text(tenant::OwnerCityStZip));
  w.stored_text(t.text(tenant::OwnerPhone));
  w.stored_text(t.text(tenant::MgmtFee));
  w.stored_text(t.text(tenant::RentComm));
}

const std::vector<Column> kTenantFieldColumns = {{"tenant_name", Kind::Text},
                                                 {"tenant_address", Kind::Text},
                                                 {"tenant_city_st_zip", Kind::Text},
                                                 {"home_phone", Kind::Text},
                                                 {"work_phone", Kind::Text},
                                                 {"lease_expiration", Kind::Text},
                                                 {"lease_expiration_text", Kind::Text},
                                                 {"monthly_rent", Kind::Amount},
                                                 {"deposit", Kind::Text},
                                                 {"rent_due_day", Kind::Text},
                                                 {"owner_name", Kind::Text},
                                                 {"owner_address", Kind::Text},
                                                 {"owner_city_st_zip", Kind::Text},
                                                 {"owner_phone", Kind::Text},
                                                 {"mgmt_fee", Kind::Text},
                                                 {"rent_comm", Kind::Text},
                                                 {"current_balance", Kind::Amount},
                                                 {"comment", Kind::Text}};

std::vector<Column> with_key(std::vector<Column> key, const std::vector<Column>& rest) {
  key.insert(key.end(), rest.begin(), rest.end());
  return key;
}

}  // namespace

const std::vector<Column>& tenant_columns() {
  static const std::vector<Column> kColumns =
      with_key({{"property", Kind::Integer}}, kTenantFieldColumns);
  return kColumns;
}

namespace {

int export_tenants(const OfficeLocks& o, const ExportRequest& q, int today_year, std::ostream& out,
                   std::ostream& err) {
  DayCache days(today_year);
  Side side(o, q.inactive);
  Notes notes;
  if (!q.inactive) {
    const int capacity = std::max(0, read_company(o).capacity);
    TableWriter w(out, q.format, tenant_columns(), q.byte_order_mark);
    in_parts(side.names.count(), notes, err, [&](long begin, long end) {
      visit_active(side, begin, end, capacity, notes, [&](const Visit& v, const RecordView& t) {
        w.integer(v.record);
        tenant_fields(w, t, days, false);
        w.amount(t.number(tenant::CurrentBalance));
        w.stored_text(t.text(tenant::Comment));
        w.end_row();
      });
    });
    w.flush();
    return notes.skipped;
  }
  std::vector<Column> columns =
      with_key({{"record", Kind::Integer}, {"old_property", Kind::Text}}, kTenantFieldColumns);
  columns.insert(columns.end() - 1,
                 {{"first_ledger_record", Kind::Integer}, {"last_ledger_record", Kind::Integer}});
  TableWriter w(out, q.format, columns, q.byte_order_mark);
  const InactiveDamage damage(o);
  in_parts(side.names.count(), notes, err, [&](long begin, long end) {
    visit_inactive(side, begin, end, damage, notes, [&](const Visit& v, const RecordView& t) {
      w.integer(v.record);
      w.text(old_property_text(t));
      tenant_fields(w, t, days, true);
      // An inactive record keeps no balance: CurrentBalance holds its first
      // ledger record. The balance is the sum of its lines.
      w.amount(sum_of_lines(side.lines, v));
      w.integer(v.first_line);
      if (v.last_line >= v.first_line) {
        w.integer(v.last_line);
      } else {
        w.empty();
      }
      w.stored_text(t.text(tenant::Comment));
      w.end_row();
    });
  });
  w.flush();
  return notes.skipped;
}

// What every part of a ledger export shares.
struct LedgerExport {
  const OfficeLocks& o;
  const ExportRequest& q;
  const std::vector<Column>& columns;
  std::array<std::string, 19> descriptions;
  int capacity;
  const InactiveDamage* damage;  // the inactive side only
  StatementDateRange range;
  int today_year;
};

// A part of a ledger export: its rows, its notes and whether a record of
// the property asked for was in it.
struct LedgerPart {
  std::string rows;
  Notes notes;
  bool matched = false;
};

// The rows of the ledger lines of records begin to end - 1.
void write_ledger_part(TableWriter& w, const LedgerExport& x, Side& side, long begin, long end,
                       LedgerPart& part) {
  DayCache days(x.today_year);
  auto rows = [&](const Visit& v, const RecordView& t) {
    const std::string old = x.q.inactive ? old_property_text(t) : "";
    if (x.q.property) {
      const std::optional<int> number =
          x.q.inactive ? old_property_number(t) : std::optional<int>(static_cast<int>(v.record));
      if (number != x.q.property) return;
    }
    part.matched = true;
    // Every line counts towards the running balance, also those the dates
    // leave out, as on the statements.
    float balance = 0;
    for (long rec = v.first_line; rec <= v.last_line; ++rec) {
      const RecordView l = side.lines.record(rec);
      const float amount = l.number(ledger::Amount);
      balance += amount;
      const std::string_view date = l.text(ledger::TransactionDate);
      if (!x.range.shows(date)) continue;
      w.integer(v.record);
      if (x.q.inactive) w.text(old);
      w.integer(rec - v.first_line + 1);
      date_cells(w, date, days);
      const std::string_view description = l.text(ledger::Description);
      w.stored_text(description);
      if (const int code = ledger_code_of(amount, description, x.descriptions)) {
        w.integer(code);
      } else {
        w.empty();
      }
      w.amount(amount);
      w.stored_text(l.text(ledger::Remark));
      w.amount(balance);
      w.end_row();
    }
  };
  if (x.q.inactive) {
    visit_inactive(side, begin, end, *x.damage, part.notes, rows);
  } else {
    visit_active(side, begin, end, x.capacity, part.notes, rows);
  }
}

LedgerPart ledger_part(const LedgerExport& x, long begin, long end) {
  Side side(x.o, x.q.inactive);
  TableWriter w(x.q.format, x.columns);
  LedgerPart part;
  write_ledger_part(w, x, side, begin, end, part);
  part.rows = w.take_rows();
  return part;
}

int export_ledgers(const OfficeLocks& o, const ExportRequest& q, int today_year, std::ostream& out,
                   std::ostream& err) {
  std::vector<Column> columns = {{"line", Kind::Integer},   {"date", Kind::Text},
                                 {"date_text", Kind::Text}, {"description", Kind::Text},
                                 {"code", Kind::Integer},   {"amount", Kind::Amount},
                                 {"remark", Kind::Text},    {"balance", Kind::Amount}};
  columns = q.inactive
                ? with_key({{"record", Kind::Integer}, {"old_property", Kind::Text}}, columns)
                : with_key({{"property", Kind::Integer}}, columns);
  const CompanySettings company = read_company(o);
  std::optional<InactiveDamage> damage;
  if (q.inactive) damage.emplace(o);
  const LedgerExport x{o,
                       q,
                       columns,
                       company.descriptions,
                       std::max(0, company.capacity),
                       damage ? &*damage : nullptr,
                       StatementDateRange(q.from, q.to, today_year),
                       today_year};
  TableWriter w(out, q.format, columns, q.byte_order_mark);
  const long count = record_count(o, q.inactive ? Channel::InactiveName : Channel::Name);
  const std::size_t workers =
      q.workers != 0 ? q.workers
                     : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  int skipped = 0;
  bool matched = false;
  if (workers == 1 || count <= kPart) {
    Side side(o, q.inactive);
    LedgerPart part;
    in_parts(count, part.notes, err,
             [&](long begin, long end) { write_ledger_part(w, x, side, begin, end, part); });
    skipped = part.notes.skipped;
    matched = part.matched;
  } else {
    // Parts made side by side, at most one per processor at a time, and
    // passed on in their order as each is done.
    std::deque<std::future<LedgerPart>> making;
    long next = 1;
    auto start_part = [&] {
      const long begin = next;
      const long end = std::min(count + 1, begin + kPart);
      making.push_back(
          std::async(std::launch::async, [&x, begin, end] { return ledger_part(x, begin, end); }));
      next = end;
    };
    while (making.size() < workers && next <= count) start_part();
    while (!making.empty()) {
      LedgerPart part = making.front().get();
      making.pop_front();
      if (next <= count) start_part();
      part.notes.send(err);
      skipped += part.notes.skipped;
      matched = matched || part.matched;
      w.pass_on(part.rows);
    }
  }
  if (q.property && !matched) {
    err << "rentora export: " << (q.inactive ? "no inactive record of old property " : "property ")
        << *q.property << (q.inactive ? "\n" : " is not a set-up property\n");
  }
  w.flush();
  return skipped;
}

// The account summary's totals: the same properties, the same date test on
// the month and day, the same classification and the same single-precision
// sums in the same order as the printed report.
int export_summary(const OfficeLocks& o, const ExportRequest& q, std::ostream& out,
                   std::ostream& err) {
  const CompanySettings company = read_company(o);
  const auto& descriptions = company.descriptions;
  TableWriter w(out, q.format,
                {{"scope", Kind::Text},
                 {"property", Kind::Integer},
                 {"tenant_name", Kind::Text},
                 {"code", Kind::Integer},
                 {"description", Kind::Text},
                 {"postings", Kind::Integer},
                 {"total", Kind::Amount}},
                q.byte_order_mark);
  std::array<float, 19> grand{};
  std::array<long, 19> grand_count{};
  auto total_row = [&](const char* scope, std::optional<long> property, std::string_view name,
                       int code, std::string_view description, long postings, float total) {
    w.text(scope);
    if (property) {
      w.integer(*property);
      w.stored_text(name);
    } else {
      w.empty();
      w.text("");
    }
    if (code > 0) {
      w.integer(code);
    } else {
      w.empty();
    }
    w.stored_text(description);
    w.integer(postings);
    w.amount(total);
    w.end_row();
  };

  Side side(o, false);
  Notes notes;
  const long last = std::min<long>(std::max(0, company.capacity), side.names.count());
  in_parts(last, notes, err, [&](long begin, long end) {
    for (long r = begin; r < end; ++r) {
      const int p = static_cast<int>(r);
      const RecordView t = side.names.record(p);
      if (checked_property(p, t, side, notes).spoiled) continue;
      if (!tenant::is_let_name(t.text(tenant::TenantName))) continue;
      const int lines = ledger_line_count(p, t.number(tenant::LastLedgerRecord));
      if (lines == 0) continue;
      std::array<float, 19> subtotal{};
      std::array<long, 19> count{};
      const long first = first_ledger_record(p);
      for (long rec = first; rec < first + lines; ++rec) {
        const RecordView l = side.lines.record(rec);
        const std::string_view date = l.text(ledger::TransactionDate);
        const std::string_view month_day = date.substr(0, 5);
        if (text::less(month_day, q.from) || text::less(q.to, month_day)) continue;
        const float amount = l.number(ledger::Amount);
        const auto k = static_cast<std::size_t>(
            ledger_code_of(amount, l.text(ledger::Description), descriptions));
        if (k == 0) continue;
        subtotal[k] += amount;
        grand[k] += amount;
        ++count[k];
        ++grand_count[k];
      }
      const std::string_view name = t.text(tenant::TenantName);
      for (int side_of = 0; side_of < 2; ++side_of) {
        float side_total = 0;
        long side_count = 0;
        for (int k = side_of == 0 ? 1 : 10; k <= (side_of == 0 ? 9 : 18); ++k) {
          const auto at = static_cast<std::size_t>(k);
          if (count[at] == 0) continue;
          total_row("property", p, name, k, descriptions[at], count[at], subtotal[at]);
          side_total += subtotal[at];
          side_count += count[at];
        }
        total_row("property", p, name, 0, side_of == 0 ? "TOTAL INCOME" : "TOTAL EXPENSES",
                  side_count, side_total);
      }
    }
  });
  float income = 0;
  float expenses = 0;
  long income_count = 0;
  long expense_count = 0;
  for (int k = 1; k <= 18; ++k) {
    const auto at = static_cast<std::size_t>(k);
    total_row("office", std::nullopt, "", k, descriptions[at], grand_count[at], grand[at]);
    (k <= 9 ? income : expenses) += grand[at];
    (k <= 9 ? income_count : expense_count) += grand_count[at];
    if (k == 9)
      total_row("office", std::nullopt, "", 0, "TOTAL INCOME LISTED", income_count, income);
  }
  total_row("office", std::nullopt, "", 0, "TOTAL EXPENSES LISTED", expense_count, expenses);
  total_row("office", std::nullopt, "", 0, "DIFFERENCE", income_count + expense_count,
            income + expenses);
  w.flush();
  return notes.skipped;
}

}  // namespace

ExportRequest checked_request(ExportRequest r, int today_year) {
  if (r.byte_order_mark && r.format != OutputFormat::Csv) {
    throw ToolError(ToolError::Kind::Usage,
                    "--bom is for CSV; JSON Lines never begin with a byte-order mark");
  }
  if (r.kind == ExportKind::Summary) {
    if (r.inactive) {
      throw ToolError(ToolError::Kind::Usage, "the summary is of the active files only");
    }
    r.from = month_day_bound(r.from, "--from");
    r.to = month_day_bound(r.to, "--to");
    if (text::less(r.to, r.from)) {
      throw ToolError(ToolError::Kind::Usage, "--to " + r.to + " is before --from " + r.from);
    }
    return r;
  }
  if (r.kind == ExportKind::Tenants && (!r.from.empty() || !r.to.empty() || r.property)) {
    throw ToolError(ToolError::Kind::Usage,
                    "--from, --to and --property choose ledger lines; tenants takes none of them");
  }
  r.from = ledger_bound(r.from, "--from", today_year);
  r.to = ledger_bound(r.to, "--to", today_year);
  if (!r.from.empty() && !r.to.empty() && compare_dates(r.to, r.from, today_year) < 0) {
    throw ToolError(ToolError::Kind::Usage, "--to is before --from");
  }
  return r;
}

int write_export(const OfficeLocks& office, const ExportRequest& request, int today_year,
                 std::ostream& out, std::ostream& err) {
  switch (request.kind) {
    case ExportKind::Tenants:
      return export_tenants(office, request, today_year, out, err);
    case ExportKind::Ledgers:
      return export_ledgers(office, request, today_year, out, err);
    case ExportKind::Summary:
      return export_summary(office, request, out, err);
  }
  return 0;
}

}  // namespace rentora::tool
