// The cost of a keystroke: a line entry typed on a full screen (the ledger
// screen's rows) and a main-menu key that changes nothing, rendered as the
// terminal backend renders them. `bytes_per_key` is what the terminal is sent
// for one key. For instructions per key run this under
// valgrind --tool=callgrind --toggle-collect='*typed_line*'.
#include <benchmark/benchmark.h>

#include <string>

#include "common/console.h"
#include "common/keyboard.h"
#include "rentormn/frame/startup.h"
#include "rentormn/state/session.h"
#include "tools/bench/bench_office.h"

namespace {

using namespace rentora;
using namespace rentora::bench;

constexpr int kTyped = 60;

// A screen full of text in both colour pairs, the cursor on row 25.
void fill_screen(Console& con) {
  con.clear();
  for (int r = 1; r <= 24; ++r) {
    con.locate(r, 1);
    if (r % 8 == 1) con.bar();
    con.print("  7  12-01-26   -$450.00   RENT CHARGED        CK 1042      -$1350.00");
    con.normal();
  }
  con.set_window(25, 25);
}

__attribute__((noinline)) std::string typed_line(Console& con) {
  return con.line("ENTER REMARK > ");
}

void BM_Screen_LineEntryKeystroke(benchmark::State& state) {
  RenderingDisplay display;
  ScriptedKeyboard keys;
  RecordedPauses pauses;
  Console con(display, keys, pauses);
  fill_screen(con);
  con.show();
  std::size_t typed_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    keys.type(std::string(kTyped, 'A')).line("");
    con.clear();
    con.show();
    const std::size_t before = display.bytes();
    state.ResumeTiming();
    benchmark::DoNotOptimize(typed_line(con));
    state.PauseTiming();
    typed_bytes += display.bytes() - before;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (kTyped + 1));
  state.counters["bytes_per_key"] =
      static_cast<double>(typed_bytes) / static_cast<double>(state.iterations() * (kTyped + 1));
}
BENCHMARK(BM_Screen_LineEntryKeystroke);

// A key the main menu does not take: the bell, the menu drawn again.
void BM_Screen_MainMenuKeyThatChangesNothing(benchmark::State& state) {
  RenderingDisplay display;
  ScriptedKeyboard keys;
  RecordedPauses pauses;
  FixedClock clock{Date{2026, 12, 23}, TimeOfDay{10, 30, 15}};
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
  CapturePrinter printer;
  Platform platform{display, keys, pauses, clock, fs, printer};
  Session s{platform};
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    keys.type(std::string(10, 'x')).type("8");
    draw_main_menu(s);
    s.con.show();
    const std::size_t before = display.bytes();
    state.ResumeTiming();
    main_menu(s);
    state.PauseTiming();
    bytes += display.bytes() - before;
    state.ResumeTiming();
  }
  state.counters["bytes_per_key"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations() * 11);
}
BENCHMARK(BM_Screen_MainMenuKeyThatChangesNothing);

}  // namespace
