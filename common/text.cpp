/*
 * Works byte by byte on views and hands back new strings, leaving the caller's text as it was.
 * Numbers take one path: value_of and parse_number skip leading spaces, let scan_number find the
 * number's extent and value, and then differ over the rest. The first ignores trailing text and
 * limits a value too large for a float; the second refuses both.
 */
#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace rentora::text {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Zero bytes count as padding here and in is_blank, while trim stops at one.
std::string trim_right(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return std::string(s.substr(0, e));
}

std::string replace_all(std::string_view s, char from, char to) {
  std::string out(s);
  for (char& c : out) {
    if (c == from) c = to;
  }
  return out;
}

std::string fit(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, std::min(width, s.size())));
  out.resize(width, ' ');
  return out;
}

std::string left(std::string_view s, std::size_t n) {
  return std::string(s.substr(0, std::min(n, s.size())));
}

bool is_blank(std::string_view s) {
  for (char c : s) {
    if (c != ' ' && c != '\0') return false;
  }
  return true;
}

namespace {

// Scans a number starting at `i`; returns the index after it, or `i` when no
// digits were found. `value` receives the number in single precision.
std::size_t scan_number(std::string_view s, std::size_t i, double& value) {
  const std::size_t start = i;
  std::string digits;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) digits.push_back(s[i++]);
  bool any = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    digits.push_back(s[i++]);
    any = true;
  }
  if (i < s.size() && s[i] == '.') {
    digits.push_back(s[i++]);
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      digits.push_back(s[i++]);
      any = true;
    }
  }
  // A lone sign or point has no digits, so "-" is no number and `value` is left alone.
  if (!any) return start;
  // D marks an exponent too and is rewritten as "e", which strtod reads: "1D3" becomes "1e3",
  // 1000.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    bool exp_digits = false;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      exp.push_back(s[j++]);
      exp_digits = true;
    }
    // An exponent without digits is left unread: for "12E" the index stays on the E, so value_of
    // gives 12 and parse_number refuses.
    if (exp_digits) {
      digits += exp;
      i = j;
    }
  }
  value = std::strtod(digits.c_str(), nullptr);
  return i;
}

bool fits_single(double v) {
  return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

}  // namespace

float value_of(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  double v = 0;
  if (scan_number(s, i, v) == i) return 0.0f;
  // "1E39" is past the largest float and gives that largest float; converting it directly would be
  // undefined.
  if (!fits_single(v))
    return v < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

std::optional<float> parse_number(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  double v = 0;
  std::size_t end = scan_number(s, i, v);
  if (end == i) return std::nullopt;
  while (end < s.size() && s[end] == ' ') ++end;
  if (end != s.size() || !fits_single(v)) return std::nullopt;
  return static_cast<float>(v);
}

bool has_date_dashes(std::string_view s) {
  // The length is tested first so that both positions exist; the other six characters are not
  // looked at.
  return s.size() == 8 && s[2] == '-' && s[5] == '-';
}

}  // namespace rentora::text
