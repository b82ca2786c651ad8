/*
 * Holds the less frequent CSV paths: amounts too large for write_amount's integer cents, and the
 * formula guard's test and removal.
 */
#include "common/csv_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rentora::csv {

char* write_large_amount(char* out, float value) {
  const double rounded = std::round(std::fabs(static_cast<double>(value)) * 100.0);
  if (value < 0) *out++ = '-';
  const int n = std::snprintf(out, kAmountRoom - 1, "%.2f", rounded / 100.0);
  // snprintf returns the length it wanted, so the cap keeps the returned end inside the buffer.
  return out + std::min(n, kAmountRoom - 2);
}

std::string amount_text(float value) {
  char buf[kAmountRoom];
  return std::string(buf, write_amount(buf, value));
}

bool needs_formula_guard(std::string_view field) {
  const std::size_t text = field.find_first_not_of('\'');
  // "'=A1" is true because '=' follows the apostrophe; "'abc" and apostrophes alone are false.
  return text != std::string_view::npos && starts_a_formula(field[text]);
}

std::string_view without_formula_guard(std::string_view field) {
  if (field.empty() || field[0] != '\'' || !needs_formula_guard(field)) return field;
  return field.substr(1);
}

bool needs_quotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void append_text_field(std::string& row, std::string_view text) {
  // Quoting is judged without the guard, as an apostrophe never needs quotes.
  write_text_field(text, needs_quotes(text), [&row](auto piece) { row += piece; });
}

}  // namespace rentora::csv
