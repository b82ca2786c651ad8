/*
 * Checks two ways of printing a single: the list form, with a sign column and a trailing space,
 * and the form laid out by a format string. Tables give exact texts for both. The list form is
 * then compared over a wide sweep with a second implementation built on printf, and the shared
 * format constants are compared with equal text that takes the general path.
 */
#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace rentora {
namespace {

struct ListCase {
  float value;
  const char* shown;
};

class ListNumbers : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListNumbers, PrintSignDigitsAndATrailingSpace) {
  EXPECT_EQ(list_number(GetParam().value), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, ListNumbers,
                         ::testing::Values(ListCase{7, " 7 "}, ListCase{-450, "-450 "},
                                           ListCase{125.5f, " 125.5 "}, ListCase{0.5f, " .5 "},
                                           ListCase{-0.25f, "-.25 "}, ListCase{0, " 0 "},
                                           ListCase{1234567, " 1234567 "},
                                           ListCase{99.99f, " 99.99 "},
                                           ListCase{0.1f, " .1 "},
                                           ListCase{25, " 25 "}),
                         [](const auto& i) { return testing::case_name_of(i.param.value); });

// The list form by its definition: printf's "%.7G" with the sign in front
// and a leading zero before the point left out.
std::string list_number_by_printf(float value) {
  // Both zeros leave here, so a negative zero shows no minus sign.
  if (value == 0.0f) return " 0 ";
  char buf[48];
  // The magnitude is printed without its sign, which is added at the end. %G turns to an exponent
  // below 0.0001 and from 1E+07 on, so 10000000 becomes " 1E+07 " while 9999999 stays in plain
  // digits.
  std::snprintf(buf, sizeof buf, "%.7G", std::fabs(static_cast<double>(value)));
  std::string digits(buf);
  // 0.5 prints as "0.5" and becomes ".5". The test for the point keeps a text such as "0" whole.
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  return (value < 0 ? "-" : " ") + digits + " ";
}

TEST(ListNumbers, AreThoseOfTheirDefinitionAcrossTheSingles) {
  // Values where rounding to seven digits is delicate: 1234567.5 and 1234568.5 are exact halves at
  // the last digit, and 999999.94 lies just under a power of ten. The others reach the exponent
  // form at both ends.
  std::vector<float> values = {0.1f, 0.09999999f, 0.099999994f, 1234567.5f, 1234568.5f,
                               9999999.0f, 9999999.5f, 10000000.0f, 999999.94f, 99999.995f,
                               1e-5f, 3.4e38f, 1.0f / 3.0f, 2.0f / 3.0f, 45.005f, 0.125f};
  // Cents of an office's amounts, each power of ten's neighbours, and singles
  // spread over every exponent by their bit patterns.
  for (int cents = -200000; cents <= 200000; cents += 7) values.push_back(static_cast<float>(cents) / 100.0f);
  for (float ten = 0.1f; ten < 1e8f; ten *= 10) {
    values.push_back(std::nextafter(ten, 0.0f));
    values.push_back(ten);
    values.push_back(std::nextafter(ten, 1e9f));
  }
  // The patterns run from 0.03125 up to just below 16777216. A step of 4951 patterns takes about
  // 1694 samples from each power of two, since each holds 8388608 of them.
  for (std::uint32_t bits = 0x3D000000; bits < 0x4B800000; bits += 0x1357) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
    values.push_back(-f);
  }
  for (const float v : values) {
    // A failure prints the value in hexadecimal, because a decimal print could show two
    // neighbouring singles alike.
    ASSERT_EQ(list_number(v), list_number_by_printf(v)) << std::hexfloat << v;
  }
}

TEST(ListNumbers, AtMostSevenSignificantDigits) {
  EXPECT_EQ(list_number(1234.5678f), " 1234.568 ");
  EXPECT_EQ(list_number(1.0f / 3.0f), " .3333333 ");
}

struct FormatCase {
  std::string_view format;
  float value;
  const char* shown;
};

class FormattedNumbers : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormattedNumbers, AreRightAlignedAndOverflowWithAPercentSign) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(format_using(c.format, c.value), c.shown) << c.format << " " << c.value;
}

// A number too long for its field is printed whole behind a percent sign instead of being cut. The
// first money form is nine characters wide, so "-$9999.00" just fits and "-$10000.00", with ten,
// gets the sign. The cents of 42949672 dollars are 4294967200, just under the 32-bit limit of
// 4294967295, and 3.0e10 shows the exact value of the nearest single, 30000001024.
INSTANTIATE_TEST_SUITE_P(
    MoneyAndCounts, FormattedNumbers,
    ::testing::Values(FormatCase{kMoneyFormat1, 120, "  $120.00"},
                      FormatCase{kMoneyFormat1, -450, " -$450.00"},
                      FormatCase{kMoneyFormat1, 12345.67f, "$12345.67"},
                      FormatCase{kMoneyFormat1, 123456, "%$123456.00"},
                      FormatCase{kMoneyFormat1, 0, "    $0.00"},
                      FormatCase{kMoneyFormat1, 99999, "$99999.00"},
                      FormatCase{kMoneyFormat1, 100000, "%$100000.00"},
                      FormatCase{kMoneyFormat1, -9999, "-$9999.00"},
                      FormatCase{kMoneyFormat1, -10000, "%-$10000.00"},
                      FormatCase{kMoneyFormat1, 0.5f, "    $0.50"},
                      FormatCase{kMoneyFormat1, -0.25f, "   -$0.25"},
                      FormatCase{kMoneyFormat1, 45.005f, "   $45.01"},  // stored just above .005
                      FormatCase{kMoneyFormat1, 2.675f, "    $2.67"},  // stored just below .005,
                      FormatCase{kMoneyFormat2, 1234567, "$1234567.00"},
                      FormatCase{kMoneyFormat2, -450, "   -$450.00"},
                      FormatCase{kMoneyFormat2, 12345678, "%$12345678.00"},
                      // Around the largest cents that 32 bits hold, and past them.
                      FormatCase{kMoneyFormat2, 39999996.0f, "%$39999996.00"},
                      FormatCase{kMoneyFormat2, 40000000.0f, "%$40000000.00"},
                      FormatCase{kMoneyFormat2, -42949672.0f, "%-$42949672.00"},
                      FormatCase{kMoneyFormat2, 3.0e10f, "%$30000001024.00"},
                      FormatCase{kMoneyFormat2, 1.0e20f, "%$100000002004087734272.00"},
                      FormatCase{kInvoiceFormat, 450, "   $450.00"},
                      FormatCase{kMoneyFormat3, 7, "  7"},
                      FormatCase{kMoneyFormat3, 2.5f, "  3"},
                      FormatCase{kMoneyFormat3, 1000, "%1000"},
                      FormatCase{kMoneyFormat4, 25, "  25"},
                      FormatCase{kMoneyFormat4, -12, " -12"}),
    [](const auto& i) {
      // GoogleTest wants a different name for each case, and -450 occurs under two formats, so the
      // length of the format is part of the name.
      return testing::case_name_of("width", i.param.format.size(), i.param.value);
    });

// The shared forms are placed by a way of their own; the same form given as
// any other text goes the general way. Both agree on a sweep of amounts from
// cents to past the forms' widths, of either sign, and on the small counts.
TEST(FormattedNumbers, TheSharedFormsAgreeWithTheGeneralWay) {
  // The copies hold the same characters at another address, which is how they count as other text.
  const std::string money(kMoneyFormat1), count(kMoneyFormat3);
  std::vector<float> values;
  for (int cents = -120000; cents <= 120000; cents += 7) values.push_back(static_cast<float>(cents) / 100);
  for (float v = 1; v < 5e7f; v *= 1.37f) {
    values.push_back(v);
    values.push_back(-v);
    // The added half cent puts amounts near a rounding boundary. From 131072 up, singles lie 1/64
    // apart and the addition no longer changes the value.
    values.push_back(v + 0.005f);
  }
  // Whole numbers cross the limits of the three-character count form on both sides: 999 and -99
  // fit, 1000 and -100 do not.
  for (int n = -1200; n <= 1200; ++n) values.push_back(static_cast<float>(n));
  for (const float v : values) {
    // Both temporaries live until the comparison is done, so neither view is read after its object
    // is gone.
    ASSERT_EQ(FormattedNumber(kMoneyFormat1, v).view(), FormattedNumber(money, v).view()) << v;
    ASSERT_EQ(FormattedNumber(kMoneyFormat3, v).view(), FormattedNumber(count, v).view()) << v;
  }
}

}  // namespace
}  // namespace rentora
