#include "rentora/late_fees.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "common/cp437.h"
#include "common/layouts.h"
#include "common/record_files.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/ledger_codes.h"
#include "domain/statement_dates.h"
#include "domain/tool_error.h"
#include "rentora/csv.h"
#include "rentora/office_stores.h"

namespace rentora::tool {
namespace {

// The first day a fee is due for the due day `due` of month `month` of
// `year`: the day after the due day (the month's last day when the month is
// shorter) plus `after_day` days of grace, as year * 10000 + month * 100 +
// day. At most 27 days of grace carry it into the next month and no further.
long first_fee_day(int due, int after_day, int year, int month) {
  const int length = days_in_month(year, month);
  const int day = std::min(due, length) + after_day + 1;
  if (day <= length) return year * 10000L + month * 100L + day;
  if (month == 12) return (year + 1) * 10000L + 100L + (day - length);
  return year * 10000L + (month + 1) * 100L + (day - length);
}

// A let property: set up as its own record, with a tenant (not "EMPTY",
// "VACANT" or a blank name, which the setup counts as free).
bool let_property(const Record& t, long r) {
  const std::string_view name = t.view(tenant::TenantName);
  return tenant::holds_property(t, r) && !tenant::is_unused_name(name) &&
         !tenant::is_vacant_name(name);
}


// True when the ledger in `room` holds a line of `description` dated in the
// month of `posting` (a stored day its month does not have counts in it).
bool charged_this_month(RecordFiles& files, const LedgerRoom& room, std::string_view description,
                        long posting, int today_year) {
  for (int n = 1; n <= room.lines(); ++n) {
    files.read(Channel::Ledger, room.record_of_line(n));
    const Record& line = files.buffer(Channel::Ledger);
    if (line.view(ledger::Description) != description) continue;
    const auto day = calendar_day(line.view(ledger::TransactionDate), today_year);
    if (day && *day / 100 == posting / 100) return true;
  }
  return false;
}

struct Fee {
  int property;
  std::string name;  // TenantName as stored
  float before;
  float after;
};

std::string utf8_name(std::string_view stored) {
  return cp437::to_utf8(text::trim_right(stored));
}

std::string right(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

void print_table(const std::vector<Fee>& fees, float fee, bool csv, std::ostream& out) {
  if (csv) {
    TableWriter w(out, OutputFormat::Csv,
                  {{"property", ColumnKind::Integer},
                   {"tenant", ColumnKind::Text},
                   {"balance_before", ColumnKind::Amount},
                   {"fee", ColumnKind::Amount},
                   {"balance_after", ColumnKind::Amount}});
    for (const Fee& f : fees) {
      w.integer(f.property);
      w.stored_text(f.name);
      w.amount(f.before);
      w.amount(-fee);
      w.amount(f.after);
      w.end_row();
    }
    w.flush();
    return;
  }
  if (fees.empty()) return;
  out << "PROPERTY  TENANT                     BALANCE BEFORE         FEE   BALANCE AFTER\n";
  for (const Fee& f : fees) {
    // Padded in the PC character set, where each character takes one column.
    out << right(std::to_string(f.property), 8) << "  "
        << cp437::to_utf8(text::fit(text::trim_right(f.name), 25)) << "  "
        << right(amount_text(f.before), 14) << "  " << right(amount_text(-fee), 10) << "  "
        << right(amount_text(f.after), 14) << "\n";
  }
}

}  // namespace

std::optional<bool> grace_period_over(std::string_view due_day, int after_day, long posting) {
  const std::string typed = text::trim(due_day);
  if (typed.empty() || typed.size() > 2 ||
      !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int due = std::stoi(typed);
  if (due < 1 || due > 31) return std::nullopt;
  const int year = static_cast<int>(posting / 10000);
  const int month = static_cast<int>(posting / 100 % 100);
  if (posting >= first_fee_day(due, after_day, year, month)) return true;
  // The grace of the previous month's due day may end in this month.
  const long last_month = month == 1 ? first_fee_day(due, after_day, year - 1, 12)
                                     : first_fee_day(due, after_day, year, month - 1);
  return last_month / 100 == posting / 100 && posting >= last_month;
}

int run_late_fees(FileSystem& fs, const LateFeeRequest& q, int today_year, std::ostream& out,
                  std::ostream& err) {
  OfficeStores office(fs, "late-fees", err);
  RecordFiles& files = office.records();
  const std::string& description = office.descriptions()[static_cast<std::size_t>(q.code)];
  if (text::is_blank(description)) {
    throw ToolError(ToolError::Kind::Usage,
                    "--code " + std::to_string(q.code) + ": " + office.dir() +
                        "/CATSETUP.DAT gives that ledger code no description (CATSETUP sets it)");
  }
  const long posting = *calendar_day(q.date, today_year);
  const float fee = stored_amount(static_cast<float>(q.code), q.amount);
  const long long most_owed = whole_cents(q.min_due);

  int passed_over = 0;
  int charged_before = 0;
  auto pass_over = [&](int r, std::string_view name, const std::string& why) {
    err << "rentora late-fees: property " << r << " (" << utf8_name(name) << "): " << why
        << "; no fee\n";
    ++passed_over;
  };

  // Every property is judged before anything is written.
  std::vector<Fee> fees;
  for (int r = 1; r <= office.capacity(); ++r) {
    files.read(Channel::Name, r);
    const Record& t = files.buffer(Channel::Name);
    if (!let_property(t, r)) continue;
    const std::string name = t.text(tenant::TenantName);
    const std::string due_day = t.text(tenant::RentDueDay);
    const float last = t.number(tenant::LastLedgerRecord);
    const LedgerRoom room = active_ledger_room(r, last);
    if (!room.sound) {
      pass_over(r, name, "its LastLedgerRecord does not point into its ledger (rentora check)");
      continue;
    }
    const float before = ledger_balance(files, r, last);
    if (-whole_cents(before) <= most_owed) continue;
    const auto over = grace_period_over(due_day, q.after_day, posting);
    if (!over) {
      pass_over(r, name,
                "its rent due day \"" + text::trim_right(due_day) + "\" is no day of the month");
      continue;
    }
    if (!*over) continue;
    if (charged_this_month(files, room, description, posting, today_year)) {
      ++charged_before;
      continue;
    }
    if (room.full()) {
      pass_over(r, name, "LEDGER IS FULL (100 lines)");
      continue;
    }
    fees.push_back({r, name, before, before + fee});
  }

  // Then all of them are posted as one operation: a crash or a failure part
  // way leaves none of them.
  if (!q.dry_run && !fees.empty()) {
    RecordFiles::Operation posting_all(files);
    const NewLedgerLine line{fee, text::fit(description, 20), q.date, ""};
    for (const Fee& f : fees) {
      files.read(Channel::Name, f.property);
      // The balance as the ledger screen stores it, which the line then moves.
      files.buffer(Channel::Name).set_number(tenant::CurrentBalance, f.before);
      append_ledger_line(files, f.property, line, BalanceUpdate::AddAmount);
    }
  }
  files.close_all();

  print_table(fees, fee, q.csv, out);
  err << "rentora late-fees: " << office.dir() << ": " << fees.size() << " late fee"
      << (fees.size() == 1 ? "" : "s") << " of " << amount_text(q.amount) << " "
      << (q.dry_run ? "would be posted" : "posted") << " as " << utf8_name(description) << " dated "
      << q.date;
  if (charged_before > 0) err << "; " << charged_before << " already charged in that month";
  err << (q.dry_run ? " (a dry run: nothing was written)\n" : "\n");
  return passed_over > 0 ? 1 : 0;
}

}  // namespace rentora::tool
