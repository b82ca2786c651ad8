/*
 * Opens the data files of one office directory, holds a lock on them and copies their contents
 * into memory. The OfficeLocks constructor fills fds_, one slot per channel with -1 for an absent
 * file, and read() and release() work from that same table, so the bytes come from the very
 * descriptors that were locked. The locks last as long as the object; read_office takes them
 * shared and drops them once its copy is made.
 */
#include "rentora/office_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/layouts.h"
#include "rentora/tool_error.h"

namespace rentora::tool {

std::string with_reason(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// Ties these entries of the length table to the record layouts, so that a changed layout stops the
// build instead of shifting the records.
static_assert(OfficeFiles::kLengths[0] == tenant::kLength &&
              OfficeFiles::kLengths[1] == ledger::kLength &&
              OfficeFiles::kLengths[4] == message::kLength &&
              OfficeFiles::kLengths[6] == company::kLength &&
              OfficeFiles::kLengths[7] == features::kLength);

// The whole name has to match, case included; a name with a directory in front does not.
bool is_data_file_name(std::string_view name) {
  return std::any_of(kAllFiles.begin(), kAllFiles.end(),
                     [&](Channel c) { return name == file_spec(c).name; });
}

const std::uint8_t* OfficeFiles::zeros() {
  static const std::array<std::uint8_t, features::kLength> kZeros{};
  return kZeros.data();
}

int OfficeFiles::capacity() const {
  return record(Channel::Company, 1).integer(company::PropertyCapacity);
}

std::array<std::string, 19> OfficeFiles::code_descriptions() const {
  std::array<std::string, 19> d;
  const RecordView r = record(Channel::Company, 1);
  // A company file without its whole record describes no code.
  if (count(Channel::Company) < 1) return d;
  for (int k = 1; k <= 18; ++k) {
    d[static_cast<std::size_t>(k)] = std::string(r.text(company::LedgerCodeDescription(k)));
  }
  return d;
}

OfficeLocks::OfficeLocks(std::string dir, LockMode mode,
                         const std::vector<std::string>& held_by_caller)
    : dir_(std::move(dir)) {
  // Done before anything can throw: release() closes each slot that is 0 or more, and 0 is a real
  // descriptor.
  fds_.fill(-1);
  struct stat st {};
  if (::stat(dir_.c_str(), &st) != 0) {
    throw system_failure(ToolError::Kind::CannotRead, dir_, errno);
  }
  if (!S_ISDIR(st.st_mode)) {
    throw ToolError(ToolError::Kind::CannotRead, dir_ + ": not a directory");
  }
  for (Channel c : kAllFiles) {
    const std::string name = file_spec(c).name;
    const std::string p = path(c);
    int fd = -1;
    do {
      // Reading access is enough for flock, even an exclusive one. O_CLOEXEC keeps the descriptor,
      // and the lock with it, out of programs started by exec.
      fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == ENOENT) continue;  // a program would create it empty
      // errno is saved first because close() may change it. release() is called by hand because a
      // constructor that throws never gets its destructor run.
      const int e = errno;
      release();
      throw system_failure(ToolError::Kind::CannotRead, p, e);
    }
    // Stored before the checks below, so that release() closes this descriptor too when one of
    // them fails.
    fds_[static_cast<std::size_t>(c) - 1] = fd;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      release();
      throw ToolError(ToolError::Kind::CannotRead, p + ": not a regular file");
    }
    const bool held =
        std::find(held_by_caller.begin(), held_by_caller.end(), name) != held_by_caller.end();
    // An flock belongs to the open file, not to the process, so a second lock here would collide
    // with the caller's own.
    if (held) continue;
    // LOCK_NB makes a held file fail at once with EWOULDBLOCK instead of waiting for the other
    // program.
    const int how = (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int rc = -1;
    do {
      rc = ::flock(fd, how);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      const int e = errno;
      release();
      if (e == EWOULDBLOCK) {
        throw ToolError(ToolError::Kind::InUse,
                        p + " is in use by another program (FILE IS IN USE); try again when it "
                            "is back at its main menu");
      }
      throw system_failure(ToolError::Kind::CannotRead, p, e);
    }
  }
}

OfficeLocks::~OfficeLocks() {
  release();
}

void OfficeLocks::release() {
  for (int& fd : fds_) {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second release() harmless.
    fd = -1;
  }
}

std::string OfficeLocks::path(Channel c) const {
  return (dir_.empty() ? std::string(".") : dir_) + "/" + file_spec(c).name;
}

OfficeFiles OfficeLocks::read() const {
  OfficeFiles office;
  for (Channel c : kAllFiles) {
    const int fd = fds_[static_cast<std::size_t>(c) - 1];
    if (fd < 0) continue;
    office.set_present(c, true);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      throw system_failure(ToolError::Kind::CannotRead, path(c), errno);
    }
    std::string& b = office.bytes(c);
    b.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < b.size()) {
      // pread takes its own offset and leaves the file position alone, so read() can be repeated.
      // It may return fewer bytes than asked, hence the loop.
      const ssize_t n = ::pread(fd, b.data() + done, b.size() - done, static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw system_failure(ToolError::Kind::CannotRead, path(c), errno);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    // A file that shrank after fstat ends early: with 1000 bytes expected and 600 read, the string
    // is cut to 600 rather than padded with zeros.
    b.resize(done);
  }
  return office;
}

OfficeFiles read_office(const std::string& dir) {
  const OfficeLocks locks(dir, LockMode::Shared);
  return locks.read();
}

}  // namespace rentora::tool
