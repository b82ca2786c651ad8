#include "common/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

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
  bool negative = false;
  if (form.decimals <= 2 && scaled < 1e15) {
    // A single times 100 or less is exact in a double, and so is half a
    // unit added to it: the whole units are those of rounding half away
    // from zero, and below 2^53 their digits are those printf gives. The
    // amounts of an office fit 32 bits, whose arithmetic is the cheaper.
    if (scaled < 4e9) {
      const auto units = static_cast<std::uint32_t>(scaled + 0.5);
      negative = value < 0 && units != 0;
      begin = fixed_digits(units, form.decimals, end);
    } else {
      const auto units = static_cast<std::uint64_t>(scaled + 0.5);
      negative = value < 0 && units != 0;
      begin = fixed_digits(units, form.decimals, end);
    }
    const auto length = static_cast<std::size_t>(end - begin);
    integer_digits =
        form.decimals > 0 ? length - 1 - static_cast<std::size_t>(form.decimals) : length;
  } else {
    const double units = std::round(scaled);
    negative = value < 0 && units != 0.0;
    if (units < 1e15) {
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
