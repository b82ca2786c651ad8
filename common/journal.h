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
#include <functional>
#include <memory>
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

// The CRC-32 of zlib and of the checker (polynomial 0xEDB88320, reflected).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);
// The same check taken piece by piece: begin, a step for each piece, end.
// The state between the steps is the check of the bytes so far.
inline std::uint32_t crc32_begin() {
  return 0;
}
std::uint32_t crc32_step(std::uint32_t state, std::span<const std::uint8_t> bytes);
inline std::uint32_t crc32_end(std::uint32_t state) {
  return state;
}

// The journal's bytes.
std::vector<std::uint8_t> encode_journal(const std::vector<JournalFile>& files);

// Lays out a journal piece by piece, file by file and record by record, and
// gives the pieces (of about 64 KiB) to `send` with their offset in the
// journal, so that an operation reads the original bytes straight into
// their place. The body goes first and the header, with the checks, last.
// The bytes sent make exactly what encode_journal gives for the same files.
class JournalWriter {
 public:
  using Send = std::function<void(std::uint64_t offset, std::span<const std::uint8_t> bytes)>;
  explicit JournalWriter(Send send);
  // The next file and how many records follow it.
  void add_file(std::string_view name, std::uint64_t old_size, std::uint32_t records);
  // The place of the next record's original bytes, to be filled before the
  // next call.
  std::span<std::uint8_t> add_record(std::uint64_t offset, std::uint32_t length);
  // Sends what is held, then the header.
  void finish();

  static constexpr std::size_t kPiece = 64 * 1024;
  // The length of the header, of a file's entry before its records and of a record's.
  static constexpr std::size_t kHeaderLength = 32;
  static std::size_t file_length(std::size_t name_length) { return 2 + name_length + 8 + 4; }
  static std::size_t record_length(std::size_t original) { return 8 + 4 + original; }

 private:
  void send_held();
  // Room for the next n bytes in the piece, sending the piece first when full.
  std::uint8_t* take(std::size_t n);
  Send send_;
  std::unique_ptr<std::uint8_t[]> piece_;
  std::size_t room_ = 0;  // the piece's length
  std::size_t held_ = 0;  // bytes in it not yet sent
  std::uint64_t sent_;    // the body's bytes sent so far, from the header's end
  std::uint32_t files_ = 0;
  std::uint32_t body_check_;  // the running CRC-32 state of the body sent
};
// The files of a complete journal; nothing for bytes that are not one (empty,
// torn, damaged or foreign). A file name must be a plain name of the data
// directory (letters, digits, '.' and '_', at most 12 characters), and every
// record must lie within its file's old size.
std::optional<std::vector<JournalFile>> decode_journal(std::span<const std::uint8_t> bytes);

// Why a journal found beside the data files is not to be read, undone or
// emptied. Anyone who may write in the data folder can leave a file there,
// so before the programs touch it the journal must be a regular file that
// others may not write, owned by the owner of the data files (or by the
// user the program runs as, who may write them anyway), and no file it
// names may be shorter now than its old size (an operation only ever grows
// a file, so its journal never gives a larger old size).
enum class JournalDoubt { None, NotRegular, OthersMayWrite, OtherOwner, FileShorter };
struct JournalJudgement {
  JournalDoubt doubt = JournalDoubt::None;
  std::string file;  // the data file the doubt is about, if any
  int code = 0;      // an error code when the files could not be looked at
};
// The doubt in words: "it is not a regular file", "RNLDGRFL.DAT is shorter
// than the journal says it was", ...
std::string doubt_text(const JournalJudgement& j);

// Writes the original bytes back into `file` and cuts it to its old size.
int restore_file(DataFile& file, const JournalFile& journal);

}  // namespace rentora
