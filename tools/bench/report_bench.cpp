// The printed reports at 5,000 properties of 100 ledger lines, each against
// its bulk floor measured in the same run: the same data files read whole and
// as many bytes as the printout file received written to a file, in 64 KiB
// blocks. The
// reports run on the real files with the production printer destination (the
// default, a plain file) and
// a display that renders every frame as the terminal does; pauses are
// recorded, not waited for. `ratio` is the report's CPU time over the floor's;
// the kernel's part of each and the report's page faults are shown too.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "common/clock.h"
#include "support/fixed_clock.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "rentormn/frame/startup.h"
#include "rentormn/reports/report_menu.h"
#include "rentormn/state/session.h"
#include "tools/bench/bench_office.h"

namespace {

using namespace rentora;
using namespace rentora::bench;

// The report menu on an office's files (the reports only read them).
struct ReportRun {
  ReportRun(const OfficeTemplate& t, const std::string& printout)
      : fs(t.path()), printer(printout) {
    load_company_file(s);
  }
  RenderingDisplay display;
  ScriptedKeyboard keys;
  RecordedPauses pauses;
  FixedClock clock{Date{2026, 12, 23}, TimeOfDay{10, 30, 15}};
  PosixFileSystem fs;
  CountingFilePrinter printer;
  Platform platform{display, keys, pauses, clock, fs, printer};
  Session s{platform};
};

constexpr int kProperties = 5000;
constexpr int kLines = 100;

// Runs the report that `keys` choose at the report menu (which they leave
// with key 7, or the report leaves for the main menu) against its floor.
void report_against_floor(benchmark::State& state, void (*keys)(ScriptedKeyboard&),
                          const std::vector<std::string>& files) {
  const OfficeTemplate& t = office(kProperties, kLines);
  const testing::TempDir out;
  const std::string printout = out.file("RENTORA.PRN");
  double report_cpu = 0, floor_cpu = 0, report_system = 0, floor_system = 0;
  std::size_t printed = 0, written = 0, screen = 0;
  long sends = 0, faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<ReportRun>(t, printout);
    keys(run->keys);
    const double start = process_cpu_seconds();
    const double system_start = process_system_seconds();
    const long faults_before = process_page_faults();
    state.ResumeTiming();
    report_printing_menu(run->s);
    run->s.printer.end_job();
    state.PauseTiming();
    report_cpu += process_cpu_seconds() - start;
    report_system += process_system_seconds() - system_start;
    faults += process_page_faults() - faults_before;
    printed = run->printer.bytes();
    sends = run->printer.sends();
    screen = run->display.bytes();
    run.reset();
    // The floor writes the bytes the printout file received (line ends
    // without their CR, the PC characters as UTF-8).
    struct stat st {};
    written = ::stat(printout.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : printed;
    ::unlink(printout.c_str());
    floor_cpu += bulk_floor(t.path(), files, written, printout, &floor_system);
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["report_cpu_ms"] = report_cpu / n * 1e3;
  state.counters["floor_cpu_ms"] = floor_cpu / n * 1e3;
  // The kernel's part of each (reading and writing the files).
  state.counters["report_sys_ms"] = report_system / n * 1e3;
  state.counters["floor_sys_ms"] = floor_system / n * 1e3;
  state.counters["page_faults"] = static_cast<double>(faults) / n;
  state.counters["ratio"] = floor_cpu > 0 ? report_cpu / floor_cpu : 0;
  state.counters["printed_MB"] = static_cast<double>(printed) / 1e6;
  state.counters["file_MB"] = static_cast<double>(written) / 1e6;
  state.counters["printer_sends"] = static_cast<double>(sends);
  state.counters["screen_bytes"] = static_cast<double>(screen);
}

const std::vector<std::string> kNameFile = {"RNNAMEFL.DAT"};
const std::vector<std::string> kNameAndLedger = {"RNNAMEFL.DAT", "RNLDGRFL.DAT"};

void BM_Report_ListingByPropertyNumber(benchmark::State& state) {
  report_against_floor(
      state,
      [](ScriptedKeyboard& k) { k.type("2").type("1").line("").line("").line("").type("7"); },
      kNameFile);
}
BENCHMARK(BM_Report_ListingByPropertyNumber)->Unit(benchmark::kMillisecond);

void BM_Report_SortedListingByTenantName(benchmark::State& state) {
  report_against_floor(
      state,
      [](ScriptedKeyboard& k) { k.type("2").type("3").line("").line("").line("").type("7"); },
      kNameFile);
}
BENCHMARK(BM_Report_SortedListingByTenantName)->Unit(benchmark::kMillisecond);

// Statements of every property: no template, owner information shown, every
// date, no comments, all balances, by property number.
void BM_Report_StatementsOfAllProperties(benchmark::State& state) {
  report_against_floor(
      state,
      [](ScriptedKeyboard& k) {
        k.type("3").line("N").line("").line("").line("").line("").line("").line("A");
        k.type("1").line("").line("").line("").type("7");
      },
      kNameAndLedger);
}
BENCHMARK(BM_Report_StatementsOfAllProperties)->Unit(benchmark::kMillisecond);

// The account summary with an individual statement per property, over the
// year to the report date.
void BM_Report_AccountSummaryWithStatements(benchmark::State& state) {
  report_against_floor(
      state,
      [](ScriptedKeyboard& k) {
        k.type("4").line("").line("").line("").line("").line("A").line("I").line("");
      },
      kNameAndLedger);
}
BENCHMARK(BM_Report_AccountSummaryWithStatements)->Unit(benchmark::kMillisecond);

}  // namespace
