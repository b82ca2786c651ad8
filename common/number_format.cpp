#include "common/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace rentora {

namespace {

// The "%.7G" text of a magnitude from 0.1 up to below 10,000,000, written at
// `out` without printf; returns its end, or nullptr outside that range or
// where the seven digits would carry into an eighth. A single times a power
// of ten up to 10^7 is exact in a double, so rounding that product to a
// whole number (half to even, the default rounding) gives the seven
// significant digits printf gives for the exact value.
char* seven_digits(double magnitude, char* out) {
  static constexpr double kPower[] = {0.1, 1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7};
  if (!(magnitude >= kPower[0] && magnitude < kPower[8])) return nullptr;
  int e = -1;  // the decimal exponent: 10^e <= magnitude < 10^(e+1)
  while (magnitude >= kPower[e + 2]) ++e;
  const double digits = std::nearbyint(magnitude * kPower[7 - e]);
  if (digits >= 1e7) return nullptr;
  char text[7];
  auto n = static_cast<std::uint32_t>(digits);
  for (int i = 6; i >= 0; --i) {
    text[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  int last = 6;  // trailing zeros after the point are not shown
  while (last > e && text[last] == '0') --last;
  char* o = out;
  if (e < 0) *o++ = '0';
  for (int i = 0; i <= e; ++i) *o++ = text[i];
  if (last > e) {
    *o++ = '.';
    for (int i = e + 1; i <= last; ++i) *o++ = text[i];
  }
  return o;
}

}  // namespace

std::string list_number(float value) {
  if (value == 0.0f) return " 0 ";
  char buf[48];
  const double magnitude = std::fabs(static_cast<double>(value));
  const char* end = seven_digits(magnitude, buf);
  if (end == nullptr) {
    const int n = std::snprintf(buf, sizeof buf, "%.7G", magnitude);
    end = buf + std::clamp(n, 0, static_cast<int>(sizeof buf) - 1);
  }
  // "%G" keeps the form of the exponent as "E+07"; a leading zero before the
  // point is dropped ("0.5" -> ".5").
  std::string_view digits(buf, static_cast<std::size_t>(end - buf));
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.remove_prefix(1);
  std::string out;
  out.reserve(digits.size() + 2);
  out += value < 0 ? '-' : ' ';
  out += digits;
  out += ' ';
  return out;
}

namespace {

// A form read from its text: "$$" for a dollar sign, then "#" for each
// integer place and ".##" for the decimals.
struct UsingForm {
  bool dollar = false;
  int integer_places = 0;  // places for the sign and the integer digits
  int decimals = 0;
  std::size_t width = 0;  // the places of the whole form
};

UsingForm parse_form(std::string_view f) {
  UsingForm form;
  std::size_t i = 0;
  if (f.starts_with("$$")) {
    form.dollar = true;
    i = 2;
  }
  int hashes = 0;
  for (; i < f.size() && f[i] == '#'; ++i) ++hashes;
  if (i < f.size() && f[i] == '.') {
    for (++i; i < f.size() && f[i] == '#'; ++i) ++form.decimals;
  }
  if (i != f.size() || hashes == 0) throw std::invalid_argument("unknown number format");
  // "$$" gives two places, one of them taken by the dollar sign itself.
  form.integer_places = hashes + (form.dollar ? 1 : 0);
  form.width = static_cast<std::size_t>(form.integer_places) + (form.dollar ? 1 : 0) +
               (form.decimals > 0 ? 1 + static_cast<std::size_t>(form.decimals) : 0);
  return form;
}

// The decimal digits of a whole number of units, written to end at `end`;
// where they begin.
char* whole_digits(double units, char* end) {
  char* p = end;
  if (units < 18446744073709551616.0) {  // 2^64: every whole double below it converts exactly
    auto n = static_cast<std::uint64_t>(units);
    do {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    return p;
  }
  // A whole double is printed exactly.
  char text[360];
  const int n = std::snprintf(text, sizeof text, "%.0f", units);
  const auto length = static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1));
  p -= length;
  std::memcpy(p, text, length);
  return p;
}

}  // namespace

FormattedNumber::FormattedNumber(std::string_view format, float value) {
  const UsingForm form = parse_form(format);
  const double scaled =
      std::fabs(static_cast<double>(value)) * std::pow(10.0, static_cast<double>(form.decimals));
  // Rounded half away from zero. A single times 100 or less is exact in a
  // double, and so is half a unit added to it.
  const double units =
      form.decimals <= 2 && scaled < 1e15 ? std::trunc(scaled + 0.5) : std::round(scaled);
  const bool negative = value < 0 && units != 0.0;

  // The text is built from its end: the digits with the point before the
  // last `decimals` of them (and a "0" before a point that would lead),
  // then the dollar sign and the sign, then the padding or the overflow mark.
  char* const end = text_ + kRoom;
  char* begin = whole_digits(units, end);
  const auto decimals = static_cast<std::size_t>(form.decimals);
  if (decimals > 0) {
    while (static_cast<std::size_t>(end - begin) <= decimals) *--begin = '0';
    std::memmove(begin - 1, begin, static_cast<std::size_t>(end - begin) - decimals);
    --begin;
    end[-1 - static_cast<std::ptrdiff_t>(decimals)] = '.';
  }
  const std::size_t integer_digits =
      static_cast<std::size_t>(end - begin) - (decimals > 0 ? decimals + 1 : 0);
  const std::size_t used = integer_digits + (negative ? 1 : 0);
  if (form.dollar) *--begin = '$';
  if (negative) *--begin = '-';
  if (used > static_cast<std::size_t>(form.integer_places)) {
    *--begin = '%';
  } else {
    // Spaces before the text fill the form's width (as far as the room goes).
    const auto body = static_cast<std::size_t>(end - begin);
    const std::size_t pad = std::min(form.width > body ? form.width - body : 0,
                                     static_cast<std::size_t>(begin - text_));
    begin -= pad;
    std::memset(begin, ' ', pad);
  }
  begin_ = static_cast<std::size_t>(begin - text_);
}

std::string format_using(std::string_view format, float value) {
  return std::string(FormattedNumber(format, value).view());
}

}  // namespace rentora
