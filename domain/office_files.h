#pragma once
// The eight data files of an office read whole into memory while every one
// of them is locked as the programs lock them, so that what is read is one
// consistent office: no program is writing any of the files meanwhile.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/mbf.h"
#include "common/record.h"
#include "common/record_files.h"

namespace rentora::tool {

inline constexpr std::array<Channel, 8> kAllFiles = {
    Channel::Name,     Channel::Ledger,           Channel::InactiveName, Channel::InactiveLedger,
    Channel::Messages, Channel::InactiveMessages, Channel::Company,      Channel::Features};

// True for one of the eight file names, exactly as the programs spell them.
bool is_data_file_name(std::string_view name);

// One record of a file held in memory, read with the field rules of the
// record stores. Records beyond the end read as zeros.
class RecordView {
 public:
  explicit RecordView(const std::uint8_t* bytes) : p_(bytes) {}
  std::string_view text(Field f) const {
    return {reinterpret_cast<const char*>(p_ + f.offset), f.width};
  }
  int integer(Field f) const {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(p_[f.offset] | (p_[f.offset + 1] << 8)));
  }
  float number(Field f) const { return mbf::decode(p_ + f.offset); }

 private:
  const std::uint8_t* p_;
};

class OfficeFiles {
 public:
  // The record lengths of the channels, as file_spec gives them.
  static constexpr std::array<std::size_t, 8> kLengths = {320, 50, 320, 50, 123, 123, 451, 1400};

  // The bytes of a file; empty when it is missing or empty.
  const std::string& bytes(Channel c) const { return files_[index(c)]; }
  std::string& bytes(Channel c) { return files_[index(c)]; }
  bool present(Channel c) const { return present_[index(c)]; }
  void set_present(Channel c, bool p) { present_[index(c)] = p; }

  // Whole records in the file, as the record stores count them.
  long count(Channel c) const { return static_cast<long>(bytes(c).size() / kLengths[index(c)]); }
  // Record n (from 1) of the file.
  RecordView record(Channel c, long n) const {
    const std::size_t length = kLengths[index(c)];
    const std::string& b = bytes(c);
    if (n < 1 || static_cast<std::size_t>(n) > b.size() / length) return RecordView(zeros());
    return RecordView(reinterpret_cast<const std::uint8_t*>(b.data()) +
                      (static_cast<std::size_t>(n) - 1) * length);
  }

  // The capacity of CATSETUP.DAT's record 1 as stored (0 without one).
  int capacity() const;

 private:
  static std::size_t index(Channel c) { return static_cast<std::size_t>(c) - 1; }
  static const std::uint8_t* zeros();
  std::array<std::string, 8> files_;
  std::array<bool, 8> present_{};
};

enum class LockMode {
  Shared,     // reading: no program may hold a file meanwhile
  Exclusive,  // replacing the files: no program and no other reader
};

// A data file that the calling process itself holds open and locked
// (RENTORMN's open channels during the year-end closing): it is read through
// that same open file, since a second open would meet the caller's own lock
// (and on an SMB share could not even read the file).
struct HeldFile {
  Channel channel;
  DataFile* file;
};

// The locks on the eight files of a directory, taken all at once and held
// until destruction. A file held by a program raises ToolError::InUse and
// nothing stays locked. Missing files are not created; they read as empty.
//
// Once the files are locked no program can be writing them, so a complete
// journal (RENTORA.JNL) found then belongs to an operation that was cut off
// and not yet undone: the files are half written, and the locks raise
// ToolError::Interrupted. An empty journal (the normal state between
// operations) or one never completed (no data write had begun) is not one.
// Exclusive locks also hold the journal itself, so that no program starting
// meanwhile can roll it back over the files; one held by a program raises
// ToolError::InUse.
//
// A restore that was cut off (RENTORA.RST, domain/restore_plan.h) is
// finished first, unless the caller holds files of its own or asks to leave
// it (the restore itself).
enum class CutOffRestore { Finish, Leave };

class OfficeLocks {
 public:
  // The files of the directory `dir`.
  OfficeLocks(const std::string& dir, LockMode mode);
  // The files of `files`, `held` among them.
  OfficeLocks(FileSystem& files, LockMode mode, const std::vector<HeldFile>& held = {},
              CutOffRestore restore = CutOffRestore::Finish);
  ~OfficeLocks();
  OfficeLocks(const OfficeLocks&) = delete;
  OfficeLocks& operator=(const OfficeLocks&) = delete;

  // Every file's bytes as they stand.
  OfficeFiles read() const;
  const std::string& dir() const { return dir_; }
  std::string path(Channel c) const;
  FileSystem& files() const { return fs_; }

  // Reading the locked files in blocks, for the jobs that go through an
  // office without holding it in memory. Whether the file was there when
  // the locks were taken, and its size then (0 when missing).
  bool present(Channel c) const { return file(c) != nullptr; }
  std::uint64_t size(Channel c) const { return sizes_[index(c)]; }
  // Bytes at `offset` of a file; what lies beyond that size reads as
  // zeros. Safe from several threads at once; a failed read raises
  // ToolError CannotRead.
  void read_at(Channel c, std::uint64_t offset, std::span<std::uint8_t> out) const;

  // Exclusive locks only: empties the journal held with the files, makes
  // that durable and removes it, so that nothing is ever rolled back over
  // files put in place meanwhile. Nothing without a journal.
  void remove_journal();

 private:
  void lock(LockMode mode, const std::vector<HeldFile>& held);
  void judge_journal(LockMode mode);
  static std::size_t index(Channel c) { return static_cast<std::size_t>(c) - 1; }
  DataFile* file(Channel c) const { return files_[index(c)]; }

  std::unique_ptr<FileSystem> own_fs_;  // for a directory given by name
  FileSystem& fs_;
  std::string dir_;
  std::array<std::unique_ptr<DataFile>, 8> own_;  // the files this holds
  std::array<DataFile*, 8> files_{};              // those, and the caller's
  std::array<std::uint64_t, 8> sizes_{};
  std::unique_ptr<DataFile> journal_;
};

// The reason given for a file that a program holds: "PATH is in use by
// another program (FILE IS IN USE); try again ...".
std::string in_use(const std::string& path);

// Raises ToolError CannotRead unless the directory of `files` is there and
// is a directory.
void check_folder(FileSystem& files);

// A directory without CATSETUP.DAT holds no office (a mistyped DIR, say):
// raises ToolError CannotRead "DIR: no office here (no CATSETUP.DAT)".
void require_office(const OfficeLocks& files);

// Locks and reads the office in one step.
OfficeFiles read_office(const std::string& dir);

class ToolError;
// The refusal of a complete journal that is not to be undone (see
// judge_journal): nothing was changed, and the journal stays.
ToolError untrusted_journal(const std::string& dir, const JournalJudgement& judgement);

}  // namespace rentora::tool
