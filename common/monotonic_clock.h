#pragma once
// A clock that only goes forward, for pacing what is sent to the terminal;
// it says nothing about the date or the time of day.
#include <chrono>

namespace rentora {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::chrono::steady_clock::time_point now() = 0;
};

// The production form: the system's steady clock.
class SteadyClock : public MonotonicClock {
 public:
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
};

}  // namespace rentora
