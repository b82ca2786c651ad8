#pragma once
// How numbers are shown on the screen and the printer: list numbers and the
// formatted money and count forms.
#include <cstddef>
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

// A form read from its text: "$$" for a dollar sign, then "#" for each
// integer place and ".##" for the decimals. A NumberFormat constant reads
// its form as the program is compiled.
struct NumberForm {
  bool dollar = false;
  int integer_places = 0;  // places for the sign and the integer digits
  int decimals = 0;
  std::size_t width = 0;  // the places of the whole form
};

constexpr NumberForm number_form(std::string_view f) {
  NumberForm form;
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

// A format of the system, named by a constant: its text, and its form read
// as the program is compiled.
class NumberFormat {
 public:
  consteval NumberFormat(std::string_view text) : text_(text), form_(number_form(text)) {}
  constexpr operator std::string_view() const { return text_; }
  constexpr const NumberForm& form() const { return form_; }

 private:
  std::string_view text_;
  NumberForm form_;
};

// The four money formats of the shared settings.
inline constexpr NumberFormat kMoneyFormat1{"$$####.##"};
inline constexpr NumberFormat kMoneyFormat2{"$$######.##"};
inline constexpr NumberFormat kMoneyFormat3{"###"};
inline constexpr NumberFormat kMoneyFormat4{"####"};
// The wider money form of the rent invoices.
inline constexpr NumberFormat kInvoiceFormat{"$$#####.##"};

// The text of format_using held in place, for the printer's lines: nothing
// is allocated.
class FormattedNumber {
 public:
  FormattedNumber(std::string_view format, float value)
      : FormattedNumber(number_form(format), value) {}
  FormattedNumber(const NumberFormat& format, float value)
      : FormattedNumber(format.form(), value) {}
  FormattedNumber(const NumberForm& form, float value);
  std::string_view view() const { return std::string_view(text_ + begin_, kRoom - begin_); }
  operator std::string_view() const { return view(); }

 private:
  // Room for the widest text of a single in any form of the system.
  static constexpr std::size_t kRoom = 400;
  char text_[kRoom];
  std::size_t begin_ = 0;
};

}  // namespace rentora
