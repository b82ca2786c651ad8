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

// The digits of `n` units written to end at `p`, with the point before the
// last `decimals` of them and a "0" before a point that would lead; where
// they begin.
template <typename Whole>
char* whole_digits(Whole n, std::size_t decimals, char* p) {
  std::size_t written = 0;
  do {
    if (decimals > 0 && written == decimals) *--p = '.';
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
    ++written;
  } while (n > 0 || written <= decimals);
  return p;
}

// The same for units held in a double (a whole number).
char* digits_of(double units, std::size_t decimals, char* end) {
  // Every whole double below 2^64 converts exactly; the amounts of an office
  // (in cents) are below 2^32.
  if (units < 4294967296.0) return whole_digits(static_cast<std::uint32_t>(units), decimals, end);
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

FormattedNumber::FormattedNumber(std::string_view format, float value) {
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const UsingForm form = parse_form(format);
  const auto decimals = static_cast<std::size_t>(form.decimals);
  const double scale = decimals < 10 ? kScale[decimals] : std::pow(10.0, form.decimals);
  const double scaled = std::fabs(static_cast<double>(value)) * scale;
  // Rounded half away from zero. A single times 100 or less is exact in a
  // double, and so is half a unit added to it.
  const double units =
      decimals <= 2 && scaled < 1e15 ? std::trunc(scaled + 0.5) : std::round(scaled);
  const bool negative = value < 0 && units != 0.0;

  // The text is built from its end: the digits, then the dollar sign and
  // the sign, then the padding or the overflow mark.
  char* const end = text_ + kRoom;
  char* begin = digits_of(units, decimals, end);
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
