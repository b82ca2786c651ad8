#pragma once
// Rows of an export written as CSV (a header row, fields quoted where they
// need it, CR LF line ends) or as JSON Lines (one object per row, keyed by
// the header names), with amounts in two decimals as the reports print them.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rentora::tool {

enum class OutputFormat { Csv, JsonLines };

enum class ColumnKind { Text, Integer, Amount };

struct Column {
  const char* name;
  ColumnKind kind;
};

// An amount as the printed reports round it (to the nearest cent, halves
// away from zero), with two decimals and a leading minus: "-1234.50",
// "0.00". A value that rounds to zero is never "-0.00".
std::string amount_text(float value);
// An amount in whole cents, rounded as amount_text rounds it.
inline long long whole_cents(float value) {
  return std::llround(static_cast<double>(value) * 100.0);
}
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

// An amount as the export writes it or as a person types it: an optional
// minus, at most seven digits, and an optional point with one or two
// decimals ("1200", "-85.5", "0.75"). Its value is the single that the
// dialogues store for the same typed text; nothing for any other text
// (letters, "$", thousands commas, a third decimal).
std::optional<float> amount_value(std::string_view text);

// A spreadsheet opening a CSV file takes a field that begins with "=", "+",
// "-", "@", a tab or a carriage return for a formula, so a remark typed as
// "=HYPERLINK(...)" would be a live formula. Such a text field is written
// with an apostrophe in front, which spreadsheets read as "this is text" and
// do not show. A field that already begins with apostrophes before one of
// those characters gets one more, so that the guard can always be taken
// off again: the fields that carry one are exactly those whose apostrophes
// are followed by one of the characters. Numbers are never guarded.
bool needs_formula_guard(std::string_view field);
// A CSV field as it was before the guard: one leading apostrophe removed
// where the field carries the guard.
std::string_view without_formula_guard(std::string_view field);

class TableWriter {
 public:
  // `byte_order_mark`: CSV that begins with the UTF-8 byte-order mark, for
  // the spreadsheets that read UTF-8 only then.
  TableWriter(std::ostream& out, OutputFormat format, std::vector<Column> columns,
              bool byte_order_mark = false);
  // A writer of rows kept in memory, without the header, for a part of an
  // export made apart and passed on (pass_on) in its place.
  TableWriter(OutputFormat format, std::vector<Column> columns);
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // The cells of one row, left to right; end_row checks that every column
  // got its cell.
  void text(std::string_view utf8) { text_cell(utf8); }
  // A fixed-width field as stored: trailing spaces and zero bytes of the
  // width removed, code page 437 turned into UTF-8.
  void stored_text(std::string_view stored);
  void integer(long value) {
    begin_cell(ColumnKind::Integer);
    char* at = room(24);
    if (value >= 0 && value < 1000) {
      // Property and line numbers, most of what is written.
      if (value >= 100) *at++ = static_cast<char>('0' + value / 100);
      if (value >= 10) *at++ = static_cast<char>('0' + value / 10 % 10);
      *at++ = static_cast<char>('0' + value % 10);
      used_ = static_cast<std::size_t>(at - buffer_.data());
      return;
    }
    used_ = static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - buffer_.data());
  }
  void amount(float value) {
    begin_cell(ColumnKind::Amount);
    char* at = room(kAmountRoom);
    used_ = static_cast<std::size_t>(write_amount(at, value) - buffer_.data());
  }
  // A calendar day as a sortable number (year * 10000 + month * 100 + day)
  // written as "YYYY-MM-DD".
  void iso_day(long day);
  void empty();  // no value (an empty CSV field, null in JSON)
  void end_row();

  // Sends what is buffered; a failed write of the stream raises ToolError.
  void flush();

  // The rows of a writer kept in memory, taken out of it.
  std::string take_rows() {
    buffer_.resize(used_);
    used_ = 0;
    return std::move(buffer_);
  }
  // Rows made by another writer of the same columns, sent after these.
  void pass_on(const std::string& rows);

 private:
  void begin_cell(ColumnKind kind) {
    if (cell_ >= columns_.size() || kind != columns_[cell_].kind) misuse();
    if (format_ == OutputFormat::Csv) {
      if (cell_ > 0) put(',');
    } else {
      json_key();
    }
    ++cell_;
  }
  [[noreturn]] void misuse() const;
  void json_key();
  void text_cell(std::string_view s);
  void text_cell(std::string_view s, std::uint8_t needs);
  // Room for n more bytes at the end of the buffer.
  char* room(std::size_t n) {
    if (used_ + n > buffer_.size()) grow(n);
    return buffer_.data() + used_;
  }
  void grow(std::size_t n);
  void put(std::string_view s) {
    std::memcpy(room(s.size()), s.data(), s.size());
    used_ += s.size();
  }
  void put(char c) {
    *room(1) = c;
    ++used_;
  }

  std::ostream* out_;  // null: the rows stay in memory
  OutputFormat format_;
  std::vector<Column> columns_;
  std::size_t cell_ = 0;
  std::string buffer_;  // bytes 0 to used_ are the rows not yet sent
  std::size_t used_ = 0;
};

}  // namespace rentora::tool
