/*
 * Turns MM-DD-YY texts into sortable numbers, orders them, and on that order decides whether a
 * ledger line falls in a statement's range. calendar_day is the base: real_calendar_day and
 * compare_dates build on it, and shows_dated on compare_dates. Two numbers compare rightly only
 * when made with the same today_year, so a range keeps the one it was given.
 */
#include "domain/statement_dates.h"

#include <utility>

#include "common/text.h"

namespace rentora {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int two_digits(std::string_view s, std::size_t at) {
  return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

}  // namespace

YearWindow year_window(int today_year) {
  return YearWindow{today_year - 69, today_year + 30};
}

int windowed_year(int two_digit_year, int today_year) {
  const int first = year_window(today_year).first;
  // The inner remainder can be negative, so 100 is added and the remainder taken again. With
  // today_year 2026 the window starts at 1957: 26 gives -31, then 69, so 2026; 57 gives 0, so
  // 1957.
  const int offset = ((two_digit_year - first) % 100 + 100) % 100;
  return first + offset;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<long> calendar_day(std::string_view date, int today_year) {
  if (!text::has_date_dashes(date) || date == "00-00-00") return std::nullopt;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
    if (!is_digit(date[i])) return std::nullopt;
  }
  // The numbers as they stand: a day the month does not have (02-30-26, as
  // transaction entry may store it) still falls between its neighbours.
  const int month = two_digits(date, 0);
  const int day = two_digits(date, 3);
  const int year = windowed_year(two_digits(date, 6), today_year);
  return static_cast<long>(year) * 10000L + month * 100L + day;
}

std::optional<long> real_calendar_day(std::string_view date, int today_year) {
  const auto number = calendar_day(date, today_year);
  if (!number) return number;
  const int year = static_cast<int>(*number / 10000);
  const int month = static_cast<int>(*number / 100 % 100);
  const int day = static_cast<int>(*number % 100);
  // The month is checked first, since days_in_month indexes its table with month - 1.
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > days_in_month(year, month)) return std::nullopt;
  return number;
}

int compare_dates(std::string_view a, std::string_view b, int today_year) {
  const auto da = calendar_day(a, today_year);
  const auto db = calendar_day(b, today_year);
  if (da && db) return *da < *db ? -1 : (*da > *db ? 1 : 0);
  if (da) return 1;  // a real date after every non-date
  if (db) return -1;
  return text::compare(a, b);
}

StatementDateRange::StatementDateRange(std::string start, std::string end, int today_year)
    : start_(std::move(start)),
      end_(std::move(end)),
      today_year_(today_year),
      every_date_(start_.empty() && end_.empty()) {}

bool StatementDateRange::shows_dated(std::string_view transaction_date) const {
  // A text that is no date orders before every date, so a start that is a date leaves it out.
  if (!start_.empty() && compare_dates(transaction_date, start_, today_year_) < 0) return false;
  // An empty end runs to the last line.
  if (!end_.empty() && compare_dates(transaction_date, end_, today_year_) > 0) return false;
  return true;
}

}  // namespace rentora
