// Timings of the year-end closing on real data files: 25 full ledgers, and
// generated offices of 5,000 and 20,000 properties with 10 lines each. Every
// run starts from a fresh copy of the office, so that each one grows the
// ledger file to all of its blocks as a first closing does.
#include <benchmark/benchmark.h>

#include <memory>

#include "rentormn/reports/year_end_closing.h"
#include "tools/bench/bench_office.h"

namespace {

using namespace rentora;

void closing(benchmark::State& state, int capacity, int lines) {
  const bench::OfficeTemplate& t = bench::office(capacity, lines);
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<bench::Run>(t);
    run->keys.line("").line("12-31-26").line("01-01-27").line("").line("");
    state.ResumeTiming();
    year_end_closing(run->s);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * capacity);
}

void BM_YearEndClosing_FullLedgers25(benchmark::State& state) {
  closing(state, 25, 100);
}
BENCHMARK(BM_YearEndClosing_FullLedgers25)->Unit(benchmark::kMillisecond);

void BM_YearEndClosing_Office5000(benchmark::State& state) {
  closing(state, 5000, 10);
}
BENCHMARK(BM_YearEndClosing_Office5000)->Unit(benchmark::kMillisecond);

void BM_YearEndClosing_Office20000(benchmark::State& state) {
  closing(state, 20000, 10);
}
BENCHMARK(BM_YearEndClosing_Office20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
