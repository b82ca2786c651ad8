#pragma once
// The transaction date range of a statement. Dates are "MM-DD-YY" texts;
// they are compared as calendar dates, the two-digit year read in the
// century window from 80 years before today's year to 19 years after it, so
// that a range from December into January works across the year end.
// "00-00-00" (the starting balance of a cleared ledger) and any other text
// that is not a calendar date order before every real date.
#include <optional>
#include <string>
#include <string_view>

namespace rentora {

// The four-digit year of a two-digit year in the window around `today_year`.
int windowed_year(int two_digit_year, int today_year);

// A date text as a sortable day number (year * 10000 + month * 100 + day), or
// nothing when the text is not a calendar date.
std::optional<long> calendar_day(std::string_view date, int today_year);

// Orders two date texts: negative, zero or positive. Real dates by calendar;
// non-dates before every real date and among themselves by their text.
int compare_dates(std::string_view a, std::string_view b, int today_year);

class StatementDateRange {
 public:
  // `start` and `end` as typed; empty means from the first line / to the last.
  StatementDateRange(std::string start, std::string end, int today_year);

  // True when a ledger line of this date prints on the statement.
  bool shows(std::string_view transaction_date) const;

 private:
  std::string start_;
  std::string end_;
  int today_year_;
};

}  // namespace rentora
