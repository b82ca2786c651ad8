#pragma once
// The small text rules every dialogue shares: upper-casing answers, trimming,
// the numeric value of a typed text, and fixed-width fields.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace rentora::text {

// Upper case of the letters a-z only, as answers are compared.
std::string upper(std::string_view s);

std::string trim(std::string_view s);        // leading and trailing spaces removed
std::string trim_right(std::string_view s);  // trailing spaces (and zero bytes) removed

inline bool starts_with(std::string_view s, std::string_view prefix) {
  return s.starts_with(prefix);
}

// Every `from` replaced by `to` (dates typed with "/" are stored with "-").
std::string replace_all(std::string_view s, char from, char to);

// `s` cut or padded with spaces to exactly `width` characters.
std::string fit(std::string_view s, std::size_t width);

// The first `n` characters (all of them when shorter).
std::string left(std::string_view s, std::size_t n);

// True when the text holds only spaces and zero bytes (a field never written).
bool is_blank(std::string_view s);

// The numeric value of the leading number of a text: leading spaces skipped,
// an optional sign, digits with an optional point and exponent; 0 when the
// text does not start with a number. "12ABC" is 12.
float value_of(std::string_view s);

// The value of a text that is one number and nothing else (spaces around it
// allowed); nothing when it is not a number. An empty text is not handled here.
std::optional<float> parse_number(std::string_view s);

// A date text "MM-DD-YY": 8 characters with "-" at positions 3 and 6.
bool has_date_dashes(std::string_view s);

}  // namespace rentora::text

namespace rentora::text {

namespace words {

// The bytes at `p` as a number in their order (the first the highest).
inline std::uint64_t ordered_8(const char* p) {
  std::uint64_t w = 0;
  for (int i = 0; i < 8; ++i) w = w << 8 | static_cast<unsigned char>(p[i]);
  return w;
}
inline std::uint32_t ordered_4(const char* p) {
  std::uint32_t w = 0;
  for (int i = 0; i < 4; ++i) w = w << 8 | static_cast<unsigned char>(p[i]);
  return w;
}

}  // namespace words

// Plain character-code comparison of two texts (bytes compared as unsigned,
// as memcmp compares them); a text that is a beginning of the other is the
// smaller. -1, 0 or 1.
inline int compare(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}
inline bool less(std::string_view a, std::string_view b) {
  return a < b;
}

// True when the texts are the same bytes.
inline bool equal(std::string_view a, std::string_view b) {
  return a == b;
}

}  // namespace rentora::text
