#include "common/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace rentora {
namespace {

// The conversion a character at a time, as the printout's plain file is to
// receive it: the measure for the conversion by runs of plain text.
std::string one_at_a_time(const std::string& printed) {
  std::string out;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(printed[i]);
    if (c == '\r' && i + 1 < printed.size() && printed[i + 1] == '\n') continue;
    if (c == 0x1B) {
      ++i;
      continue;
    }
    if (c == '\n' || c == '\r' || c == '\t' || c == '\f') {
      out.push_back(static_cast<char>(c));
    } else {
      cp437::append_utf8(out, cp437::to_unicode(c));
    }
  }
  return out;
}

// Printed bytes with one byte that is not plain text at every place of a
// run of plain text, at its ends and past them.
struct ConversionCase {
  const char* name;
  std::string special;
};

class PlainFileText : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PlainFileText, IsTheSameWhereverTheCharacterFalls) {
  const std::string special = GetParam().special;
  for (std::size_t at = 0; at <= 72; ++at) {
    for (std::size_t length : {at, at + 1, at + 15, at + 16, at + 17, at + 31, at + 32, at + 33,
                               std::size_t{48}, std::size_t{100}}) {
      std::string printed;
      for (std::size_t i = 0; i < length; ++i) printed.push_back(static_cast<char>('A' + i % 26));
      printed.insert(std::min(at, printed.size()), special);
      std::string appended = "KEPT";
      cp437::append_text_utf8(appended, printed);
      EXPECT_EQ(appended, "KEPT" + one_at_a_time(printed))
          << "at " << at << ", " << printed.size() << " bytes";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Characters, PlainFileText,
                         ::testing::Values(ConversionCase{"LineEnd", "\r\n"},
                                           ConversionCase{"FormFeed", "\f\r\n"},
                                           ConversionCase{"LoneCarriageReturn", "\r"},
                                           ConversionCase{"BoxCharacter", "\xC4"},
                                           ConversionCase{"Delete", "\x7F"},
                                           ConversionCase{"ControlGlyph", "\x1F"},
                                           ConversionCase{"PrinterControl", "\x1B\x45"},
                                           ConversionCase{"EscapeAtTheEnd", "\x1B"},
                                           ConversionCase{"SpaceAndTilde", " ~"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace rentora
