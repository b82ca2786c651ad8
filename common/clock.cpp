#include "common/clock.h"

#include <cstdio>
#include <ctime>

namespace rentora {
namespace {
std::tm local_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
}  // namespace

Date SystemClock::today() {
  const std::tm tm = local_now();
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

TimeOfDay SystemClock::now() {
  const std::tm tm = local_now();
  return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string date_text(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.month % 100, d.day % 100, d.year % 100);
  return buf;
}

std::string time_text(const TimeOfDay& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hours % 100, t.minutes % 100, t.seconds % 100);
  return buf;
}

}  // namespace rentora
