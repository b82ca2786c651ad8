#include "common/page_position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace rentora {
namespace {

// Each line ends in a carriage return and a line feed, and the default width of 79 leaves one
// column of 80 free.
std::string lines(int count, char fill = 'X', int width = 79) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += std::string(static_cast<std::size_t>(width), fill) + "\r\n";
  return out;
}

// Bytes as the printer receives them, in the pieces they were sent in, and
// the line of the form where the paper then stands.
struct FormCase {
  const char* name;
  std::vector<std::string> sends;
  int line;
};

class FormFollowing : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormFollowing, CountsLineEndsAndFormFeeds) {
  PagePosition page;
  for (const std::string& bytes : GetParam().sends) page.follow(bytes);
  EXPECT_EQ(page.line(), GetParam().line);
}

// The line counts from 0 and returns to 0 after the 66th line end, so 67 lines give 1 and 200 give
// 2. The line end right after a form feed is not counted, even when it comes in a later send; once
// text stands between them, it is.
INSTANTIATE_TEST_SUITE_P(
    Sends, FormFollowing,
    ::testing::Values(
        FormCase{"Nothing", {}, 0}, FormCase{"LongLines", {lines(65)}, 65},
        FormCase{"The66thLineEndsTheForm", {lines(67)}, 1},
        FormCase{"SeveralFormsInOneSend", {lines(200)}, 200 % 66},
        FormCase{"EmptyLines", {"\r\n\r\n\r\n"}, 3},
        FormCase{"BoxCharactersAreText", {lines(3, '\xC4', 80)}, 3},
        FormCase{"AFormFeedLinePrintsNoLine", {lines(5) + "\f\r\n"}, 0},
        FormCase{"TextAfterAFormFeedPrintsItsLine", {lines(5) + "\fTOTAL\r\n"}, 1},
        FormCase{"AFormFeedInsideALongLine",
                 {lines(2) + std::string(37, 'A') + "\f" + std::string(40, 'B') + "\r\n"},
                 1},
        FormCase{"AFormFeedAndItsLineEndSentApart", {lines(4) + "\f", "\r\n", "NEXT\r\n"}, 1},
        FormCase{"ALineEndSentApartFromItsText", {"TEXT OF THE LINE\r", "\n", "MORE"}, 1}),
    [](const auto& i) { return std::string(i.param.name); });

// Line ends are counted a block at a time: every length around the blocks'
// and their runs, with a line end, a form feed or a box character at every
// place and line ends everywhere.
TEST(LineEnds, AreCountedAsByteByByte) {
  for (const std::size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 100, 4079, 4080, 4081, 8200}) {
    for (const char fill : {'X', '\n'}) {
      const std::string plain(length, fill);
      const auto expected = static_cast<std::size_t>(std::count(plain.begin(), plain.end(), '\n'));
      EXPECT_EQ(line_ends_in(plain), expected) << length;
      for (std::size_t at = 0; at<length; at += length> 100 ? 97 : 1) {
        for (const char kind : {'\n', '\f', '\xC4'}) {
          std::string bytes = plain;
          bytes[at] = kind;
          EXPECT_EQ(line_ends_in(bytes),
                    static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')))
              << length << " " << at << " " << int(kind);
        }
      }
    }
  }
}

}  // namespace
}  // namespace rentora
