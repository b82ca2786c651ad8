#include "common/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace rentora {
namespace {

// The order by bytes as unsigned characters, a beginning before the whole.
int by_bytes(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = n > 0 ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Texts of every length up to 40 against copies that differ in one byte at
// each place (up, down, and into the PC characters above 127), and against
// their own beginnings and longer forms: compare and equal agree with the
// plain byte order everywhere, wherever the words they are read in meet.
TEST(TextOrder, CompareAndEqualFollowTheBytesAtEveryLengthAndPlace) {
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('A' + (i * 7) % 26);
    std::vector<std::string> others = {text, text + " ", text + "\xC4", text.substr(0, size / 2)};
    for (std::size_t at = 0; at < size; ++at) {
      for (const char c : {'\x01', '@', 'Z', '\x80', '\xFF'}) {
        std::string other = text;
        other[at] = c;
        others.push_back(other);
      }
    }
    for (const std::string& other : others) {
      EXPECT_EQ(text::compare(text, other), by_bytes(text, other)) << text << " / " << other;
      EXPECT_EQ(text::compare(other, text), by_bytes(other, text)) << other << " / " << text;
      EXPECT_EQ(text::equal(text, other), text == other) << text << " / " << other;
    }
  }
}

}  // namespace
}  // namespace rentora
