// The ledger export of an office of 5,000 properties with 100 ledger lines
// each (500,000 rows of CSV), timed in the same runs as two reads of the
// same files: the bulk read of the eight files into memory (the export
// itself reads them in blocks as it goes), and the read of every tenant
// record and ledger line through the record stores, one record at a time,
// as the programs' reports read them. The rows go to a stream that only
// counts them, so the figures are the export's own work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/layouts.h"
#include "common/record_files.h"
#include "domain/ledger_append.h"
#include "domain/office_files.h"
#include "rentora/export.h"
#include "support/harness.h"
#include "tools/office_builder.h"

namespace {

using namespace rentora;

constexpr int kProperties = 5000;
constexpr int kLines = 100;

// Counts what is written and keeps nothing.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  int_type overflow(int_type c) override {
    ++bytes;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    return n;
  }
};

// Every property let, with a starting balance and then a month's rent
// charged and paid in turn, with remarks, over the dates of a year.
const testing::TempDir& office() {
  static const testing::TempDir* made = [] {
    auto* dir = new testing::TempDir;
    PosixFileSystem fs(dir->path());
    OfficeBuilder b(fs);
    CompanyFields c;
    c.PropertyCapacity = kProperties;
    b.company(c);
    b.hold_open(true);
    for (int p = 1; p <= kProperties; ++p) {
      TenantFields t;
      t.TenantName = "TENANT, NUMBER " + std::to_string(p);
      t.TenantAddress = std::to_string(100 + p) + " MAIN STREET";
      t.TenantCityStZip = "SPRINGFIELD IL 62704";
      t.LeaseExpiration = "06-30-27";
      t.MonthlyRent = 450.5f;
      t.OwnerName = "OWNER ONE";
      std::vector<LineFields> lines;
      for (int i = 0; i < kLines; ++i) {
        const std::string date = (i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-" +
                                 (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "-26";
        lines.push_back(i == 0 ? LineFields{-120.25f, "STARTING BALANCE", "00-00-00", ""}
                        : i % 2 == 1
                            ? LineFields{-450.5f, "RENT CHARGED", date, "MONTHLY"}
                            : LineFields{450.5f, "RENT PAYMENT", date, "CK " + std::to_string(i)});
      }
      b.property(p, t, lines);
    }
    b.hold_open(false);
    return dir;
  }();
  return *made;
}

// Every set-up property's record and ledger lines through the record
// stores, each line's amount, date and description taken from its buffer.
float read_through_record_stores(const std::string& dir) {
  PosixFileSystem fs(dir);
  FatalErrors errors;
  RecordFiles files(fs, errors);
  files.open(Channel::Name);
  files.open(Channel::Ledger);
  float sum = 0;
  std::size_t text = 0;
  for (int p = 1; p <= kProperties; ++p) {
    files.read(Channel::Name, p);
    const int lines =
        ledger_line_count(p, files.buffer(Channel::Name).number(tenant::LastLedgerRecord));
    for (long r = first_ledger_record(p); r < first_ledger_record(p) + lines; ++r) {
      files.read(Channel::Ledger, r);
      const Record& l = files.buffer(Channel::Ledger);
      sum += l.number(ledger::Amount);
      text += l.text(ledger::TransactionDate).size() + l.text(ledger::Description).size();
    }
  }
  files.close_all();
  return sum + static_cast<float>(text);
}

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void BM_LedgerExport_Office5000x100(benchmark::State& state) {
  const std::string dir = office().path();
  tool::ExportRequest request;
  request.kind = tool::ExportKind::Ledgers;
  double bulk_ms = 0;
  double export_ms = 0;
  double best_bulk_ms = 1e9;
  double best_export_ms = 1e9;
  double stores_ms = 0;
  double best_stores_ms = 1e9;
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    const tool::OfficeFiles read = tool::read_office(dir);
    benchmark::DoNotOptimize(read.bytes(Channel::Ledger).data());
    const double bulk = ms_since(t);
    bulk_ms += bulk;
    best_bulk_ms = std::min(best_bulk_ms, bulk);

    t = std::chrono::steady_clock::now();
    CountingBuffer counted;
    std::ostream out(&counted);
    std::ostringstream err;
    tool::write_export(tool::OfficeLocks(dir, tool::LockMode::Shared), request, 2026, out, err);
    const double exported = ms_since(t);

    t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_through_record_stores(dir));
    const double stores = ms_since(t);
    stores_ms += stores;
    best_stores_ms = std::min(best_stores_ms, stores);
    export_ms += exported;
    best_export_ms = std::min(best_export_ms, exported);
    bytes = counted.bytes;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["bulk_read_ms"] = bulk_ms / n;
  state.counters["export_ms"] = export_ms / n;
  state.counters["export_per_bulk_read"] = export_ms / bulk_ms;
  // The fastest run of each, the figures least disturbed by other work on
  // the machine.
  state.counters["best_bulk_read_ms"] = best_bulk_ms;
  state.counters["best_export_ms"] = best_export_ms;
  state.counters["best_export_per_best_bulk_read"] = best_export_ms / best_bulk_ms;
  state.counters["record_store_read_ms"] = stores_ms / n;
  state.counters["export_per_record_store_read"] = export_ms / stores_ms;
  state.counters["csv_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LedgerExport_Office5000x100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
