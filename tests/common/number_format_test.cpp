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
                                           ListCase{99.99f, " 99.99 "}, ListCase{0.1f, " .1 "},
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
  std::vector<float> values = {0.1f,        0.09999999f, 0.099999994f, 1234567.5f,
                               1234568.5f,  9999999.0f,  9999999.5f,   10000000.0f,
                               999999.94f,  99999.995f,  1e-5f,        3.4e38f,
                               1.0f / 3.0f, 2.0f / 3.0f, 45.005f,      0.125f};
  // Cents of an office's amounts, each power of ten's neighbours, and singles
  // spread over every exponent by their bit patterns.
  for (int cents = -200000; cents <= 200000; cents += 7)
    values.push_back(static_cast<float>(cents) / 100.0f);
  for (float ten = 0.1f; ten < 1e8f; ten *= 10) {
    values.push_back(std::nextafter(ten, 0.0f));
    values.push_back(ten);
    values.push_back(std::nextafter(ten, 1e9f));
  }
  for (std::uint32_t bits = 0x3D000000; bits < 0x4B800000; bits += 0x1357) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
    values.push_back(-f);
  }
  for (const float v : values) {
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

INSTANTIATE_TEST_SUITE_P(
    MoneyAndCounts, FormattedNumbers,
    ::testing::Values(
        FormatCase{kMoneyFormat1, 120, "  $120.00"}, FormatCase{kMoneyFormat1, -450, " -$450.00"},
        FormatCase{kMoneyFormat1, 12345.67f, "$12345.67"},
        FormatCase{kMoneyFormat1, 123456, "%$123456.00"}, FormatCase{kMoneyFormat1, 0, "    $0.00"},
        FormatCase{kMoneyFormat1, 99999, "$99999.00"},
        FormatCase{kMoneyFormat1, 100000, "%$100000.00"},
        FormatCase{kMoneyFormat1, -9999, "-$9999.00"},
        FormatCase{kMoneyFormat1, -10000, "%-$10000.00"},
        FormatCase{kMoneyFormat1, 0.5f, "    $0.50"},
        FormatCase{kMoneyFormat1, -0.25f, "   -$0.25"},
        FormatCase{kMoneyFormat1, 45.005f, "   $45.01"},  // stored just above .005
        FormatCase{kMoneyFormat1, 2.675f, "    $2.67"},   // stored just below .005,
        FormatCase{kMoneyFormat2, 1234567, "$1234567.00"},
        FormatCase{kMoneyFormat2, -450, "   -$450.00"},
        FormatCase{kMoneyFormat2, 12345678, "%$12345678.00"},
        // Around the largest cents that 32 bits hold, and past them.
        FormatCase{kMoneyFormat2, 39999996.0f, "%$39999996.00"},
        FormatCase{kMoneyFormat2, 40000000.0f, "%$40000000.00"},
        FormatCase{kMoneyFormat2, -42949672.0f, "%-$42949672.00"},
        FormatCase{kMoneyFormat2, 3.0e10f, "%$30000001024.00"},
        FormatCase{kMoneyFormat2, 1.0e20f, "%$100000002004087734272.00"},
        FormatCase{kInvoiceFormat, 450, "   $450.00"}, FormatCase{kMoneyFormat3, 7, "  7"},
        FormatCase{kMoneyFormat3, 2.5f, "  3"}, FormatCase{kMoneyFormat3, 1000, "%1000"},
        FormatCase{kMoneyFormat4, 25, "  25"}, FormatCase{kMoneyFormat4, -12, " -12"}),
    [](const auto& i) {
      return testing::case_name_of("width", i.param.format.size(), i.param.value);
    });

// A form by its definition: the value rounded half away from zero to the
// form's decimals, its digits as printf prints the whole units, the sign and
// the dollar sign before them, padded on the left to the form's width, or
// after a "%" when the sign and the integer digits need more places than
// the form has.
std::string format_by_printf(std::string_view format, float value) {
  const bool dollar = format.starts_with("$$");
  const std::size_t point = format.find('.');
  const std::size_t hashes =
      (point == std::string_view::npos ? format.size() : point) - (dollar ? 2 : 0);
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
  const double scaled = std::fabs(static_cast<double>(value)) * std::pow(10.0, decimals);
  double units = std::floor(scaled);
  if (scaled - units >= 0.5) units += 1;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", units);
  std::string digits(buf);
  if (decimals > 0) {
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  }
  const bool negative = value < 0 && units != 0;
  const std::size_t integer_digits =
      digits.size() - (decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0);
  const std::string body = std::string(negative ? "-" : "") + (dollar ? "$" : "") + digits;
  if (integer_digits + (negative ? 1 : 0) > hashes + (dollar ? 1 : 0)) return "%" + body;
  return std::string(format.size() > body.size() ? format.size() - body.size() : 0, ' ') + body;
}

// Every form of the system, given as its constant or as any other text, on
// a sweep of amounts from cents to past the forms' widths, of either sign,
// the small counts and singles spread over every exponent.
TEST(FormattedNumbers, AreThoseOfTheirDefinitionAcrossTheAmounts) {
  std::vector<float> values = {0,      -0.0f,   0.005f,  0.125f,  0.375f,
                               2.675f, 45.005f, 3.4e38f, -3.4e38f};
  for (int cents = -120000; cents <= 120000; cents += 7)
    values.push_back(static_cast<float>(cents) / 100);
  for (float v = 1; v < 5e7f; v *= 1.37f) {
    values.push_back(v);
    values.push_back(-v);
    values.push_back(v + 0.005f);
  }
  for (int n = -1200; n <= 1200; ++n) values.push_back(static_cast<float>(n));
  for (std::uint32_t bits = 0x3C000000; bits < 0x7F000000; bits += 0x13579) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
    values.push_back(-f);
  }
  for (const std::string_view form :
       {kMoneyFormat1, kMoneyFormat2, kMoneyFormat3, kMoneyFormat4, kInvoiceFormat}) {
    const std::string copy(form);
    for (const float v : values) {
      ASSERT_EQ(format_using(form, v), format_by_printf(form, v))
          << form << " " << std::hexfloat << v;
      ASSERT_EQ(FormattedNumber(copy, v).view(), format_using(form, v)) << form << " " << v;
    }
  }
}

}  // namespace
}  // namespace rentora
