/*
 * Turns free text and numbers into test names made of letters, digits and underscores, joining
 * words by one underscore and spelling out line ends; text with nothing usable becomes "empty".
 */
#include "support/case_names.h"

#include <cctype>
#include <charconv>

namespace rentora::testing {
namespace {

bool is_alnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool is_digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string case_name(std::string_view text) {
  std::string out;
  bool word_start = true;
  auto next_word = [&] {
    if (!out.empty() && out.back() != '_') out += '_';
    word_start = true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool digit_follows = i + 1 < text.size() && is_digit(text[i + 1]);
    if (is_alnum(c)) {
      out += c;
      word_start = false;
    } else if (c == '\r' || c == '\n') {
      next_word();
      out += "ENTER";
      next_word();
    } else if (c == '-' && word_start && digit_follows) {
      // word_start is false after a letter or digit, so -1.5 becomes minus1p5 but 1-5 becomes 1_5.
      out += "minus";
    } else if (c == '.' && digit_follows) {
      out += 'p';
      word_start = false;
    } else {
      next_word();
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? "empty" : out;
}

std::string case_name(double value) {
  char buf[64];
  // Narrowing to float gives the shortest text that reads back as that float, so a double widened
  // from 0.1f becomes 0p1 without a tail of extra digits.
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
  return case_name(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

}  // namespace rentora::testing
