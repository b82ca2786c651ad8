/*
 * Drives the paced display with a clock moved by hand and a terminal that counts what reaches it,
 * so pacing is checked without real waiting. Refreshes too soon after the last frame are dropped,
 * while presents and the bell go straight through.
 */
#include "common/paced_display.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/console_forms.h"

namespace rentora {
namespace {

using namespace std::chrono_literals;
constexpr auto kInterval = PacedDisplay::kFrameInterval;

TEST(PacedDisplay, LeavesOutRefreshesSoonerThanAFrameIntervalButNeverAPresent) {
  NullDisplay terminal;
  HandClock clock;
  PacedDisplay paced(terminal, clock);
  Screen s;
  paced.refresh(s);
  EXPECT_EQ(terminal.presents(), 1) << "the first refresh goes out";
  clock.advance(kInterval / 2);
  paced.refresh(s);
  EXPECT_EQ(terminal.presents(), 1);
  // Stops one nanosecond short of a full interval after the first frame, so the refresh dropped
  // halfway must not have restarted the wait.
  clock.advance(kInterval / 2 - 1ns);
  paced.refresh(s);
  EXPECT_EQ(terminal.presents(), 1) << "the interval runs from the last frame sent";
  clock.advance(1ns);
  paced.refresh(s);
  EXPECT_EQ(terminal.presents(), 2);
  paced.present(s);
  paced.present(s);
  EXPECT_EQ(terminal.presents(), 4) << "a screen shown before a wait always goes out";
  paced.refresh(s);
  EXPECT_EQ(terminal.presents(), 5) << "and so does the first refresh after it";
  paced.refresh(s);
  EXPECT_EQ(terminal.presents(), 5);
  paced.bell();
  EXPECT_EQ(terminal.bells(), 1);
}

TEST(PacedDisplay, RefreshesEveryMillisecondReachTheTerminalAtMostSixtyTimesASecond) {
  NullDisplay terminal;
  HandClock clock;
  PacedDisplay paced(terminal, clock);
  Screen s;
  for (int ms = 0; ms < 1000; ++ms) {
    paced.refresh(s);
    clock.advance(1ms);
  }
  // Calls fall on whole milliseconds, so an interval of a sixtieth of a second is first met at the
  // 17th: 0, 17, ... 986 make 59 frames.
  EXPECT_LE(terminal.presents(), 60);
  EXPECT_GE(terminal.presents(), 55);
}

}  // namespace
}  // namespace rentora
