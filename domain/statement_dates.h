#pragma once
// The dates of the ledger and the tenant records, and the transaction date
// range of a statement. Dates are "MM-DD-YY" texts; they are compared by
// their numbers: the two-digit year read in the century window from 69
// years before today's year to 30 years after it (so that a range from
// December into January works across the year end, the office's oldest
// records keep their century and a long lease ends in the future), then the
// month, then the day. Whether the day exists in its month is not asked: a stored
// 02-30-26 sorts between 02-01-26 and 03-31-26. "00-00-00" (the starting
// balance of a cleared ledger) and any text without these numbers order
// before every date.
#include <optional>
#include <string>
#include <string_view>

namespace rentora {

// The hundred years a two-digit year can stand for, around `today_year`.
struct YearWindow {
  int first;
  int last;
};
YearWindow year_window(int today_year);

// The four-digit year of a two-digit year in the window around `today_year`.
int windowed_year(int two_digit_year, int today_year);

// The number of days of a month (1-12) of a four-digit year, leap years counted.
int days_in_month(int year, int month);

// A date text as a sortable number (year * 10000 + month * 100 + day), or
// nothing for "00-00-00" and for a text that is not "NN-NN-NN" in digits.
std::optional<long> calendar_day(std::string_view date, int today_year);

// calendar_day, but only for a day its month has (leap years counted): the
// dates that can be written as calendar dates elsewhere (ISO 8601 in the
// exports, say).
std::optional<long> real_calendar_day(std::string_view date, int today_year);

// Orders two date texts: negative, zero or positive. Dates by their numbers;
// non-dates before every date and among themselves by their text.
int compare_dates(std::string_view a, std::string_view b, int today_year);

class StatementDateRange {
 public:
  // `start` and `end` as typed; empty means from the first line / to the last.
  StatementDateRange(std::string start, std::string end, int today_year);

  // True when a ledger line of this date prints on the statement.
  bool shows(std::string_view transaction_date) const {
    return every_date_ || shows_dated(transaction_date);
  }

 private:
  bool shows_dated(std::string_view transaction_date) const;

  std::string start_;
  std::string end_;
  int today_year_;
  bool every_date_;  // neither date was given
};

}  // namespace rentora
