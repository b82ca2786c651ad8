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

// "MM-DD-YY": month, day and the last two digits of the year.
std::string date_text(const Date& d);
// "HH:MM:SS".
std::string time_text(const TimeOfDay& t);

}  // namespace rentora
