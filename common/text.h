#pragma once
// The small text rules every dialogue shares: upper-casing answers, trimming,
// the numeric value of a typed text, and fixed-width fields.
#include <bit>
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
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}
inline std::uint32_t ordered_4(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap32(w);
  return w;
}

}  // namespace words

// Plain character-code comparison of two texts (bytes compared as unsigned);
// a text that is a beginning of the other is the smaller.
int compare_long(std::string_view a, std::string_view b);
inline int compare(std::string_view a, std::string_view b) {
  // Up to sixteen bytes are compared as two numbers: the first bytes and the
  // last ones, which overlap; where the first agree, the overlap agrees too
  // and the last decide.
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  if (n < 4 || n > 16) return compare_long(a, b);
  std::uint64_t x, y;
  if (n >= 8) {
    x = words::ordered_8(a.data());
    y = words::ordered_8(b.data());
    if (x == y) {
      x = words::ordered_8(a.data() + n - 8);
      y = words::ordered_8(b.data() + n - 8);
    }
  } else {
    x = std::uint64_t{words::ordered_4(a.data())} << 32 | words::ordered_4(a.data() + n - 4);
    y = std::uint64_t{words::ordered_4(b.data())} << 32 | words::ordered_4(b.data() + n - 4);
  }
  if (x != y) return x < y ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
inline bool less(std::string_view a, std::string_view b) {
  return compare(a, b) < 0;
}

// True when the texts are the same bytes; texts of up to 32 bytes are
// compared a word at a time in place.
inline bool equal(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  auto words_equal = [&](std::size_t at) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + at, 8);
    std::memcpy(&y, b.data() + at, 8);
    return x == y;
  };
  if (n >= 8 && n <= 16) return words_equal(0) && words_equal(n - 8);
  if (n > 16 && n <= 32) {
    return words_equal(0) && words_equal(8) && words_equal(n - 16) && words_equal(n - 8);
  }
  return a == b;
}

}  // namespace rentora::text
