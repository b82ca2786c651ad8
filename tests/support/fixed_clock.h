#pragma once
// The test form of the clock: a fixed date and time, set where a test needs
// another day.
#include "common/clock.h"

namespace rentora {

class FixedClock : public Clock {
 public:
  FixedClock(Date d = {}, TimeOfDay t = {}) : date_(d), time_(t) {}
  Date today() override { return date_; }
  TimeOfDay now() override { return time_; }
  void set(Date d, TimeOfDay t = {}) {
    date_ = d;
    time_ = t;
  }

 private:
  Date date_;
  TimeOfDay time_;
};

}  // namespace rentora
