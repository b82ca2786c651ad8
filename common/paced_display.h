#pragma once
// The screen paced to the eye: during a long job, the refreshes between
// printed lines reach the terminal at most about 60 times a second, while a
// screen shown before the program waits, pauses or ends always reaches it
// whole and current. What the user sees is the same; a posting of thousands
// of properties sends a few frames instead of one for each.
//
// The first refresh after a screen shown goes out at once: it carries what
// a job printed as it began (a "PRINTING" notice), which must stand even if
// the job's first line then keeps it busy (a printer that is slow to take
// it).
#include <chrono>

#include "common/display.h"
#include "common/monotonic_clock.h"

namespace rentora {

class PacedDisplay : public Display {
 public:
  static constexpr std::chrono::steady_clock::duration kFrameInterval =
      std::chrono::nanoseconds(1'000'000'000 / 60);

  PacedDisplay(Display& terminal, MonotonicClock& clock) : terminal_(terminal), clock_(clock) {}

  void present(const Screen& screen) override;
  // Sent when it is the first since a screen was shown, or the last frame
  // went out a frame interval ago or more.
  void refresh(const Screen& screen) override;
  void bell() override { terminal_.bell(); }

 private:
  Display& terminal_;
  MonotonicClock& clock_;
  bool refreshing_ = false;  // the last frame sent was a refresh
  std::chrono::steady_clock::time_point last_sent_{};
};

}  // namespace rentora
