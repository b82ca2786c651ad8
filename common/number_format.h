#pragma once
// How numbers are shown on the screen and the printer: list numbers and the
// formatted money and count forms.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rentora {

// A number printed as a value: a space (or "-"), the shortest decimal form
// with at most 7 significant digits, no leading zero before the point, then
// one space. 7 prints as " 7 ", -450 as "-450 ", 0.5 as " .5 ".
std::string list_number(float value);

// A number in one of the formats "$$####.##", "$$######.##", "$$#####.##",
// "###" or "####": right-aligned, rounded; a value too wide for the format
// is printed in full after a "%".
std::string format_using(std::string_view format, float value);

// The four money formats of the shared settings.
inline constexpr std::string_view kMoneyFormat1 = "$$####.##";
inline constexpr std::string_view kMoneyFormat2 = "$$######.##";
inline constexpr std::string_view kMoneyFormat3 = "###";
inline constexpr std::string_view kMoneyFormat4 = "####";
// The wider money form of the rent invoices.
inline constexpr std::string_view kInvoiceFormat = "$$#####.##";

namespace number_form {

struct UsingForm {
  bool dollar = false;
  int integer_places = 0;  // places for sign and integer digits
  int decimals = 0;
  std::size_t width = 0;  // the places of the whole form
};

constexpr UsingForm parse_form(std::string_view f) {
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
  form.width = static_cast<std::size_t>(form.integer_places) + (form.dollar ? 1 : 0) +
               (form.decimals > 0 ? 1 + static_cast<std::size_t>(form.decimals) : 0);
  return form;
}

// "00" to "99", for writing two digits at a time.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of `units` (the value in units of the last decimal
// place) ending at `end`, with the point before the last `decimals` of them
// and "0" before a point that would lead; returns where they begin.
template <typename Units>
[[gnu::always_inline]] inline char* fixed_digits(Units units, int decimals, char* end) {
  char* p = end;
  if (decimals == 2) {
    const auto cents = static_cast<std::size_t>(units % 100);
    units /= 100;
    *--p = kDigitPairs[2 * cents + 1];
    *--p = kDigitPairs[2 * cents];
    *--p = '.';
  } else {
    for (int d = 0; d < decimals; ++d) {
      *--p = static_cast<char>('0' + units % 10);
      units /= 10;
    }
    if (decimals > 0) *--p = '.';
  }
  while (units >= 100) {
    const auto pair = static_cast<std::size_t>(units % 100);
    units /= 100;
    *--p = kDigitPairs[2 * pair + 1];
    *--p = kDigitPairs[2 * pair];
  }
  if (units >= 10) {
    *--p = kDigitPairs[2 * units + 1];
    *--p = kDigitPairs[2 * units];
  } else {
    *--p = static_cast<char>('0' + units);
  }
  return p;
}

}  // namespace number_form

// The same text held in place, for the printer's lines: nothing is allocated.
// The money and count forms of the shared settings, given as their
// constants, are placed inline for the amounts of an office.
class FormattedNumber {
 public:
  [[gnu::always_inline]] FormattedNumber(std::string_view format, float value) {
    static constexpr number_form::UsingForm kForm1 = number_form::parse_form(kMoneyFormat1);
    static constexpr number_form::UsingForm kForm3 = number_form::parse_form(kMoneyFormat3);
    if (format.data() == kMoneyFormat1.data() && format.size() == kMoneyFormat1.size()) {
      if (place(kForm1, value)) return;
    } else if (format.data() == kMoneyFormat3.data() && format.size() == kMoneyFormat3.size()) {
      // The counts of the reports (line and property numbers) are whole
      // numbers below 1000: their texts are looked up.
      const auto whole = static_cast<int>(value);
      if (value >= 0 && value < 1000 && static_cast<float>(whole) == value) {
        std::memcpy(text_ + kRoom - 4, kCounts[static_cast<std::size_t>(whole)].data(), 4);
        begin_ = kRoom - 3;
        return;
      }
      if (place(kForm3, value)) return;
    }
    place_any(format, value);
  }
  std::string_view view() const { return std::string_view(text_ + begin_, kRoom - begin_); }
  operator std::string_view() const { return view(); }

 private:
  static constexpr std::size_t kRoom = 400;

  // "   0" to " 999": the form "###" of the whole numbers below 1000, after
  // a byte that is no part of it.
  static constexpr std::array<std::array<char, 4>, 1000> kCounts = [] {
    std::array<std::array<char, 4>, 1000> counts{};
    for (int n = 0; n < 1000; ++n) {
      auto& c = counts[static_cast<std::size_t>(n)];
      c = {' ', n >= 100 ? static_cast<char>('0' + n / 100) : ' ',
           n >= 10 ? static_cast<char>('0' + n / 10 % 10) : ' ', static_cast<char>('0' + n % 10)};
    }
    return counts;
  }();

  // The common case: a form of whole numbers or cents, at most 16 places
  // wide, and a value whose units fit 32 bits; false for any other. Rounding
  // is half away from zero (a single times 100 plus one half is exact in a
  // double).
  [[gnu::always_inline]] bool place(const number_form::UsingForm& form, float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    if (form.width > 16 ||
        !((form.decimals == 2 && magnitude < 4e7) || (form.decimals == 0 && magnitude < 4e9))) {
      return false;
    }
    const auto units =
        static_cast<std::uint32_t>(magnitude * (form.decimals == 2 ? 100.0 : 1.0) + 0.5);
    char* const end = text_ + kRoom;
    char* begin = number_form::fixed_digits(units, form.decimals, end);
    const auto integer_digits = static_cast<int>(end - begin) - (form.decimals == 2 ? 3 : 0);
    const bool negative = value < 0 && units != 0;
    if (form.dollar) *--begin = '$';
    if (negative) *--begin = '-';
    if (integer_digits + (negative ? 1 : 0) > form.integer_places) {
      *--begin = '%';
    } else {
      // Spaces before the text fill the form's width exactly.
      std::memcpy(begin - 16, "                ", 16);
      begin = end - form.width;
    }
    begin_ = static_cast<std::uint16_t>(begin - text_);
    return true;
  }
  // Any form and value.
  void place_any(std::string_view format, float value);

  char text_[kRoom];
  std::uint16_t begin_ = 0;
};

}  // namespace rentora
