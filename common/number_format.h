#pragma once
// How numbers are shown on the screen and the printer: list numbers and the
// formatted money and count forms.
#include <cstddef>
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

// The text of format_using held in place, for the printer's lines: nothing
// is allocated.
class FormattedNumber {
 public:
  FormattedNumber(std::string_view format, float value);
  std::string_view view() const { return std::string_view(text_ + begin_, kRoom - begin_); }
  operator std::string_view() const { return view(); }

 private:
  // Room for the widest text of a single in any form of the system.
  static constexpr std::size_t kRoom = 400;
  char text_[kRoom];
  std::size_t begin_ = 0;
};

}  // namespace rentora
