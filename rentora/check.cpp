/*
 * Reads an office's files under shared locks and passes each inconsistency to a sink as a Finding.
 * run_check takes the locks, prints the findings and turns their number into the exit status;
 * check_office runs a Checker over the file sizes, company record, tenants, inactive records and
 * messages. The tenant pass must come before the capacity bound, which needs the highest set-up
 * property it leaves behind. A finding that spoils a property or an inactive record carries that
 * number as its owner.
 */
#include "rentora/check.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>

#include "common/layouts.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/tool_error.h"
#include "rentora/csv.h"

namespace rentora::tool {
namespace {

// Nine significant digits tell any two single-precision values apart.
std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

std::string name_of(Channel c) {
  return file_spec(c).name;
}

Finding finding(Channel c, long record, const char* field, std::string text,
                Finding::Spoils spoils = Finding::Spoils::Nothing, long owner = 0) {
  return Finding{name_of(c), record, field, std::move(text), spoils, owner};
}

// The lines 1 to `lines` of the property: each inside the file and owned
// by the property. False when one of them is not.
bool ledger_lines(int property, int lines, RecordWindow& ledger, const FindingSink& found) {
  if (lines == 0) return true;
  const long first = first_ledger_record(property);
  // Both ends count, hence the minus 1: three lines from record 501 end at 503. The end is tested
  // before the loop, so no record past the file is asked for.
  const long last = first + lines - 1;
  if (last > ledger.count()) {
    found(finding(Channel::Name, property, "LastLedgerRecord",
                  std::to_string(last) + " is beyond the end of RNLDGRFL.DAT (" +
                      std::to_string(ledger.count()) + " records)",
                  Finding::Spoils::Property, property));
    return false;
  }
  // The loop goes on after a bad line, so every line with a wrong owner gets its own finding.
  bool sound = true;
  for (long rec = first; rec <= last; ++rec) {
    const int owner = ledger.record(rec).integer(ledger::LedgerPropertyNumber);
    if (owner == property) continue;
    found(finding(Channel::Ledger, rec, "LedgerPropertyNumber",
                  "holds " + std::to_string(owner) + ", but the line is line " +
                      std::to_string(rec - first + 1) + " of property " + std::to_string(property),
                  Finding::Spoils::Property, property));
    sound = false;
  }
  return sound;
}

// Holds what the steps of one run share. The office and the sink are kept by reference and must
// outlive the object; the company settings are read once, at construction.
class Checker {
 public:
  Checker(const OfficeLocks& office, const FindingSink& found)
      : o_(office), found_(found), company_(read_company(office)) {}

  void run() {
    file_sizes();
    capacity_value();
    tenant_records();
    capacity_bound();
    check_inactive_records(o_, found_);
    message_pools(Channel::Messages, "property");
    message_pools(Channel::InactiveMessages, "R#");
  }

 private:
  // Leaves spoils and owner at their defaults, so a finding made here marks no property or
  // inactive record as spoiled.
  void add(Channel c, long record, const char* field, std::string text) {
    found_(finding(c, record, field, std::move(text)));
  }

  // The system rounds a record count down; the bytes over are never read.
  void file_sizes() {
    for (Channel c : kAllFiles) {
      const std::uint64_t size = o_.size(c);
      const std::size_t length = file_spec(c).record_length;
      if (size % length == 0) continue;
      // Record 0 stands for the file as a whole. With 256-byte records, 1030 bytes are 4 records
      // and 6 bytes over.
      add(c, 0, "",
          "size " + std::to_string(size) + " bytes is not a whole number of " +
              std::to_string(length) + "-byte records; the last " + std::to_string(size % length) +
              " bytes are never read");
    }
  }

  void capacity_value() {
    if (company_.has_record && company_.capacity < 0) {
      add(Channel::Company, 1, "PropertyCapacity",
          std::to_string(company_.capacity) + " is below 0; no property number is accepted");
    }
  }

  // The active tenant records and their ledger blocks, both files read in
  // record order.
  void tenant_records() {
    RecordWindow names(o_, Channel::Name);
    RecordWindow ledger(o_, Channel::Ledger);
    for (long r = 1; r <= names.count(); ++r) {
      const RecordView t = names.record(r);
      // Checked before the two filters below, so a wrong number is reported although the record is
      // then passed over.
      const std::optional<int> lines = check_tenant_record(r, t, ledger, found_);
      if (t.integer(tenant::PropertyNumber) != r) continue;
      if (tenant::is_unused_name(t.text(tenant::TenantName))) continue;
      // Records come in rising order, so the last one set is the highest. It is set whether or not
      // the ledger lines were sound: a damaged property still has to lie within the capacity.
      highest_set_up_ = static_cast<int>(r);
      // Zero lines is still a value, and the stored balance is then held against a sum of 0; only
      // a record whose check gave nothing is skipped.
      if (lines) stored_balance(static_cast<int>(r), t, *lines, ledger);
    }
  }

  // CurrentBalance against the single-precision sum of the lines, as the
  // ledger screen computes it; sums of many amounts differ in their last
  // bits when added in another order, which is not damage.
  void stored_balance(int property, const RecordView& t, int lines, RecordWindow& ledger) {
    const long first = first_ledger_record(property);
    float sum = 0;
    double magnitude = 0;
    for (long rec = first; rec < first + lines; ++rec) {
      const float a = ledger.record(rec).number(ledger::Amount);
      sum += a;
      // Absolute values, because charges and payments that cancel leave a small sum but not small
      // rounding errors.
      magnitude += std::fabs(static_cast<double>(a));
    }
    const float stored = t.number(tenant::CurrentBalance);
    // At least half a cent, and more as the amounts and their number grow: ten lines of 500 give 4
    // * 1.19e-7 * 5000 * 10, about 0.024.
    const double tolerance = std::max(0.005, 4.0 * FLT_EPSILON * magnitude * std::max(1, lines));
    // A NaN makes this comparison false and so is reported.
    if (std::fabs(static_cast<double>(stored) - static_cast<double>(sum)) <= tolerance) return;
    add(Channel::Name, property, "CurrentBalance",
        "stores " + amount_text(stored) + ", but the " + std::to_string(lines) +
            " ledger lines sum to " + amount_text(sum));
  }

  void capacity_bound() {
    if (highest_set_up_ == 0) return;
    const bool has_record = company_.has_record;
    // A missing company record and a negative capacity both count as 0, so one set-up property is
    // enough for a finding; its text still gives the stored value.
    const int capacity = has_record ? std::max(0, company_.capacity) : 0;
    if (capacity >= highest_set_up_) return;
    add(Channel::Company, has_record ? 1 : 0, has_record ? "PropertyCapacity" : "",
        (has_record ? "is " + std::to_string(company_.capacity)
                    : std::string("holds no company record")) +
            ", below property " + std::to_string(highest_set_up_) +
            ", the highest set-up property, which the programs can then never reach");
  }

  // A property (or R#) has at most one message record: the programs find
  // the first and never show a second one. Free records (both messages
  // beginning with "EMP") hold nothing.
  void message_pools(Channel c, const char* owner_name) {
    std::map<int, long> first_of;
    RecordWindow pool(o_, c);
    for (long r = 1; r <= pool.count(); ++r) {
      const RecordView m = pool.record(r);
      const int owner = m.integer(message::MessagePropertyNumber);
      if (owner == 0) continue;
      // Passed over before the map is touched, so a free record that still names an owner cannot
      // count as that owner's first.
      if (text::starts_with(m.text(message::Message1), "EMP") &&
          text::starts_with(m.text(message::Message2), "EMP")) {
        continue;
      }
      // emplace leaves an existing entry alone, so a third record is also reported against the
      // first.
      const auto [at, fresh] = first_of.emplace(owner, r);
      if (fresh) continue;
      add(c, r, "MessagePropertyNumber",
          std::string("a second message record for ") + owner_name + " " + std::to_string(owner) +
              " (the first is record " + std::to_string(at->second) +
              "); the programs never show it");
    }
  }

  const OfficeLocks& o_;
  const FindingSink& found_;
  const CompanySettings company_;
  // Stays 0 when tenant_records meets no set-up property, and capacity_bound then reports nothing.
  int highest_set_up_ = 0;
};

struct Room {
  long record;  // R#
  long first;
  long end;  // last record of its lines; first - 1 when it has none
};

// Taken in the order of their first records, a tenant's lines must end
// before the next tenant's begin.
void overlaps(std::vector<Room> rooms, const FindingSink& found) {
  // Stable, so rooms with the same first record stay in R# order.
  std::stable_sort(rooms.begin(), rooms.end(),
                   [](const Room& a, const Room& b) { return a.first < b.first; });
  // Points into rooms, which must not grow or be reordered once the loop has begun.
  const Room* reach = nullptr;  // the room reaching furthest so far
  for (const Room& b : rooms) {
    if (reach != nullptr && (reach->end >= b.first || reach->first == b.first)) {
      // Both tenants get a finding, each under its own R#, since the lines alone do not tell which
      // record is wrong.
      found(finding(Channel::InactiveName, reach->record, "LastLedgerRecord",
                    "lines " + std::to_string(reach->first) + "-" + std::to_string(reach->end) +
                        " run into the room of R# " + std::to_string(b.record) +
                        ", whose lines start at " + std::to_string(b.first),
                    Finding::Spoils::InactiveRecord, reach->record));
      found(finding(Channel::InactiveName, b.record, "CurrentBalance",
                    "first ledger record " + std::to_string(b.first) + " lies in the room of R# " +
                        std::to_string(reach->record),
                    Finding::Spoils::InactiveRecord, b.record));
    }
    // Comparing neighbours alone would miss overlaps: of 1-50, 10-20 and 30-40, the third is clear
    // of the second but inside the first.
    if (reach == nullptr || b.end > reach->end) reach = &b;
  }
}

}  // namespace

std::string finding_line(const Finding& f) {
  std::string line = f.file;
  // Record 0 and an empty field are left out, so a finding on a whole file reads "NAME: text".
  if (f.record > 0) line += " record " + std::to_string(f.record);
  if (!f.field.empty()) line += " " + f.field;
  return line + ": " + f.text;
}

// Gives the number of lines when all are sound, 0 for a property without lines, and nothing when
// the record cannot be used: silently for number 0, with a finding otherwise.
std::optional<int> check_tenant_record(long r, const RecordView& t, RecordWindow& ledger,
                                       const FindingSink& found) {
  const int number = t.integer(tenant::PropertyNumber);
  if (number == 0) return std::nullopt;  // never written: not a set-up property
  if (number != r) {
    found(finding(Channel::Name, r, "PropertyNumber",
                  "holds " + std::to_string(number) + ", neither 0 nor the record number",
                  Finding::Spoils::Property, r));
    return std::nullopt;
  }
  const int property = number;
  const float last = t.number(tenant::LastLedgerRecord);
  const int lines = ledger_line_count(property, last);
  // A count of 0 is right only when the stored value is 0 too; any other value with no lines lies
  // outside the block.
  if (last != 0 && lines == 0) {
    found(finding(Channel::Name, r, "LastLedgerRecord",
                  number_text(last) + " is outside the property's block " +
                      std::to_string(first_ledger_record(property)) + "-" +
                      std::to_string(last_ledger_record(property)),
                  Finding::Spoils::Property, r));
    return std::nullopt;
  }
  if (!ledger_lines(property, lines, ledger, found)) return std::nullopt;
  return lines;
}

// The inactive records: R# in PropertyNumber, the first ledger record in
// CurrentBalance and the last in LastLedgerRecord (0 when none), each
// tenant's lines apart from every other's.
void check_inactive_records(const OfficeLocks& office, const FindingSink& found) {
  RecordWindow names(office, Channel::InactiveName);
  const long ledger_count = record_count(office, Channel::InactiveLedger);
  std::vector<Room> rooms;
  for (long r = 1; r <= names.count(); ++r) {
    const RecordView t = names.record(r);
    const int number = t.integer(tenant::PropertyNumber);
    if (number != r) {
      found(finding(Channel::InactiveName, r, "PropertyNumber",
                    "holds " + std::to_string(number) + ", not the record number (R#)",
                    Finding::Spoils::InactiveRecord, r));
      continue;
    }
    const float first = t.number(tenant::CurrentBalance);
    const float last = t.number(tenant::LastLedgerRecord);
    // Written as a negation so that a NaN is refused too. One past the end is accepted, as the
    // place of a tenant without lines: with 200 records, 201 passes and 202 does not.
    if (!(first >= 1) || std::floor(first) != first ||
        first > static_cast<float>(ledger_count + 1)) {
      found(finding(Channel::InactiveName, r, "CurrentBalance",
                    "first ledger record " + number_text(first) +
                        " is not a record of RNLDGROF.DAT (" + std::to_string(ledger_count) +
                        " records)",
                    Finding::Spoils::InactiveRecord, r));
      continue;
    }
    // Converted only after the range test, because casting a NaN or a float too large for long is
    // undefined.
    const long f = static_cast<long>(first);
    // For a first record of 41, a last of 0 or 40 means no lines, and 39 is refused.
    if (last != 0 && (std::floor(last) != last || last < first - 1)) {
      found(finding(
          Channel::InactiveName, r, "LastLedgerRecord",
          "last ledger record " + number_text(last) + " is before the first, " + std::to_string(f),
          Finding::Spoils::InactiveRecord, r));
      continue;
    }
    if (last > static_cast<float>(ledger_count)) {
      found(finding(Channel::InactiveName, r, "LastLedgerRecord",
                    "last ledger record " + number_text(last) +
                        " is beyond the end of RNLDGROF.DAT (" + std::to_string(ledger_count) +
                        " records)",
                    Finding::Spoils::InactiveRecord, r));
      continue;
    }
    // Only records that passed every test get a room, so overlaps compares usable numbers. Both
    // ways of storing no lines end up alike: first 41 with last 0 or 40 gives end 40.
    rooms.push_back(Room{r, f, last == 0 ? f - 1 : static_cast<long>(last)});
  }
  overlaps(std::move(rooms), found);
}

void check_office(const OfficeLocks& office, const FindingSink& found) {
  Checker(office, found).run();
}

// Returns 0 without findings, 1 with some and 2 on a ToolError, even when findings were already
// printed. Findings go to out and everything else to err, so the list can be redirected alone.
int run_check(const std::string& dir, std::ostream& out, std::ostream& err) {
  long findings = 0;
  try {
    const OfficeLocks locks(dir, LockMode::Shared);
    require_office(locks);
    check_office(locks, [&](const Finding& f) {
      out << finding_line(f) << "\n";
      ++findings;
    });
  } catch (const ToolError& e) {
    err << "rentora check: " << e.what() << "\n";
    return 2;
  }
  // Flushed so that the findings are written out before the summary on err.
  out.flush();
  if (findings == 0) {
    err << "rentora check: " << dir << ": no damage found\n";
    return 0;
  }
  err << "rentora check: " << dir << ": " << findings
      << (findings == 1 ? " finding\n" : " findings\n");
  return 1;
}

}  // namespace rentora::tool
