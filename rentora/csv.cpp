/*
 * Writes tables as CSV or JSON Lines through a buffer, and reads amounts typed as text. A row is
 * one cell call per column, in column order, closed by end_row; the count of cells so far picks
 * the column, and a call out of step throws. Text is first looked up in a table of byte
 * properties, so that quoting, escaping and conversion are done just where needed. A writer made
 * without a stream keeps its rows in memory.
 */
#include "rentora/csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/cp437.h"
#include "common/text.h"
#include "domain/tool_error.h"

namespace rentora::tool {
namespace {

// The buffer is passed on at the first row end at or past this size. The first constructor adds
// 4096 bytes, room for a row that crosses the mark.
constexpr std::size_t kFlushAt = 1 << 20;

}  // namespace

// Accepts an optional minus, one to seven digits and, after a point, one or two decimals: "-12.5"
// passes, while "12.", ".5", "+3" and "1,000" give nothing.
std::optional<float> amount_value(std::string_view t) {
  std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  const std::size_t whole = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  const std::size_t digits = i - whole;
  if (digits == 0 || digits > 7) return std::nullopt;
  if (i < t.size()) {
    if (t[i] != '.') return std::nullopt;
    const std::size_t point = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i != t.size() || i - point < 1 || i - point > 2) return std::nullopt;
  }
  return text::value_of(t);
}

namespace {

// What a byte of a text needs: quoting in CSV, escaping in JSON, or the
// conversion from the PC character set.
enum : std::uint8_t { kQuoteInCsv = 1, kEscapeInJson = 2, kNotAscii = 4 };

constexpr std::array<std::uint8_t, 256> kByteNeeds = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = kEscapeInJson | kNotAscii;
  for (int c = 0x7F; c < 256; ++c) t[static_cast<std::size_t>(c)] = kNotAscii;
  t[','] = kQuoteInCsv;
  t['"'] = kQuoteInCsv | kEscapeInJson;
  t['\\'] = kEscapeInJson;
  // Adds to the bits set by the loop above, where a plain assignment would lose the JSON escape.
  t['\r'] |= kQuoteInCsv;
  t['\n'] |= kQuoteInCsv;
  return t;
}();

std::uint8_t needs_of(std::string_view s) {
  std::uint8_t needs = 0;
  for (const char c : s) needs |= kByteNeeds[static_cast<unsigned char>(c)];
  return needs;
}

}  // namespace

// CSV gets its mark and header line at once, so a table without rows still has a header. JSON
// Lines has neither, and the mark is ignored.
TableWriter::TableWriter(std::ostream& out, OutputFormat format, std::vector<Column> columns,
                         bool byte_order_mark)
    : out_(&out), format_(format), columns_(std::move(columns)), buffer_(kFlushAt + 4096, '\0') {
  if (format_ != OutputFormat::Csv) return;
  if (byte_order_mark) put("\xEF\xBB\xBF");
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) put(',');
    put(columns_[i].name);
  }
  put("\r\n");
}

TableWriter::~TableWriter() {
  try {
    flush();
  } catch (const ToolError&) {
    // Reported by the caller's own flush; a destructor must not throw.
  }
}

// Doubling keeps repeated growth cheap; the other bound covers a single piece larger than that.
void TableWriter::grow(std::size_t n) {
  buffer_.resize(std::max(buffer_.size() * 2, used_ + n));
}

void TableWriter::misuse() const {
  throw std::logic_error("a cell that is not the next column's kind");
}

// Names are written as they are, so a column name must need no JSON escaping.
void TableWriter::json_key() {
  put(cell_ == 0 ? "{\"" : ",\"");
  put(columns_[cell_].name);
  put("\":");
}

TableWriter::TableWriter(OutputFormat format, std::vector<Column> columns)
    : out_(nullptr), format_(format), columns_(std::move(columns)), buffer_(kFlushAt, '\0') {}

void TableWriter::flush() {
  if (used_ == 0 || out_ == nullptr) return;
  out_->write(buffer_.data(), static_cast<std::streamsize>(used_));
  // Reset before the stream is checked, so that after a failure the destructor does not write the
  // same bytes again.
  used_ = 0;
  out_->flush();
  if (!*out_) throw ToolError(ToolError::Kind::CannotWrite, "the output could not be written");
}

void TableWriter::pass_on(const std::string& rows) {
  // Rows already in the buffer must go out first to keep their order.
  flush();
  if (out_ == nullptr) {
    put(rows);
    return;
  }
  out_->write(rows.data(), static_cast<std::streamsize>(rows.size()));
  if (!*out_) throw ToolError(ToolError::Kind::CannotWrite, "the output could not be written");
}

void TableWriter::text_cell(std::string_view s) {
  text_cell(s, needs_of(s));
}

// `needs` must describe these very bytes of `s`.
void TableWriter::text_cell(std::string_view s, std::uint8_t needs) {
  begin_cell(ColumnKind::Text);
  if (format_ == OutputFormat::Csv) {
    csv::write_text_field(s, (needs & kQuoteInCsv) != 0, [this](auto piece) { put(piece); });
    return;
  }
  put('"');
  if (!(needs & kEscapeInJson)) {
    put(s);
  } else {
    for (const char c : s) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        put('\\');
        put(c);
      } else if (u < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", u);
        put(buf);
      } else {
        put(c);
      }
    }
  }
  put('"');
}

void TableWriter::stored_text(std::string_view stored) {
  // One pass: where the padding begins, and what the text needs.
  std::size_t n = 0;
  std::uint8_t needs = 0;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const auto u = static_cast<unsigned char>(stored[i]);
    if (u == ' ' || u == 0) continue;
    needs |= kByteNeeds[u];
    n = i + 1;
  }
  stored = stored.substr(0, n);
  if (needs & kNotAscii) {
    // Conversion changes the bytes, so the result is scanned afresh instead of reusing `needs`.
    text_cell(cp437::to_utf8(stored));
  } else {
    text_cell(stored, needs);
  }
}

// Takes the day as the number YYYYMMDD: 20240305 gives year 2024, month 3 and day 5, written
// 2024-03-05.
void TableWriter::iso_day(long day) {
  begin_cell(ColumnKind::Text);
  char* p = room(12);
  p[0] = '"';
  // In CSV the first digit overwrites the quote just stored, as no quotes are wanted there.
  char* d = format_ == OutputFormat::Csv ? p : p + 1;
  long y = day / 10000;
  for (int i = 3; i >= 0; --i, y /= 10) d[i] = static_cast<char>('0' + y % 10);
  const long m = day / 100 % 100;
  const long dd = day % 100;
  d[4] = '-';
  d[5] = static_cast<char>('0' + m / 10);
  d[6] = static_cast<char>('0' + m % 10);
  d[7] = '-';
  d[8] = static_cast<char>('0' + dd / 10);
  d[9] = static_cast<char>('0' + dd % 10);
  if (format_ == OutputFormat::Csv) {
    used_ += 10;
  } else {
    d[10] = '"';
    used_ += 12;
  }
}

void TableWriter::empty() {
  if (cell_ >= columns_.size()) misuse();
  // Passes the column's own kind, so a cell of any kind may be empty: nothing in CSV, null in
  // JSON.
  begin_cell(columns_[cell_].kind);
  if (format_ == OutputFormat::JsonLines) put("null");
}

void TableWriter::end_row() {
  // A row with too few cells is refused instead of shifting the columns.
  if (cell_ != columns_.size()) misuse();
  put(format_ == OutputFormat::Csv ? std::string_view("\r\n") : std::string_view("}\n"));
  cell_ = 0;
  if (used_ >= kFlushAt && out_ != nullptr) flush();
}

}  // namespace rentora::tool
