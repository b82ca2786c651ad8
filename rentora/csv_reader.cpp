/*
 * Splits a file's bytes into rows of unquoted fields, one row for each call of next. It draws
 * bytes through get and peek, which hold one block in memory and load the following one when it is
 * used up. Text that breaks the format is recorded by fail, and the set error makes later calls
 * return false at once; a failed read throws ToolError instead.
 */
#include "rentora/csv_reader.h"

#include <algorithm>

#include "domain/tool_error.h"

namespace rentora::tool {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

CsvReader::CsvReader(DataFile& file, std::string path) : file_(file), path_(std::move(path)) {
  if (const int code = file_.size(size_)) {
    throw ToolError::of_file(ToolError::Kind::CannotRead, path_, code);
  }
}

int CsvReader::peek() {
  if (at_ >= block_.size()) {
    // At the end of the file the block becomes empty, so further calls add zero here and return -1
    // again.
    offset_ += block_.size();
    at_ = 0;
    block_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size_ - offset_)));
    if (block_.empty()) return -1;
    if (const int code = file_.read_at(offset_, block_)) {
      throw ToolError::of_file(ToolError::Kind::CannotRead, path_, code);
    }
  }
  return block_[at_];
}

int CsvReader::get() {
  const int c = peek();
  if (c >= 0) ++at_;
  return c;
}

bool CsvReader::fail(const std::string& why, long line) {
  error_ = why;
  error_line_ = line;
  return false;
}

bool CsvReader::next(std::vector<std::string>& fields, long& line) {
  if (!error_.empty()) return false;
  if (!started_) {
    started_ = true;
    // The size test ensures the first block holds the three bytes compared below.
    if (size_ >= 3 && peek() == 0xEF) {
      const std::uint8_t* b = block_.data();
      if (block_.size() >= 3 && b[1] == 0xBB && b[2] == 0xBF) at_ = 3;
    }
  }
  fields.assign(1, std::string());
  line = line_;
  // A line end closing the last row thus adds no empty row, while a blank line gives one empty
  // field.
  if (peek() < 0) return false;
  std::size_t length = 0;
  // One byte of a field; false when the row is too long for a table.
  auto take = [&](int c) {
    // The count runs over the whole row and leaves out commas and enclosing quotes.
    if (++length > kLongestRow) return false;
    fields.back().push_back(static_cast<char>(c));
    return true;
  };
  // A line end already taken: CR LF counts as one.
  auto line_end = [&](int c) {
    if (c == '\r' && peek() == '\n') get();
    ++line_;
  };
  const char* const kNotText = "a zero byte: this is not a CSV text file";
  const std::string kTooLong =
      "a row longer than " + std::to_string(kLongestRow) + " bytes: not a CSV table of tenants";
  for (;;) {
    int c = get();
    if (c == '"') {
      // A quoted field, up to its closing quote.
      const long opened = line_;
      for (;;) {
        c = get();
        if (c < 0)
          return fail(
              "a field in quotes is not closed (it opens on line " + std::to_string(opened) + ")",
              opened);
        if (c == 0) return fail(kNotText, line_);
        if (c == '"') {
          // For a doubled quote the second is consumed and the first kept: "a""b" gives a"b.
          if (peek() != '"') break;
          get();
        } else if (c == '\r' || c == '\n') {
          line_end(c);
          // A CR LF inside quotes is stored as a single LF.
          if (!take('\n')) return fail(kTooLong, line);
          continue;
        }
        if (!take(c)) return fail(kTooLong, line);
      }
      c = get();
      if (c >= 0 && c != ',' && c != '\r' && c != '\n') {
        return fail("text after the closing quote of a field", line_);
      }
    } else {
      while (c >= 0 && c != ',' && c != '\r' && c != '\n') {
        if (c == 0) return fail(kNotText, line_);
        if (c == '"') return fail("a quote inside a field that does not begin with one", line_);
        if (!take(c)) return fail(kTooLong, line);
        c = get();
      }
    }
    if (c == ',') {
      fields.emplace_back();
      continue;
    }
    // At the end of the file c is -1, and a last row without a line end is still returned.
    if (c == '\r' || c == '\n') line_end(c);
    return true;
  }
}

}  // namespace rentora::tool
