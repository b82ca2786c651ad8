/*
 * Opens and locks the data files of an office, then judges the journal, and only after that lets
 * callers read. The constructors do all of this through lock(), so an OfficeLocks that exists has
 * passed every check; a failure on the way throws, and the files opened so far are closed with the
 * members. Sizes are noted once at locking, and read_at, read and the archive writer all rely on
 * them. Error codes from the file system become ToolErrors here, with a lock held elsewhere told
 * apart from other failures.
 */
#include "domain/office_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/errors.h"
#include "common/journal.h"
#include "common/layouts.h"
#include "domain/restore_plan.h"
#include "domain/tool_error.h"

namespace rentora::tool {

std::string with_reason(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// kLengths is written out as numbers in the header; this stops the build when one of the lengths
// compared here changes in the layouts alone.
static_assert(OfficeFiles::kLengths[0] == tenant::kLength &&
              OfficeFiles::kLengths[1] == ledger::kLength &&
              OfficeFiles::kLengths[4] == message::kLength &&
              OfficeFiles::kLengths[6] == company::kLength &&
              OfficeFiles::kLengths[7] == features::kLength);

bool is_data_file_name(std::string_view name) {
  return std::any_of(kAllFiles.begin(), kAllFiles.end(),
                     [&](Channel c) { return name == file_spec(c).name; });
}

// Stands in for a record beyond the end of a file. It has the length of the longest record, 1400
// bytes, so a field of any channel can be read from it.
const std::uint8_t* OfficeFiles::zeros() {
  static const std::array<std::uint8_t, features::kLength> kZeros{};
  return kZeros.data();
}

int OfficeFiles::capacity() const {
  return record(Channel::Company, 1).integer(company::PropertyCapacity);
}

std::string in_use(const std::string& path) {
  return path +
         " is in use by another program (FILE IS IN USE); try again when it is back at "
         "its main menu";
}

namespace {

using Kind = ToolError::Kind;

}  // namespace

// An empty `reason` means the text is made from `code`; the code itself is passed on in both
// cases.
ToolError ToolError::of_file(Kind kind, const std::string& path, int code,
                             const std::string& reason) {
  return ToolError(kind, path + ": " + (reason.empty() ? describe_error(code) : reason), 0, code);
}

void check_folder(FileSystem& files) {
  const std::string dir = files.directory();
  bool folder = false;
  const int code = files.exists(".", folder);
  // This code means the path exists but is not a directory, so it gets its own message before the
  // general case.
  if (code == error::kPathFileAccess) throw ToolError(Kind::CannotRead, dir + ": not a directory");
  if (code != 0) throw ToolError::of_file(Kind::CannotRead, dir, code);
  if (!folder) throw ToolError(Kind::CannotRead, dir + ": no such directory");
}

void require_office(const OfficeLocks& files) {
  // Goes by whether the file was there at locking, not by its contents: an empty one still counts
  // as an office.
  if (files.present(Channel::Company)) return;
  throw ToolError(Kind::CannotRead,
                  files.dir() + ": no office here (no " + file_spec(Channel::Company).name + ")");
}

// The members are set up in the order they are declared: own_fs_ first, then fs_ that refers to
// it, then dir_ that asks fs_. Reordering the declarations would break this.
OfficeLocks::OfficeLocks(const std::string& dir, LockMode mode)
    : own_fs_(std::make_unique<PosixFileSystem>(dir)), fs_(*own_fs_), dir_(fs_.directory()) {
  finish_cut_off_restore(fs_);
  lock(mode, {});
}

OfficeLocks::OfficeLocks(FileSystem& files, LockMode mode, const std::vector<HeldFile>& held,
                         CutOffRestore restore)
    : fs_(files), dir_(files.directory()) {
  if (held.empty() && restore == CutOffRestore::Finish) finish_cut_off_restore(fs_);
  lock(mode, held);
}

void OfficeLocks::lock(LockMode mode, const std::vector<HeldFile>& held) {
  check_folder(fs_);
  for (Channel c : kAllFiles) {
    const auto h =
        std::find_if(held.begin(), held.end(), [c](const HeldFile& f) { return f.channel == c; });
    DataFile* f = nullptr;
    if (h != held.end()) {
      // A held file stays the caller's: it is not put in own_, so it is not closed here and has to
      // outlive this object.
      f = h->file;
    } else {
      const int code = fs_.open_existing(
          file_spec(c).name, mode == LockMode::Shared ? FileLock::Shared : FileLock::Exclusive,
          own_[index(c)]);
      // A refused open is taken as a lock held by another program, which the user can wait out,
      // unlike the errors below.
      if (code == error::kPermissionDenied) throw ToolError(Kind::InUse, in_use(path(c)));
      if (code == error::kPathFileAccess) {
        throw ToolError(Kind::CannotRead, path(c) + ": not a regular file");
      }
      if (code != 0) throw ToolError::of_file(Kind::CannotRead, path(c), code);
      // Success with no file means the file is missing; the null pointer is what present() later
      // reports.
      f = own_[index(c)].get();
    }
    files_[index(c)] = f;
    if (!f) continue;  // a program would create it empty
    if (const int code = f->size(sizes_[index(c)])) {
      throw ToolError::of_file(Kind::CannotRead, path(c), code);
    }
  }
  judge_journal(mode);
}

OfficeLocks::~OfficeLocks() = default;

void OfficeLocks::judge_journal(LockMode mode) {
  const std::string p = (dir_ == "." ? std::string(".") : dir_) + "/" + kJournalName;
  // Readers only read it; replacing the files holds it.
  const int code = fs_.open_existing(
      kJournalName, mode == LockMode::Exclusive ? FileLock::Exclusive : FileLock::None, journal_);
  if (code == error::kPermissionDenied) throw ToolError(Kind::InUse, in_use(p));
  if (code == error::kPathFileAccess) throw ToolError(Kind::CannotRead, p + ": not a regular file");
  if (code != 0) throw ToolError::of_file(Kind::CannotRead, p, code);
  if (!journal_) return;
  // Judged as RENTORMN judges it at its start: only a complete journal is
  // an operation to undo; a larger file than any journal is none.
  std::uint64_t size = 0;
  if (const int c = journal_->size(size)) throw ToolError::of_file(Kind::CannotRead, p, c);
  bool waiting = false;
  // The upper bound also limits the buffer, so a huge file under the journal's name is never
  // loaded into memory.
  if (size > 0 && size <= kLargestJournal) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (const int c = journal_->read_at(0, bytes)) {
      // The journal may have been opened without a lock, so another program's hold on it can show
      // up only now, at the read.
      throw c == error::kPermissionDenied ? ToolError(Kind::InUse, in_use(p))
                                          : ToolError::of_file(Kind::CannotRead, p, c);
    }
    const auto files = decode_journal(bytes);
    waiting = files.has_value();
    if (files) {
      // The qualifier is needed because the member function of the same name hides the one in the
      // namespace.
      const JournalJudgement judgement = rentora::judge_journal(fs_, *files);
      // A doubtful journal is refused before the message below, which would tell the user to have
      // it undone.
      if (judgement.doubt != JournalDoubt::None) throw untrusted_journal(dir_, judgement);
    }
  }
  if (waiting) {
    throw ToolError(Kind::Interrupted,
                    dir_ + ": an operation of RENTORMN was cut off and waits in " + kJournalName +
                        " to be undone, so the files are half written; start RENTORMN once (it "
                        "undoes the operation at its start) and try again");
  }
  // Exclusive mode keeps the journal open and locked, for remove_journal() or until destruction.
  if (mode == LockMode::Shared) journal_.reset();
}

void OfficeLocks::remove_journal() {
  // With shared locks this is always null, so the call does nothing.
  if (!journal_) return;
  const std::string p = dir_ + "/" + kJournalName;
  // The order matters. Once the truncation is durable the journal counts as empty, so a stop
  // before the removal leaves nothing to roll back. Each step throws on failure, and the lock is
  // let go only after the last one.
  if (const int c = journal_->truncate(0)) throw ToolError::of_file(Kind::CannotWrite, p, c);
  if (const int c = journal_->sync()) throw ToolError::of_file(Kind::CannotWrite, p, c);
  if (const int c = fs_.remove(kJournalName)) throw ToolError::of_file(Kind::CannotWrite, p, c);
  if (const int c = fs_.sync_directory()) throw ToolError::of_file(Kind::CannotWrite, dir_, c);
  journal_.reset();
}

std::string OfficeLocks::path(Channel c) const {
  return dir_ + "/" + file_spec(c).name;
}

void OfficeLocks::read_at(Channel c, std::uint64_t offset, std::span<std::uint8_t> out) const {
  const std::uint64_t size = this->size(c);
  // The test against `size` keeps the subtraction from wrapping. With a size of 1000, 100 bytes
  // asked for at offset 960 give 40 bytes from the file and 60 zeros; a missing file has size 0
  // and gives zeros only.
  const std::size_t wanted =
      offset >= size ? 0
                     : static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size - offset));
  DataFile* f = file(c);
  if (f && wanted > 0) {
    if (const int code = f->read_at(offset, out.first(wanted))) {
      throw ToolError::of_file(Kind::CannotRead, path(c), code);
    }
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(wanted), out.end(), std::uint8_t{0});
}

OfficeFiles OfficeLocks::read() const {
  OfficeFiles office;
  for (Channel c : kAllFiles) {
    if (!present(c)) continue;
    // Set even for an empty file, since its bytes alone could not tell it from a missing one.
    office.set_present(c, true);
    std::string& b = office.bytes(c);
    b.resize(static_cast<std::size_t>(size(c)));
    read_at(c, 0, {reinterpret_cast<std::uint8_t*>(b.data()), b.size()});
  }
  return office;
}

OfficeFiles read_office(const std::string& dir) {
  // The locks end with this function: the result is a copy of one moment, and programs may change
  // the files straight afterwards.
  const OfficeLocks locks(dir, LockMode::Shared);
  return locks.read();
}

ToolError untrusted_journal(const std::string& dir, const JournalJudgement& judgement) {
  return ToolError(ToolError::Kind::Interrupted,
                   (dir.empty() ? std::string(".") : dir) + ": " + kJournalName +
                       " holds an operation that is not undone: " + doubt_text(judgement) +
                       ". Nothing was changed; have " + kJournalName +
                       " checked and moved out of the folder, then try again");
}

}  // namespace rentora::tool
