#include "common/number_format.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace rentora {

std::string list_number(float value) {
  if (value == 0.0f) return " 0 ";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  std::string s(buf);
  // "%G" keeps the form of the exponent as "E+07"; drop a leading zero before
  // the point ("0.5" -> ".5", "-0.5" -> "-.5").
  std::string digits = s[0] == '-' ? s.substr(1) : s;
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  return (value < 0 ? "-" : " ") + digits + " ";
}

namespace {

struct UsingForm {
  bool dollar = false;
  int integer_places = 0;  // places for sign and integer digits
  int decimals = 0;
};

UsingForm parse_form(std::string_view f) {
  UsingForm form;
  std::size_t i = 0;
  if (f.starts_with("$$")) {
    form.dollar = true;
    i = 2;
  }
  int hashes = 0;
  while (i < f.size() && f[i] == '#') {
    ++hashes;
    ++i;
  }
  if (i < f.size() && f[i] == '.') {
    ++i;
    while (i < f.size() && f[i] == '#') {
      ++form.decimals;
      ++i;
    }
  }
  if (i != f.size() || hashes == 0) throw std::invalid_argument("unknown number format");
  // "$$" gives two places, one of them taken by the dollar sign itself.
  form.integer_places = hashes + (form.dollar ? 1 : 0);
  return form;
}

}  // namespace

std::string format_using(std::string_view format, float value) {
  const UsingForm form = parse_form(format);
  const double scale = std::pow(10.0, form.decimals);
  double rounded = std::round(std::fabs(static_cast<double>(value)) * scale) / scale;
  const bool negative = value < 0 && rounded != 0.0;
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.*f", form.decimals, rounded);
  std::string number(buf);  // digits, point and decimals, "0" before the point
  const std::size_t point = number.find('.');
  const std::size_t integer_digits = point == std::string::npos ? number.size() : point;
  const std::size_t used = integer_digits + (negative ? 1 : 0);
  std::string body = std::string(negative ? "-" : "") + (form.dollar ? "$" : "") + number;
  if (used > static_cast<std::size_t>(form.integer_places)) return "%" + body;
  const std::size_t width = static_cast<std::size_t>(form.integer_places) + (form.dollar ? 1 : 0) +
                            (form.decimals > 0 ? 1 + static_cast<std::size_t>(form.decimals) : 0);
  return std::string(width - body.size(), ' ') + body;
}

}  // namespace rentora
