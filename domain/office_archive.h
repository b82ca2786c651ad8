#pragma once
// The backup archive of an office: a tar archive compressed with gzip that
// holds the eight data files as plain files under their own names, written
// and read a block at a time through the files seam, so that neither side
// holds more of the office in memory than a block.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "domain/office_files.h"

namespace rentora::tool {

// What was written of one file, for the archive to be checked against when
// it is read back: its name, size and CRC-32.
struct MemberCheck {
  std::string name;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  bool operator==(const MemberCheck&) const = default;
};

// Writes the eight files that `locks` holds into `out`, an empty file,
// reading and compressing each a block at a time, and returns their checks.
// The files carry the time `when`. Raises ToolError CannotWrite (`path`
// names the archive in the message) with the error code of the failed write.
std::vector<MemberCheck> write_office_archive(const OfficeLocks& locks, DataFile& out,
                                              const std::string& path, std::time_t when);

// What takes the files of an archive as it is read.
class MemberSink {
 public:
  virtual ~MemberSink() = default;
  virtual void begin(const std::string& name) = 0;
  virtual void data(std::span<const std::uint8_t> bytes) = 0;
  virtual void end() = 0;
};

// Reads the archive in `in` a block at a time and hands each file to
// `sink`. Refuses (ToolError BadArchive) an archive that is not a backup of
// an office: an entry that is not a plain file named exactly as one of the
// eight files (absolute paths, "..", folders and links included), a file
// given twice or missing, a file too large to be an office's, or damaged
// compressed data. A refusal can come after files were handed on: the
// caller drops what it took. A failed read raises ToolError CannotRead.
void read_office_archive(DataFile& in, const std::string& path, MemberSink& sink);

// The checks of the files of the archive in `in`, as read back.
std::vector<MemberCheck> archive_checks(DataFile& in, const std::string& path);

}  // namespace rentora::tool
