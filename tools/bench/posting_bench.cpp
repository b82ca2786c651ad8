// Timings of the two postings on real data files: the automatic posting run
// over an office of 25 full ledgers (every property refused with "LEDGER IS
// FULL") and over a generated office of 5,000 properties, and a quick posting
// visit of 100 lines with its journal. Each run starts from a fresh copy of
// the office; pauses are recorded, not waited for, and the screen is not kept,
// so the figures are the work of the postings themselves. The automatic runs
// are measured against their floor in the same run (`ratio`, CPU time), and
// against the floor that also writes the run's journal
// (`ratio_to_journal_floor`).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "common/clock.h"
#include "common/display.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/printer.h"
#include "rentormn/frame/startup.h"
#include "rentormn/ledger/automatic_posting.h"
#include "rentormn/setup/quick_posting.h"
#include "rentormn/state/session.h"
#include "support/harness.h"
#include "tools/bench/bench_office.h"

namespace {

using namespace rentora;
using bench::bulk_floor;
using bench::copy_office;
using bench::office;
using bench::OfficeTemplate;
using bench::Run;

// The floor of a posting run on a fresh copy of an office: the name and
// ledger files read whole in 64 KiB blocks, each property's new ledger line
// and tenant record written in place, the printed bytes written to a file in
// 64 KiB blocks, and both files made durable, as the run's closing does.
// With `journal`, the run's journal too: as many bytes as it holds (each
// record's original bytes and its place) written in one write and made
// durable before the records, emptied and made durable after them.
// Returns the CPU seconds it took.
double posting_floor(const OfficeTemplate& t, int lines, std::size_t printed, bool journal) {
  testing::TempDir dir;
  copy_office(t, dir);
  const double start = bench::process_cpu_seconds();
  bulk_floor(dir.path(), {"RNNAMEFL.DAT", "RNLDGRFL.DAT"}, printed, dir.file("RENTORA.PRN"));
  const int name = ::open(dir.file("RNNAMEFL.DAT").c_str(), O_RDWR | O_CLOEXEC);
  const int ledger = ::open(dir.file("RNLDGRFL.DAT").c_str(), O_RDWR | O_CLOEXEC);
  int jnl = -1;
  if (journal) {
    jnl = ::open(dir.file("RENTORA.JNL").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const std::string held(
        32 + 2 * 26 + static_cast<std::size_t>(t.capacity()) * (12 + 320 + 12 + 50), 'J');
    ssize_t ignored = ::pwrite(jnl, held.data(), held.size(), 0);
    (void)ignored;
    ::fdatasync(jnl);
  }
  const std::string line(50, 'L'), tenant(320, 'T');
  for (int p = 1; p <= t.capacity(); ++p) {
    const auto at = static_cast<off_t>(100L * p - 100 + lines) * 50;
    ssize_t ignored = ::pwrite(ledger, line.data(), line.size(), at);
    ignored = ::pwrite(name, tenant.data(), tenant.size(), static_cast<off_t>(p - 1) * 320);
    (void)ignored;
  }
  ::fdatasync(ledger);
  ::fdatasync(name);
  if (journal) {
    if (::ftruncate(jnl, 0) == 0) ::fdatasync(jnl);
    ::close(jnl);
  }
  ::close(ledger);
  ::close(name);
  return bench::process_cpu_seconds() - start;
}

// The rent charge (code 10, the rent of each ledger) to every active ledger.
void automatic_rent_charge(benchmark::State& state, int capacity, int lines) {
  const OfficeTemplate& t = office(capacity, lines);
  std::size_t printed = 0;
  double run_cpu = 0, floor_cpu = 0, journal_floor_cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>(t);
    run->keys.line("").line("12-01-26").line("10").line("2").line("").line("").line("");
    const double start = bench::process_cpu_seconds();
    state.ResumeTiming();
    automatic_posting(run->s);
    state.PauseTiming();
    run_cpu += bench::process_cpu_seconds() - start;
    printed = run->printer.bytes();
    run.reset();
    floor_cpu += posting_floor(t, lines, printed, false);
    journal_floor_cpu += posting_floor(t, lines, printed, true);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * capacity);
  state.counters["printed_bytes"] = static_cast<double>(printed);
  const auto n = static_cast<double>(state.iterations());
  state.counters["run_cpu_ms"] = run_cpu / n * 1e3;
  state.counters["floor_cpu_ms"] = floor_cpu / n * 1e3;
  state.counters["ratio"] = floor_cpu > 0 ? run_cpu / floor_cpu : 0;
  state.counters["journal_floor_cpu_ms"] = journal_floor_cpu / n * 1e3;
  state.counters["ratio_to_journal_floor"] =
      journal_floor_cpu > 0 ? run_cpu / journal_floor_cpu : 0;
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
