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

#include "common/csv_text.h"

namespace rentora::tool {

enum class OutputFormat { Csv, JsonLines };

enum class ColumnKind { Text, Integer, Amount };

struct Column {
  const char* name;
  ColumnKind kind;
};

// The amounts and the formula guard of the CSV forms (common/csv_text.h).
using csv::amount_text;
using csv::kAmountRoom;
using csv::write_amount;
using csv::write_large_amount;
// An amount in whole cents, rounded as amount_text rounds it.
inline long long whole_cents(float value) {
  return std::llround(static_cast<double>(value) * 100.0);
}

// An amount as the export writes it or as a person types it: an optional
// minus, at most seven digits, and an optional point with one or two
// decimals ("1200", "-85.5", "0.75"). Its value is the single that the
// dialogues store for the same typed text; nothing for any other text
// (letters, "$", thousands commas, a third decimal).
std::optional<float> amount_value(std::string_view text);

using csv::needs_formula_guard;
using csv::without_formula_guard;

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
