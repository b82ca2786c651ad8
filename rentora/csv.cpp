#include "rentora/csv.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/cp437.h"
#include "rentora/tool_error.h"
#include "rentormn/rnreport/statement_dates.h"

namespace rentora::tool {
namespace {

constexpr std::size_t kFlushAt = 1 << 20;

void append_long(std::string& out, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

void append_amount(std::string& out, float value) {
  // The same rounding as the money formats of the reports: the single's
  // value to the nearest cent, halves away from zero.
  const double rounded = std::round(std::fabs(static_cast<double>(value)) * 100.0);
  const bool negative = value < 0 && rounded != 0.0;
  if (negative) out += '-';
  if (rounded < 1e15) {
    const auto cents = static_cast<long long>(rounded);
    append_long(out, cents / 100);
    out += '.';
    out += static_cast<char>('0' + (cents % 100) / 10);
    out += static_cast<char>('0' + cents % 10);
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", rounded / 100.0);
  out += buf;
}

std::string amount_text(float value) {
  std::string s;
  append_amount(s, value);
  return s;
}

std::optional<std::string> iso_date(std::string_view stored, int today_year) {
  const auto day = calendar_day(stored, today_year);
  if (!day) return std::nullopt;
  std::string iso(10, '-');
  long y = *day / 10000;
  for (int i = 3; i >= 0; --i, y /= 10)
    iso[static_cast<std::size_t>(i)] = static_cast<char>('0' + y % 10);
  const long m = *day / 100 % 100;
  const long d = *day % 100;
  iso[5] = static_cast<char>('0' + m / 10);
  iso[6] = static_cast<char>('0' + m % 10);
  iso[8] = static_cast<char>('0' + d / 10);
  iso[9] = static_cast<char>('0' + d % 10);
  return iso;
}

std::string field_text(std::string_view stored) {
  std::size_t n = stored.size();
  while (n > 0 && (stored[n - 1] == ' ' || stored[n - 1] == '\0')) --n;
  stored = stored.substr(0, n);
  bool plain = true;
  for (const char c : stored) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) {
      plain = false;
      break;
    }
  }
  return plain ? std::string(stored) : cp437::to_utf8(stored);
}

TableWriter::TableWriter(std::ostream& out, OutputFormat format, std::vector<Column> columns)
    : out_(out), format_(format), columns_(std::move(columns)) {
  buffer_.reserve(kFlushAt + 4096);
  if (format_ != OutputFormat::Csv) return;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) buffer_ += ',';
    buffer_ += columns_[i].name;
  }
  buffer_ += "\r\n";
}

TableWriter::~TableWriter() {
  try {
    flush();
  } catch (const ToolError&) {
    // Reported by the caller's own flush; a destructor must not throw.
  }
}

void TableWriter::flush() {
  if (buffer_.empty()) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
  out_.flush();
  if (!out_) throw ToolError(ToolError::Kind::CannotWrite, "the output could not be written");
}

void TableWriter::begin_cell(ColumnKind kind) {
  if (cell_ >= columns_.size()) throw std::logic_error("more cells than columns");
  if (kind != columns_[cell_].kind) throw std::logic_error("cell of the wrong kind");
  if (format_ == OutputFormat::Csv) {
    if (cell_ > 0) buffer_ += ',';
  } else {
    buffer_ += cell_ == 0 ? "{\"" : ",\"";
    buffer_ += columns_[cell_].name;
    buffer_ += "\":";
  }
  ++cell_;
}

void TableWriter::quoted_csv(std::string_view s) {
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
    buffer_ += s;
    return;
  }
  buffer_ += '"';
  for (const char c : s) {
    if (c == '"') buffer_ += '"';
    buffer_ += c;
  }
  buffer_ += '"';
}

void TableWriter::json_string(std::string_view s) {
  buffer_ += '"';
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      buffer_ += '\\';
      buffer_ += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      buffer_ += buf;
    } else {
      buffer_ += c;
    }
  }
  buffer_ += '"';
}

void TableWriter::text(std::string_view utf8) {
  begin_cell(ColumnKind::Text);
  if (format_ == OutputFormat::Csv) {
    quoted_csv(utf8);
  } else {
    json_string(utf8);
  }
}

void TableWriter::stored_text(std::string_view stored) {
  std::size_t n = stored.size();
  while (n > 0 && (stored[n - 1] == ' ' || stored[n - 1] == '\0')) --n;
  stored = stored.substr(0, n);
  for (const char c : stored) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) {
      text(cp437::to_utf8(stored));
      return;
    }
  }
  text(stored);
}

void TableWriter::integer(long value) {
  begin_cell(ColumnKind::Integer);
  append_long(buffer_, value);
}

void TableWriter::amount(float value) {
  begin_cell(ColumnKind::Amount);
  append_amount(buffer_, value);
}

void TableWriter::empty() {
  if (cell_ >= columns_.size()) throw std::logic_error("more cells than columns");
  const ColumnKind kind = columns_[cell_].kind;
  begin_cell(kind);
  if (format_ == OutputFormat::JsonLines) buffer_ += "null";
}

void TableWriter::end_row() {
  if (cell_ != columns_.size()) throw std::logic_error("a row without all its cells");
  buffer_ += format_ == OutputFormat::Csv ? "\r\n" : "}\n";
  cell_ = 0;
  if (buffer_.size() >= kFlushAt) flush();
}

}  // namespace rentora::tool
