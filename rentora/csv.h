#pragma once
// Rows of an export written as CSV (a header row, fields quoted where they
// need it, CR LF line ends) or as JSON Lines (one object per row, keyed by
// the header names), with amounts in two decimals as the reports print them.
#include <cstdint>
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
void append_amount(std::string& out, float value);

// A stored "MM-DD-YY" date as ISO 8601 "YYYY-MM-DD", the two-digit year read
// in the window of the statements; nothing when it is not a calendar date.
std::optional<std::string> iso_date(std::string_view stored, int today_year);

// A text field as the export gives it: trailing spaces and zero bytes of the
// fixed width removed, code page 437 turned into UTF-8.
std::string field_text(std::string_view stored);

class TableWriter {
 public:
  TableWriter(std::ostream& out, OutputFormat format, std::vector<Column> columns);
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // The cells of one row, left to right; end_row checks that every column
  // got its cell.
  void text(std::string_view utf8);
  // A fixed-width field as stored: the same as text(field_text(stored)).
  void stored_text(std::string_view stored);
  void integer(long value);
  void amount(float value);
  void empty();  // no value (an empty CSV field, null in JSON)
  void end_row();

  // Sends what is buffered; a failed write of the stream raises ToolError.
  void flush();

 private:
  void begin_cell(ColumnKind kind);
  void quoted_csv(std::string_view s);
  void json_string(std::string_view s);

  std::ostream& out_;
  OutputFormat format_;
  std::vector<Column> columns_;
  std::size_t cell_ = 0;
  std::string buffer_;
};

}  // namespace rentora::tool
