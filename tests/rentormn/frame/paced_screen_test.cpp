// The screen paced as the main program paces it, on a long job: the frames
// between printed lines are left out, and whenever the program waits the
// terminal has been sent the screen as it stands.
#include <gtest/gtest.h>

#include <string>

#include "common/layouts.h"
#include "common/paced_display.h"
#include "rentormn/frame/startup.h"
#include "rentormn/ledger/automatic_posting.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::RecordingDisplay;
using testing::tenant_named;
using testing::TestOffice;

// Looks, each time the program waits for a key or pauses, at whether the
// last frame the terminal got is the screen as it stands.
struct WaitWatch {
  const RecordingDisplay& terminal;
  const Console* con = nullptr;
  int waits = 0;
  int stale = 0;
  void look() {
    ++waits;
    if (terminal.frames().empty() || !(terminal.frames().back() == con->screen())) ++stale;
  }
};

class WatchedKeyboard : public Keyboard {
 public:
  WatchedKeyboard(Keyboard& keys, WaitWatch& watch) : keys_(keys), watch_(watch) {}
  int wait_key() override {
    watch_.look();
    return keys_.wait_key();
  }
  std::optional<int> poll_key() override { return keys_.poll_key(); }

 private:
  Keyboard& keys_;
  WaitWatch& watch_;
};

class WatchedPauses : public Pauses {
 public:
  explicit WatchedPauses(WaitWatch& watch) : watch_(watch) {}
  void pause(int) override { watch_.look(); }

 private:
  WaitWatch& watch_;
};

constexpr int kProperties = 200;

TEST(PacedScreen, ALongJobSendsAFewFramesAndTheCurrentScreenAtEveryWait) {
  struct Case {
    const char* what;
    int interrupt_after_polls;  // -1: none
  };
  for (const Case& c : {Case{"a whole posting", -1}, Case{"a posting interrupted", 120}}) {
    SCOPED_TRACE(c.what);
    TestOffice o(kProperties);
    for (int p = 1; p <= kProperties; ++p) {
      o.build.property(p, tenant_named("TENANT " + std::to_string(p), "", 450), {});
    }
    RecordingDisplay terminal;
    HandClock still;  // no time passes: only the first refresh is sent
    PacedDisplay paced(terminal, still);
    WaitWatch watch{terminal};
    WatchedKeyboard keys(o.keys, watch);
    WatchedPauses pauses(watch);
    Platform platform{paced, keys, pauses, o.clock, o.fs, o.printer};
    Session s(platform);
    watch.con = &s.con;
    load_company_file(s);
    o.keys.line("").line("12-01-26").line("10").line("2").line("").line("").line("");
    if (c.interrupt_after_polls >= 0) {
      o.keys.press_during_printing('Q', c.interrupt_after_polls).line("Q");
    }
    try {
      automatic_posting(s);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_GE(watch.waits, 8);
    EXPECT_EQ(watch.stale, 0) << "a wait with the terminal behind the screen";
    // Unpaced, a frame a property; here a frame a wait, and the run's first
    // refresh.
    EXPECT_LE(terminal.frames().size(), static_cast<std::size_t>(watch.waits) + 1);
    const bool whole = c.interrupt_after_polls < 0;
    EXPECT_EQ(o.tenant(kProperties).number(tenant::LastLedgerRecord) > 0, whole);
    EXPECT_EQ(terminal.saw("ALL LEDGERS POSTED"), whole);
    EXPECT_EQ(terminal.saw("*** PRINTING INTERRUPTED ***"), !whole);
  }
}

}  // namespace
}  // namespace rentora
