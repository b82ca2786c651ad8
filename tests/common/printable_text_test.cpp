// The tests of printable text by blocks, against their definition a byte at
// a time: every length around the block's, with a byte of every kind at
// every place.
#include "common/printable_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace rentora {
namespace {

bool printable_or_line_end(char c) {
  return printable(c) || c == '\r' || c == '\n';
}

TEST(PrintableText, BlocksTellWhatEachByteTells) {
  const char kinds[] = {' ',    '~',  'A',  '\x1F', '\x7F', '\x80', '\xC4',
                        '\xFF', '\0', '\r', '\n',   '\f',   '\x1B'};
  for (std::size_t length = 0; length <= 70; ++length) {
    const std::string plain(length, 'x');
    EXPECT_TRUE(all_printable(plain)) << length;
    EXPECT_TRUE(all_printable_or_line_ends(plain)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (const char kind : kinds) {
        std::string bytes = plain;
        bytes[at] = kind;
        EXPECT_EQ(all_printable(bytes), std::all_of(bytes.begin(), bytes.end(), printable))
            << length << " " << at << " " << int(kind);
        EXPECT_EQ(all_printable_or_line_ends(bytes),
                  std::all_of(bytes.begin(), bytes.end(), printable_or_line_end))
            << length << " " << at << " " << int(kind);
      }
    }
  }
}

}  // namespace
}  // namespace rentora
