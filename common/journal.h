#pragma once
// The rollback journal RENTORA.JNL, kept beside the data files while an
// operation that writes several records is being written. It holds, for each
// data file the operation changes, the file's size before the operation and
// the original bytes of every record about to be overwritten. It is made
// durable before the first data write and emptied once the operation's writes
// are durable, so a journal found complete at start-up belongs to an
// operation that may have been cut off part way: writing the original bytes
// back and cutting each file to its old size undoes it. A journal that is not
// complete (torn by a crash while it was being written) was never synced, so
// no data write had begun: it is discarded.
//
// Layout (integers little-endian):
//   0  16  "RENTORA JOURNAL" followed by a zero byte
//  16   4  number of files
//  20   4  length of the body that follows the header
//  24   4  CRC-32 of the body
//  28   4  CRC-32 of bytes 0-27
//  32      body: for each file its name length (2), name, old size (8) and
//          number of records (4); for each record its offset (8), length (4)
//          and original bytes
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace rentora {

inline constexpr const char* kJournalName = "RENTORA.JNL";
// No operation holds this much in memory; a larger file is not a journal.
inline constexpr std::uint64_t kLargestJournal = std::uint64_t{1} << 30;

struct JournalRecord {
  std::uint64_t offset = 0;
  std::vector<std::uint8_t> original;  // the bytes before the operation
  bool operator==(const JournalRecord&) const = default;
};

struct JournalFile {
  std::string name;
  std::uint64_t old_size = 0;  // the file's size before the operation
  std::vector<JournalRecord> records;
  bool operator==(const JournalFile&) const = default;
};

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The journal's bytes.
std::vector<std::uint8_t> encode_journal(const std::vector<JournalFile>& files);

// Lays out a journal in one buffer, file by file and record by record, for
// an operation that reads the original bytes straight into their places:
// `add_record` gives where a record's original bytes go (an index into
// `bytes()`, filled before `finish`), and `finish` adds the checks. The
// result is byte for byte what encode_journal gives for the same files.
class JournalLayout {
 public:
  explicit JournalLayout(std::size_t expected_length = 0);
  // The next file and how many records follow it.
  void add_file(std::string_view name, std::uint64_t old_size, std::uint32_t records);
  std::size_t add_record(std::uint64_t offset, std::uint32_t length);
  std::vector<std::uint8_t>& bytes() { return out_; }
  // Seals the journal: the number of files, the body's length and both checks.
  std::vector<std::uint8_t> finish() &&;

  // The length of a file's entry before its records, and of a record's.
  static std::size_t file_length(std::size_t name_length) { return 2 + name_length + 8 + 4; }
  static std::size_t record_length(std::size_t original) { return 8 + 4 + original; }
  static constexpr std::size_t kHeaderLength = 32;

 private:
  std::vector<std::uint8_t> out_;
  std::uint32_t files_ = 0;
};
// The files of a complete journal; nothing for bytes that are not one (empty,
// torn, damaged or foreign). A file name must be a plain name of the data
// directory (letters, digits, '.' and '_', at most 12 characters), and every
// record must lie within its file's old size.
std::optional<std::vector<JournalFile>> decode_journal(std::span<const std::uint8_t> bytes);

// Writes the original bytes back into `file` and cuts it to its old size.
int restore_file(DataFile& file, const JournalFile& journal);

}  // namespace rentora
