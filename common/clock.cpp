/*
 * Reads the system clock as local time and formats dates and times as fixed two-digit text.
 */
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
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 become 2026 and 1.
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

TimeOfDay SystemClock::now() {
  const std::tm tm = local_now();
  return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string date_text(const Date& d) {
  char buf[16];
  // The remainder keeps two digits: 2005 gives 05.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", d.month % 100, d.day % 100, d.year % 100);
  return buf;
}

std::string time_text(const TimeOfDay& t) {
  // Two digits each, as "%02d" gives them for 0 to 99.
  auto two = [](int v, char* at) {
    v %= 100;
    if (v < 0) v = -v;  // a time of day has no negative part
    at[0] = static_cast<char>('0' + v / 10);
    at[1] = static_cast<char>('0' + v % 10);
  };
  // The colons are already in place; the digit pairs go to offsets 0, 3 and 6.
  char text[8] = {'0', '0', ':', '0', '0', ':', '0', '0'};
  two(t.hours, text);
  two(t.minutes, text + 3);
  two(t.seconds, text + 6);
  return std::string(text, sizeof text);
}

}  // namespace rentora
