#include "rentora/export.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <map>
#include <ostream>
#include <set>
#include <span>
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
      throw ToolError(ToolError::Kind::Usage,
                      std::string(option) + " " + typed + ": the year is outside " +
                          std::to_string(today_year - 80) + "-" + std::to_string(today_year + 19) +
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
  if (!shaped || std::stoi(md.substr(0, 2)) < 1 || std::stoi(md.substr(0, 2)) > 12 ||
      std::stoi(md.substr(3, 2)) < 1 || std::stoi(md.substr(3, 2)) > 31) {
    throw ToolError(ToolError::Kind::Usage, std::string(option) + " " +
                                                (typed.empty() ? "(missing)" : typed) +
                                                ": the summary needs a month and day, MM-DD");
  }
  return md;
}

// Which records the checker found damaged, with the first finding of each.
class Damage {
 public:
  explicit Damage(const OfficeFiles& office) {
    for (const Finding& f : check_office(office)) {
      if (f.spoils == Finding::Spoils::Property) property_.emplace(f.owner, finding_line(f));
      if (f.spoils == Finding::Spoils::InactiveRecord) inactive_.emplace(f.owner, finding_line(f));
    }
  }
  // True (and named on `err`, once) when the record is damaged.
  bool spoiled(bool inactive, long owner, std::ostream& err) {
    auto& which = inactive ? inactive_ : property_;
    const auto it = which.find(owner);
    if (it == which.end()) return false;
    if (reported_.insert({inactive, owner}).second) {
      err << "rentora export: left out " << (inactive ? "inactive record R# " : "property ")
          << owner << ": " << it->second << "\n";
      ++skipped;
    }
    return true;
  }
  int skipped = 0;

 private:
  std::map<long, std::string> property_;
  std::map<long, std::string> inactive_;
  std::set<std::pair<bool, long>> reported_;
};

// real_calendar_day for the stored dates of an export, remembered: a ledger
// export meets the same few hundred dates again and again.
class DayCache {
 public:
  explicit DayCache(int today_year) : today_year_(today_year) {}
  std::optional<long> day(std::string_view date) {
    if (date.size() != 8) return real_calendar_day(date, today_year_);
    std::uint64_t key = 0;
    std::memcpy(&key, date.data(), 8);
    Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ULL) >> (64 - kBits)];
    if (!slot.filled || slot.key != key) {
      const auto d = real_calendar_day(date, today_year_);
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
  int today_year_;
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << kBits);
};

// The ISO form of a stored date and, when it is not a calendar date, its
// text in the next column.
void date_cells(TableWriter& w, std::string_view stored, DayCache& days) {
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
  if (!all_digits(s)) return std::nullopt;
  return std::stoi(s);
}

// The records an export visits: set-up properties 1 to the capacity, or the
// inactive records that hold a tenant.
struct Visit {
  long record;
  long first_line;  // ledger records first_line to last_line
  long last_line;
};

std::vector<Visit> active_visits(const OfficeFiles& o, Damage& damage, std::ostream& err) {
  std::vector<Visit> v;
  const long count = o.count(Channel::Name);
  const long capacity = std::max(0, o.capacity());
  for (long r = 1; r <= count; ++r) {
    const RecordView t = o.record(Channel::Name, r);
    if (damage.spoiled(false, r, err)) continue;
    if (t.integer(tenant::PropertyNumber) != r) continue;
    if (tenant::is_unused_name(t.text(tenant::TenantName))) continue;
    if (r > capacity) {
      err << "rentora export: left out property " << r << ": beyond the PropertyCapacity of "
          << capacity << ", which the programs never reach\n";
      ++damage.skipped;
      continue;
    }
    const int p = static_cast<int>(r);
    const int lines = ledger_line_count(p, t.number(tenant::LastLedgerRecord));
    v.push_back(Visit{r, first_ledger_record(p), first_ledger_record(p) + lines - 1});
  }
  return v;
}

std::vector<Visit> inactive_visits(const OfficeFiles& o, Damage& damage, std::ostream& err) {
  std::vector<Visit> v;
  const long count = o.count(Channel::InactiveName);
  for (long r = 1; r <= count; ++r) {
    if (damage.spoiled(true, r, err)) continue;
    const RecordView t = o.record(Channel::InactiveName, r);
    if (tenant::is_unused_name(t.text(tenant::TenantName))) continue;  // erased
    const auto first = static_cast<long>(t.number(tenant::CurrentBalance));
    const float last = t.number(tenant::LastLedgerRecord);
    v.push_back(Visit{r, first, last == 0 ? first - 1 : static_cast<long>(last)});
  }
  return v;
}

float sum_of_lines(const OfficeFiles& o, Channel c, const Visit& v) {
  float sum = 0;
  for (long rec = v.first_line; rec <= v.last_line; ++rec) {
    sum += o.record(c, rec).number(ledger::Amount);
  }
  return sum;
}

void tenant_fields(TableWriter& w, const RecordView& t, DayCache& days, bool inactive) {
  w.stored_text(t.text(tenant::TenantName));
  w.stored_text(t.text(tenant::TenantAddress));
  w.stored_text(t.text(tenant::TenantCityStZip));
  w.stored_text(t.text(tenant::HomePhone));
  w.stored_text(t.text(tenant::WorkPhone));
  date_cells(w, t.text(tenant::LeaseExpiration), days);
  w.amount(t.number(tenant::MonthlyRent));
  w.stored_text(t.text(tenant::Deposit));
  w.stored_text(t.text(tenant::RentDueDay));
  const std::string_view owner = t.text(tenant::OwnerName);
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

int export_tenants(const OfficeFiles& o, const ExportRequest& q, int today_year, std::ostream& out,
                   std::ostream& err) {
  Damage damage(o);
  DayCache days(today_year);
  if (!q.inactive) {
    TableWriter w(out, q.format, with_key({{"property", Kind::Integer}}, kTenantFieldColumns));
    for (const Visit& v : active_visits(o, damage, err)) {
      const RecordView t = o.record(Channel::Name, v.record);
      w.integer(v.record);
      tenant_fields(w, t, days, false);
      w.amount(t.number(tenant::CurrentBalance));
      w.stored_text(t.text(tenant::Comment));
      w.end_row();
    }
    w.flush();
    return damage.skipped;
  }
  std::vector<Column> columns =
      with_key({{"record", Kind::Integer}, {"old_property", Kind::Text}}, kTenantFieldColumns);
  columns.insert(columns.end() - 1,
                 {{"first_ledger_record", Kind::Integer}, {"last_ledger_record", Kind::Integer}});
  TableWriter w(out, q.format, columns);
  for (const Visit& v : inactive_visits(o, damage, err)) {
    const RecordView t = o.record(Channel::InactiveName, v.record);
    w.integer(v.record);
    w.text(old_property_text(t));
    tenant_fields(w, t, days, true);
    // An inactive record keeps no balance: CurrentBalance holds its first
    // ledger record. The balance is the sum of its lines.
    w.amount(sum_of_lines(o, Channel::InactiveLedger, v));
    w.integer(v.first_line);
    if (v.last_line >= v.first_line) {
      w.integer(v.last_line);
    } else {
      w.empty();
    }
    w.stored_text(t.text(tenant::Comment));
    w.end_row();
  }
  w.flush();
  return damage.skipped;
}

// What every part of a ledger export shares.
struct LedgerExport {
  const OfficeFiles& o;
  const ExportRequest& q;
  std::array<std::string, 19> descriptions;
  StatementDateRange range;
  int today_year;
};

void write_ledger_rows(TableWriter& w, const LedgerExport& x, std::span<const Visit> visits) {
  const Channel names = x.q.inactive ? Channel::InactiveName : Channel::Name;
  const Channel lines = x.q.inactive ? Channel::InactiveLedger : Channel::Ledger;
  DayCache days(x.today_year);
  for (const Visit& v : visits) {
    const std::string old = x.q.inactive ? old_property_text(x.o.record(names, v.record)) : "";
    // Every line counts towards the running balance, also those the dates
    // leave out, as on the statements.
    float balance = 0;
    for (long rec = v.first_line; rec <= v.last_line; ++rec) {
      const RecordView l = x.o.record(lines, rec);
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
  }
}

int export_ledgers(const OfficeFiles& o, const ExportRequest& q, int today_year, std::ostream& out,
                   std::ostream& err) {
  Damage damage(o);
  const LedgerExport x{o, q, o.code_descriptions(), StatementDateRange(q.from, q.to, today_year),
                       today_year};
  std::vector<Column> columns = {{"line", Kind::Integer},   {"date", Kind::Text},
                                 {"date_text", Kind::Text}, {"description", Kind::Text},
                                 {"code", Kind::Integer},   {"amount", Kind::Amount},
                                 {"remark", Kind::Text},    {"balance", Kind::Amount}};
  columns = q.inactive
                ? with_key({{"record", Kind::Integer}, {"old_property", Kind::Text}}, columns)
                : with_key({{"property", Kind::Integer}}, columns);
  TableWriter w(out, q.format, columns);
  std::vector<Visit> visits =
      q.inactive ? inactive_visits(o, damage, err) : active_visits(o, damage, err);
  if (q.property) {
    std::erase_if(visits, [&](const Visit& v) {
      const std::optional<int> number =
          q.inactive ? old_property_number(o.record(Channel::InactiveName, v.record))
                     : std::optional<int>(static_cast<int>(v.record));
      return number != q.property;
    });
    if (visits.empty()) {
      err << "rentora export: "
          << (q.inactive ? "no inactive record of old property " : "property ") << *q.property
          << (q.inactive ? "\n" : " is not a set-up property\n");
    }
  }

  // A large office is written in parts of a few hundred properties, made
  // side by side on the machine's processors and passed on in their order.
  constexpr std::size_t kPart = 256;
  const std::size_t workers =
      q.workers != 0 ? q.workers
                     : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  if (workers == 1 || visits.size() <= kPart) {
    write_ledger_rows(w, x, visits);
  } else {
    for (std::size_t start = 0; start < visits.size(); start += kPart * workers) {
      std::vector<std::future<std::string>> parts;
      for (std::size_t begin = start; begin < std::min(visits.size(), start + kPart * workers);
           begin += kPart) {
        const std::span<const Visit> part(visits.data() + begin,
                                          std::min(kPart, visits.size() - begin));
        parts.push_back(std::async(std::launch::async, [&x, &q, &columns, part] {
          TableWriter rows(q.format, columns);
          write_ledger_rows(rows, x, part);
          return rows.take_rows();
        }));
      }
      for (auto& part : parts) w.pass_on(part.get());
    }
  }
  w.flush();
  return damage.skipped;
}

// The account summary's totals: the same properties, the same date test on
// the month and day, the same classification and the same single-precision
// sums in the same order as the printed report.
int export_summary(const OfficeFiles& o, const ExportRequest& q, std::ostream& out,
                   std::ostream& err) {
  Damage damage(o);
  const auto descriptions = o.code_descriptions();
  TableWriter w(out, q.format,
                {{"scope", Kind::Text},
                 {"property", Kind::Integer},
                 {"tenant_name", Kind::Text},
                 {"code", Kind::Integer},
                 {"description", Kind::Text},
                 {"postings", Kind::Integer},
                 {"total", Kind::Amount}});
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

  const int capacity = std::max(0, o.capacity());
  for (int p = 1; p <= capacity; ++p) {
    if (damage.spoiled(false, p, err)) continue;
    const RecordView t = o.record(Channel::Name, p);
    if (!tenant::is_let_name(t.text(tenant::TenantName))) continue;
    const int lines = ledger_line_count(p, t.number(tenant::LastLedgerRecord));
    if (lines == 0) continue;
    std::array<float, 19> subtotal{};
    std::array<long, 19> count{};
    const long first = first_ledger_record(p);
    for (long rec = first; rec < first + lines; ++rec) {
      const RecordView l = o.record(Channel::Ledger, rec);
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
    for (int side = 0; side < 2; ++side) {
      float side_total = 0;
      long side_count = 0;
      for (int k = side == 0 ? 1 : 10; k <= (side == 0 ? 9 : 18); ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (count[at] == 0) continue;
        total_row("property", p, name, k, descriptions[at], count[at], subtotal[at]);
        side_total += subtotal[at];
        side_count += count[at];
      }
      total_row("property", p, name, 0, side == 0 ? "TOTAL INCOME" : "TOTAL EXPENSES", side_count,
                side_total);
    }
  }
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
  return damage.skipped;
}

}  // namespace

ExportRequest checked_request(ExportRequest r, int today_year) {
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

int write_export(const OfficeFiles& office, const ExportRequest& request, int today_year,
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
