#pragma once
// The system clock: today's date and the time of day.
#include <string>

namespace rentora {

struct Date {
  int year = 2000;
  int month = 1;
  int day = 1;
};

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date today() = 0;
  virtual TimeOfDay now() = 0;
};

class SystemClock : public Clock {
 public:
  Date today() override;
  TimeOfDay now() override;
};

// The test form: a fixed date and time.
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

// "MM-DD-YY": month, day and the last two digits of the year.
std::string date_text(const Date& d);
// "HH:MM:SS".
std::string time_text(const TimeOfDay& t);

}  // namespace rentora
