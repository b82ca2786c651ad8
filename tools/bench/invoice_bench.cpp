// Timings of automatic rent invoices on generated offices of 5,000 and
// 20,000 properties, every one of them owing a full month (each ledger
// ends on a rent charge of 450): the invoice pages alone, and each invoice
// followed by the tenant's statement. Each run starts from a fresh copy of
// the office, so the figures are the work of the invoices themselves.
#include <benchmark/benchmark.h>

#include <memory>

#include "rentormn/reports/rent_invoices.h"
#include "tools/bench/bench_office.h"

namespace {

using namespace rentora;

// Heading, rent not yet charged, the statement answer, automatic, full
// month due, today's date.
void automatic_invoices(benchmark::State& state, int capacity, const char* statements) {
  const bench::OfficeTemplate& t = bench::office(capacity, 10);
  std::size_t printed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<bench::Run>(t);
    run->keys.line("Y").line("N").line(statements).line("A").line("F").line("");
    state.ResumeTiming();
    run->s.files.open(Channel::Name);
    rent_invoices(run->s);
    run->s.files.close_all();
    state.PauseTiming();
    printed = run->printer.bytes();
    run.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * capacity);
  state.counters["printed_bytes"] = static_cast<double>(printed);
}

void BM_AutomaticInvoices_Office5000(benchmark::State& state) {
  automatic_invoices(state, 5000, "N");
}
BENCHMARK(BM_AutomaticInvoices_Office5000)->Unit(benchmark::kMillisecond);

void BM_AutomaticInvoicesWithStatements_Office5000(benchmark::State& state) {
  automatic_invoices(state, 5000, "Y");
}
BENCHMARK(BM_AutomaticInvoicesWithStatements_Office5000)->Unit(benchmark::kMillisecond);

void BM_AutomaticInvoicesWithStatements_Office20000(benchmark::State& state) {
  automatic_invoices(state, 20000, "Y");
}
BENCHMARK(BM_AutomaticInvoicesWithStatements_Office20000)->Unit(benchmark::kMillisecond);

}  // namespace
