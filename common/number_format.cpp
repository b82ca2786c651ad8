#include "common/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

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

using number_form::fixed_digits;
using number_form::parse_form;
using number_form::UsingForm;

// The system's own formats, read when the program is built.
constexpr std::pair<std::string_view, UsingForm> kKnown[] = {
    {kMoneyFormat1, parse_form(kMoneyFormat1)},   {kMoneyFormat2, parse_form(kMoneyFormat2)},
    {kMoneyFormat3, parse_form(kMoneyFormat3)},   {kMoneyFormat4, parse_form(kMoneyFormat4)},
    {kInvoiceFormat, parse_form(kInvoiceFormat)},
};

UsingForm known_form(std::string_view f) {
  // The constants themselves are found by their address, any other text by its characters.
  for (const auto& [text, form] : kKnown) {
    if (f.data() == text.data() && f.size() == text.size()) return form;
  }
  for (const auto& [text, form] : kKnown) {
    if (f == text) return form;
  }
  return parse_form(f);
}

}  // namespace

void FormattedNumber::place_any(std::string_view format, float value) {
  const UsingForm form = known_form(format);
  if (place(form, value)) return;
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const double scale = form.decimals < 10 ? kScale[form.decimals] : std::pow(10.0, form.decimals);
  const double scaled = std::fabs(static_cast<double>(value)) * scale;
  // The text is built from its end: digits, then the dollar sign and the
  // sign before them, then the padding or the overflow mark.
  char* const end = text_ + kRoom;
  char* begin;
  std::size_t integer_digits = 0;
  // A single times 100 or less is exact in a double, and so is half a unit
  // added to it: the whole units are those of rounding half away from zero.
  const double units =
      form.decimals <= 2 && scaled < 1e15 ? std::trunc(scaled + 0.5) : std::round(scaled);
  const bool negative = value < 0 && units != 0.0;
  if (units < 1e15) {
    // Whole units below 2^53 are exact: their digits are those printf gives.
    begin = fixed_digits(static_cast<std::uint64_t>(units), form.decimals, end);
    const auto length = static_cast<std::size_t>(end - begin);
    integer_digits =
        form.decimals > 0 ? length - 1 - static_cast<std::size_t>(form.decimals) : length;
  } else {
    char text[360];
    const int n = std::snprintf(text, sizeof text, "%.*f", form.decimals, units / scale);
    const auto length =
        static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1));
    begin = end - length;
    std::memcpy(begin, text, length);
    const std::string_view number(begin, length);
    const std::size_t point = number.find('.');
    integer_digits = point == std::string_view::npos ? number.size() : point;
  }
  const std::size_t used = integer_digits + (negative ? 1 : 0);
  if (form.dollar) *--begin = '$';
  if (negative) *--begin = '-';
  if (used > static_cast<std::size_t>(form.integer_places)) {
    *--begin = '%';
  } else {
    // The padding goes before the text (the room holds every form of the
    // system; a wider one would be padded as far as the room goes).
    const auto body = static_cast<std::size_t>(end - begin);
    const std::size_t left = static_cast<std::size_t>(begin - text_);
    std::size_t pad = form.width > body ? form.width - body : 0;
    if (pad <= 16 && left >= 16) {
      std::memcpy(begin - 16, "                ", 16);
    } else {
      pad = std::min(pad, left);
      std::memset(begin - pad, ' ', pad);
    }
    begin -= pad;
  }
  begin_ = static_cast<std::uint16_t>(begin - text_);
}

std::string format_using(std::string_view format, float value) {
  return std::string(FormattedNumber(format, value).view());
}

}  // namespace rentora
