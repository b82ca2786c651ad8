#pragma once
// Rows of a CSV file read back as the exports write them (RFC 4180): fields
// separated by commas, rows ended by CR LF (a lone LF or CR also ends one),
// a field in double quotes holding commas, quotes doubled and line ends; a
// UTF-8 byte-order mark at the start is left out. The file is read in
// blocks, a row at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace rentora::tool {

class CsvReader {
 public:
  // The longest row taken; a longer one is no row of a table.
  static constexpr std::size_t kLongestRow = 64 * 1024;

  // Reads `file`, which `path` names in the errors.
  CsvReader(DataFile& file, std::string path);

  // The next row's fields (their quotes taken off) and the line it begins
  // on (from 1). False at the end of the file, and where the file stops
  // being CSV text: then error() says why and on which line.
  bool next(std::vector<std::string>& fields, long& line);
  const std::string& error() const { return error_; }
  long error_line() const { return error_line_; }

 private:
  // The next byte, or -1 at the end of the file.
  int get();
  int peek();
  bool fail(const std::string& why, long line);

  DataFile& file_;
  std::string path_;
  std::uint64_t size_ = 0;
  std::uint64_t offset_ = 0;  // of the block in the file
  std::vector<std::uint8_t> block_;
  std::size_t at_ = 0;  // in the block
  long line_ = 1;
  bool started_ = false;
  std::string error_;
  long error_line_ = 0;
};

}  // namespace rentora::tool
