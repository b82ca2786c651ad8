#include "common/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// The pairs of digits 00 to 99, for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of `n` units written to end at `p`, with the point before the
// last `decimals` of them and a "0" before a point that would lead; where
// they begin.
char* whole_digits(std::uint64_t n, std::size_t decimals, char* p) {
  const auto pair = [&p](std::uint64_t two) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * two, 2);
  };
  if (decimals > 0) {
    // The decimals, every one of them written, then the point.
    std::size_t left = decimals;
    for (; left >= 2; left -= 2) {
      pair(n % 100);
      n /= 100;
    }
    if (left == 1) {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    *--p = '.';
  }
  for (; n >= 100; n /= 100) pair(n % 100);
  if (n >= 10) {
    pair(n);
  } else {
    *--p = static_cast<char>('0' + n);
  }
  return p;
}

// The same for units held in a double (a whole number).
char* digits_of(double units, std::size_t decimals, char* end) {
  // Every whole double below 2^64 converts exactly.
  if (units < 18446744073709551616.0) {
    return whole_digits(static_cast<std::uint64_t>(units), decimals, end);
  }
  char* p = end;
  // A whole double is printed exactly; there are digits enough for the point.
  char text[360];
  const int n = std::snprintf(text, sizeof text, "%.0f", units);
  const auto length = static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1));
  p -= length + (decimals > 0 ? 1 : 0);
  std::memcpy(p, text, length - decimals);
  if (decimals > 0) {
    p[length - decimals] = '.';
    std::memcpy(p + length - decimals + 1, text + length - decimals, decimals);
  }
  return p;
}

}  // namespace

FormattedNumber::FormattedNumber(const NumberForm& form, float value) {
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const auto decimals = static_cast<std::size_t>(form.decimals);
  const double scale = decimals < 10 ? kScale[decimals] : std::pow(10.0, form.decimals);
  const double scaled = std::fabs(static_cast<double>(value)) * scale;

  // The text is built from its end: the digits, then the dollar sign and
  // the sign, then the padding or the overflow mark. Rounded half away from
  // zero: a single times 100 or less is exact in a double, and so is half a
  // unit added to it, so the whole units of an amount are those of the sum.
  char* const end = text_ + kRoom;
  char* begin = nullptr;
  bool zero = false;
  if (decimals <= 2 && scaled < 1e15) {
    const auto units = static_cast<std::uint64_t>(scaled + 0.5);
    begin = whole_digits(units, decimals, end);
    zero = units == 0;
  } else {
    const double units = std::round(scaled);
    begin = digits_of(units, decimals, end);
    zero = units == 0.0;
  }
  const bool negative = value < 0 && !zero;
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
