#include "domain/office_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/layouts.h"
#include "domain/tool_error.h"

namespace rentora::tool {

std::string with_reason(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

static_assert(OfficeFiles::kLengths[0] == tenant::kLength &&
              OfficeFiles::kLengths[1] == ledger::kLength &&
              OfficeFiles::kLengths[4] == message::kLength &&
              OfficeFiles::kLengths[6] == company::kLength &&
              OfficeFiles::kLengths[7] == features::kLength);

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
      fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == ENOENT) continue;  // a program would create it empty
      const int e = errno;
      release();
      throw system_failure(ToolError::Kind::CannotRead, p, e);
    }
    fds_[static_cast<std::size_t>(c) - 1] = fd;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      release();
      throw ToolError(ToolError::Kind::CannotRead, p + ": not a regular file");
    }
    sizes_[static_cast<std::size_t>(c) - 1] = static_cast<std::uint64_t>(st.st_size);
    const bool held =
        std::find(held_by_caller.begin(), held_by_caller.end(), name) != held_by_caller.end();
    if (held) continue;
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
  judge_journal(mode);
}

OfficeLocks::~OfficeLocks() {
  release();
}

void OfficeLocks::release() {
  for (int& fd : fds_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  if (journal_fd_ >= 0) ::close(journal_fd_);
  journal_fd_ = -1;
}

void OfficeLocks::judge_journal(LockMode mode) {
  using Kind = ToolError::Kind;
  const std::string p = journal_path();
  const int flags =
      (mode == LockMode::Exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
  int fd = -1;
  do {
    fd = ::open(p.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return;
    const int e = errno;
    release();
    throw system_failure(Kind::CannotRead, p, e);
  }
  journal_fd_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    release();
    throw ToolError(Kind::CannotRead, p + ": not a regular file");
  }
  if (mode == LockMode::Exclusive) {
    int rc = -1;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      const int e = errno;
      release();
      if (e == EWOULDBLOCK) {
        throw ToolError(Kind::InUse, p + " is in use by another program (FILE IS IN USE); try "
                                         "again when it is back at its main menu");
      }
      throw system_failure(Kind::CannotRead, p, e);
    }
  }
  // Judged as RENTORMN judges it at its start: only a complete journal is
  // an operation to undo; a larger file than any journal is none.
  const auto size = static_cast<std::uint64_t>(st.st_size);
  bool waiting = false;
  if (size > 0 && size <= kLargestJournal) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int e = errno;
        release();
        throw system_failure(Kind::CannotRead, p, e);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    waiting = decode_journal(bytes).has_value();
  }
  if (waiting) {
    release();
    throw ToolError(Kind::Interrupted,
                    dir_ + ": an operation of RENTORMN was cut off and waits in " + kJournalName +
                        " to be undone, so the files are half written; start RENTORMN once (it "
                        "undoes the operation at its start) and try again");
  }
  // Reading needs the journal no longer; replacing the files holds it.
  if (mode == LockMode::Shared) {
    ::close(journal_fd_);
    journal_fd_ = -1;
  }
}

void OfficeLocks::remove_journal() {
  using Kind = ToolError::Kind;
  if (journal_fd_ < 0) return;
  const std::string p = journal_path();
  if (::ftruncate(journal_fd_, 0) != 0) throw system_failure(Kind::CannotWrite, p, errno);
  if (::fsync(journal_fd_) != 0 && errno != EINVAL && errno != EROFS) {
    throw system_failure(Kind::CannotWrite, p, errno);
  }
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
    throw system_failure(Kind::CannotWrite, p, errno);
  }
  const int d = ::open(dir_.empty() ? "." : dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  ::close(journal_fd_);
  journal_fd_ = -1;
}

std::string OfficeLocks::journal_path() const {
  return (dir_.empty() ? std::string(".") : dir_) + "/" + kJournalName;
}

std::string OfficeLocks::path(Channel c) const {
  return (dir_.empty() ? std::string(".") : dir_) + "/" + file_spec(c).name;
}

void OfficeLocks::read_at(Channel c, std::uint64_t offset, std::span<std::uint8_t> out) const {
  const std::uint64_t size = this->size(c);
  const std::size_t wanted =
      offset >= size ? 0
                     : static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size - offset));
  const int fd = fds_[static_cast<std::size_t>(c) - 1];
  std::size_t done = 0;
  while (done < wanted) {
    const ssize_t n =
        ::pread(fd, out.data() + done, wanted - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw system_failure(ToolError::Kind::CannotRead, path(c), errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::uint8_t{0});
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
      const ssize_t n = ::pread(fd, b.data() + done, b.size() - done, static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw system_failure(ToolError::Kind::CannotRead, path(c), errno);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    b.resize(done);
  }
  return office;
}

OfficeFiles read_office(const std::string& dir) {
  const OfficeLocks locks(dir, LockMode::Shared);
  return locks.read();
}

}  // namespace rentora::tool
