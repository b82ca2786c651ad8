/*
 * Checks the text of a time of day at midnight, with single digits that need a leading zero, and
 * at the day's last second.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

namespace rentora {
namespace {

TEST(TimeText, IsTwoDigitsEachForHoursMinutesAndSeconds) {
  const struct {
    TimeOfDay time;
    const char* text;
  } cases[] = {
      {{0, 0, 0}, "00:00:00"},
      {{9, 5, 7}, "09:05:07"},
      {{10, 30, 15}, "10:30:15"},
      {{23, 59, 59}, "23:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(time_text(c.time), c.text);
}

}  // namespace
}  // namespace rentora
