#pragma once
// The CSV forms both the rentora tool's exports and the printer's document
// index write (RFC 4180): a text field quoted where it needs it, with the
// guard that keeps spreadsheets from taking it for a formula, and amounts in
// two decimals as the reports print them.
#include <charconv>
#include <string>
#include <string_view>

namespace rentora::csv {

// An amount as the printed reports round it (to the nearest cent, halves
// away from zero), with two decimals and a leading minus: "-1234.50",
// "0.00". A value that rounds to zero is never "-0.00".
std::string amount_text(float value);
// The same written at `out`, which has room for kAmountRoom bytes; returns
// the end of what was written.
inline constexpr int kAmountRoom = 64;
char* write_large_amount(char* out, float value);
inline char* write_amount(char* out, float value) {
  // The same rounding as the money formats of the reports: the single's
  // value to the nearest cent, halves away from zero. A single times 100 is
  // exact in a double, and so is adding one half below 2^52: the whole part
  // is then the rounded value.
  const double hundredfold =
      (value < 0 ? -static_cast<double>(value) : static_cast<double>(value)) * 100.0;
  if (!(hundredfold < 1e15)) return write_large_amount(out, value);
  const auto cents = static_cast<unsigned long long>(hundredfold + 0.5);
  if (value < 0 && cents != 0) *out++ = '-';
  out = std::to_chars(out, out + 24, cents / 100).ptr;
  const auto hundredths = static_cast<unsigned>(cents % 100);
  out[0] = '.';
  out[1] = static_cast<char>('0' + hundredths / 10);
  out[2] = static_cast<char>('0' + hundredths % 10);
  out += 3;
  return out;
}

// A spreadsheet opening a CSV file takes a field that begins with "=", "+",
// "-", "@", a tab or a carriage return for a formula, so a remark typed as
// "=HYPERLINK(...)" would be a live formula. Such a text field is written
// with an apostrophe in front, which spreadsheets read as "this is text" and
// do not show. A field that already begins with apostrophes before one of
// those characters gets one more, so that the guard can always be taken
// off again: the fields that carry one are exactly those whose apostrophes
// are followed by one of the characters. Numbers are never guarded.
inline bool starts_a_formula(char c) {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}
bool needs_formula_guard(std::string_view field);
// A CSV field as it was before the guard: one leading apostrophe removed
// where the field carries the guard.
std::string_view without_formula_guard(std::string_view field);

// True when a text field must be quoted: it holds a comma, a quote or a
// line end.
bool needs_quotes(std::string_view text);

// Writes `text` (UTF-8) as one CSV field through `put`, which takes a char
// or a string_view: the guard where it needs one, in quotes when `quote`,
// each quote inside doubled.
template <class Put>
void write_text_field(std::string_view text, bool quote, Put&& put) {
  const bool guard = !text.empty() && (starts_a_formula(text[0]) ||
                                       (text[0] == '\'' && needs_formula_guard(text)));
  if (!quote) {
    if (guard) put('\'');
    put(text);
    return;
  }
  put('"');
  if (guard) put('\'');
  for (const char c : text) {
    if (c == '"') put('"');
    put(c);
  }
  put('"');
}

// The same at the end of `row`.
void append_text_field(std::string& row, std::string_view text);

}  // namespace rentora::csv
