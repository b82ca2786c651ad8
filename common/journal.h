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
// The files of a complete journal; nothing for bytes that are not one (empty,
// torn, damaged or foreign). A file name must be a plain name of the data
// directory (letters, digits, '.' and '_', at most 12 characters), and every
// record must lie within its file's old size.
std::optional<std::vector<JournalFile>> decode_journal(std::span<const std::uint8_t> bytes);

// Writes the original bytes back into `file` and cuts it to its old size.
int restore_file(DataFile& file, const JournalFile& journal);

}  // namespace rentora
