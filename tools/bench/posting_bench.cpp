// Timings of the two postings on real data files: the automatic posting run
// over an office of 25 full ledgers (every property refused with "LEDGER IS
// FULL") and over a generated office of 5,000 properties, and a quick posting
// visit of 100 lines with its journal. Each run starts from a fresh copy of
// the office; pauses are recorded, not waited for, and the screen is not kept,
// so the figures are the work of the postings themselves.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/display.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/printer.h"
#include "rentormn/state/session.h"
#include "rentormn/frame/startup.h"
#include "rentormn/ledger/automatic_posting.h"
#include "rentormn/setup/quick_posting.h"
#include "support/harness.h"
#include "tools/office_builder.h"

namespace {

using namespace rentora;

// An office written once: every property 1..capacity set up with `lines`
// ledger lines, as make_sample_office --capacity N --full --lines K does.
class OfficeTemplate {
 public:
  OfficeTemplate(int capacity, int lines) : capacity_(capacity) {
    PosixFileSystem fs(dir_.path());
    OfficeBuilder b(fs);
    CompanyFields c;
    c.PropertyCapacity = capacity;
    b.company(c);
    b.hold_open(true);
    for (int p = 1; p <= capacity; ++p) {
      TenantFields t;
      t.TenantName = "TENANT " + std::to_string(p);
      t.TenantAddress = std::to_string(100 + p) + " MAIN STREET";
      t.TenantCityStZip = "SPRINGFIELD IL 62704";
      t.MonthlyRent = 450;
      t.OwnerName = "OWNER ONE";
      std::vector<LineFields> l;
      for (int i = 0; i < lines; ++i) {
        l.push_back(i == 0 ? LineFields{0, "STARTING BALANCE", "01-01-26", ""}
                           : LineFields{i % 2 ? -450.0f : 450.0f,
                                        i % 2 ? "RENT CHARGED        " : "RENT PAYMENT        ",
                                        "12-01-26", ""});
      }
      b.property(p, t, l);
    }
    b.hold_open(false);
  }
  const std::string& path() const { return dir_.path(); }
  int capacity() const { return capacity_; }

 private:
  testing::TempDir dir_;
  int capacity_;
};

const OfficeTemplate& office(int capacity, int lines) {
  static std::map<std::pair<int, int>, std::unique_ptr<OfficeTemplate>> made;
  auto& t = made[{capacity, lines}];
  if (!t) t = std::make_unique<OfficeTemplate>(capacity, lines);
  return *t;
}

// One run of the main program on a fresh copy of an office.
struct Run {
  explicit Run(const OfficeTemplate& t) {
    for (const auto& f : std::filesystem::directory_iterator(t.path())) {
      const std::string copy = dir.file(f.path().filename().string());
      std::filesystem::copy_file(f.path(), copy);
      // On the disk before the run, so that the run's own closing pays only
      // for what it wrote.
      const int fd = ::open(copy.c_str(), O_RDONLY);
      if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
      }
    }
    load_company_file(s);
  }
  testing::TempDir dir;
  NullDisplay display;
  ScriptedKeyboard keys;
  RecordedPauses pauses;
  FixedClock clock{Date{2026, 12, 23}, TimeOfDay{10, 30, 15}};
  PosixFileSystem fs{dir.path()};
  CapturePrinter printer;
  Platform platform{display, keys, pauses, clock, fs, printer};
  Session s{platform};
};

// The rent charge (code 10, the rent of each ledger) to every active ledger.
void automatic_rent_charge(benchmark::State& state, int capacity, int lines) {
  const OfficeTemplate& t = office(capacity, lines);
  std::size_t printed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>(t);
    run->keys.line("").line("12-01-26").line("10").line("2").line("").line("").line("");
    state.ResumeTiming();
    automatic_posting(run->s);
    state.PauseTiming();
    printed = run->printer.bytes().size();
    run.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * capacity);
  state.counters["printed_bytes"] = static_cast<double>(printed);
}

void BM_AutomaticPosting_FullLedgers25(benchmark::State& state) {
  automatic_rent_charge(state, 25, 100);
}
BENCHMARK(BM_AutomaticPosting_FullLedgers25)->Unit(benchmark::kMillisecond);

void BM_AutomaticPosting_Office5000(benchmark::State& state) {
  automatic_rent_charge(state, 5000, 10);
}
BENCHMARK(BM_AutomaticPosting_Office5000)->Unit(benchmark::kMillisecond);

// 100 lines posted to properties 1-100 of the 5,000-property office, each
// line taking every default of the line before, with the posting journal.
void BM_QuickPosting_100LinesWithJournal(benchmark::State& state) {
  const OfficeTemplate& t = office(5000, 10);
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>(t);
    run->keys.line("Y").line("").line("");
    for (int p = 1; p <= 100; ++p) {
      run->keys.line(std::to_string(p));
      if (p == 1) {
        run->keys.line("12-05-26").line("450").line("1").line("CK");
      } else {
        run->keys.line("").line("").line("").line("");
      }
      run->keys.line("");
      if (p % 8 == 0) run->keys.line("");  // the screen-full question
    }
    run->keys.line("");
    state.ResumeTiming();
    quick_posting(run->s);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_QuickPosting_100LinesWithJournal)->Unit(benchmark::kMillisecond);

}  // namespace

// Every benchmark file of rentora_bench joins one program; the main is weak
// so that whichever file brings one, the program links with exactly one.
__attribute__((weak)) int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
