#include "common/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "common/errors.h"

namespace rentora {
namespace {

// The file-size limit of the process (ulimit -f), or nothing. It is read
// when a file is opened: it changes only when the program itself changes it.
std::optional<std::uint64_t> file_size_limit() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::nullopt;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

class PosixFile : public DataFile {
 public:
  PosixFile(int fd, std::uint64_t size) : fd_(fd), size_(size), size_limit_(file_size_limit()) {}
  ~PosixFile() override { ::close(fd_); }

  int read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n =
          ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return disk_error_code(errno);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    std::memset(out.data() + done, 0, out.size() - done);
    return 0;
  }

  int write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    // A write that would pass the file-size limit is refused before a byte of
    // it lands, so that no record is ever left half-written at the limit.
    if (size_limit_ && offset + bytes.size() > *size_limit_) return error::kDiskFull;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int code = n < 0 ? disk_error_code(errno) : error::kDiskFull;
        // A record that would have grown the file and did not fit is taken
        // back whole: the file keeps the length it had.
        if (offset + done > size_ && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
          return disk_error_code(errno);
        }
        return code;
      }
      done += static_cast<std::size_t>(n);
      dirty_ = true;
    }
    if (offset + done > size_) size_ = offset + done;
    return 0;
  }

  int size(std::uint64_t& bytes) override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return disk_error_code(errno);
    bytes = size_ = static_cast<std::uint64_t>(st.st_size);
    return 0;
  }

  int sync() override {
    if (!dirty_) return 0;
    dirty_ = false;
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS) return disk_error_code(errno);
    return 0;
  }

  int truncate(std::uint64_t bytes) override {
    int r = 0;
    do {
      r = ::ftruncate(fd_, static_cast<off_t>(bytes));
    } while (r != 0 && errno == EINTR);
    if (r != 0) return disk_error_code(errno);
    dirty_ = true;
    return 0;
  }

 private:
  int fd_;
  std::uint64_t size_;  // the file's length; only this program writes it while locked
  std::optional<std::uint64_t> size_limit_;
  bool dirty_ = false;
};

class FaultyFile : public DataFile {
 public:
  FaultyFile(std::unique_ptr<DataFile> real, FaultyFileSystem& fs, std::string name)
      : real_(std::move(real)), fs_(fs), name_(std::move(name)) {}

  int read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (fs_.read_fault() != 0) return fs_.read_fault();
    return real_->read_at(offset, out);
  }
  int write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    if (!allowed(FileWatch::Change::Write, offset, bytes)) return error::kDiskMedia;
    auto& left = fs_.space_left();
    if (left) {
      if (*left < bytes.size()) {
        // The disk takes what fits, as a real one does, then reports it full.
        if (*left > 0) real_->write_at(offset, bytes.first(static_cast<std::size_t>(*left)));
        *left = 0;
        return error::kDiskFull;
      }
      *left -= bytes.size();
    }
    return real_->write_at(offset, bytes);
  }
  int size(std::uint64_t& bytes) override { return real_->size(bytes); }
  int sync() override {
    if (!allowed(FileWatch::Change::Sync, 0, {})) return error::kDiskMedia;
    return real_->sync();
  }
  int truncate(std::uint64_t bytes) override {
    if (!allowed(FileWatch::Change::Truncate, bytes, {})) return error::kDiskMedia;
    return real_->truncate(bytes);
  }

 private:
  bool allowed(FileWatch::Change change, std::uint64_t offset,
               std::span<const std::uint8_t> bytes) {
    FileWatch* w = fs_.watching();
    return !w || w->before(change, name_, real_.get(), offset, bytes);
  }

  std::unique_ptr<DataFile> real_;
  FaultyFileSystem& fs_;
  std::string name_;
};

}  // namespace

std::string PosixFileSystem::path_of(const std::string& name) const {
  return dir_.empty() ? name : dir_ + "/" + name;
}

int PosixFileSystem::exists(const std::string& name, bool& found) {
  struct stat st {};
  if (::lstat(path_of(name).c_str(), &st) == 0) {
    found = true;
    return 0;
  }
  found = false;
  return errno == ENOENT ? 0 : disk_error_code(errno);
}

int PosixFileSystem::facts(const std::string& name, FileFacts& out) {
  out = FileFacts{};
  struct stat st {};
  if (::lstat(path_of(name).c_str(), &st) != 0) return errno == ENOENT ? 0 : disk_error_code(errno);
  out.found = true;
  out.regular = S_ISREG(st.st_mode);
  out.owner = st.st_uid;
  out.mine = st.st_uid == ::geteuid();
  // A link's own permissions mean nothing (the data files refuse links).
  out.others_may_write = !S_ISLNK(st.st_mode) && (st.st_mode & S_IWOTH) != 0;
  out.size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

int PosixFileSystem::remove(const std::string& name) {
  if (::unlink(path_of(name).c_str()) != 0 && errno != ENOENT) return disk_error_code(errno);
  return 0;
}

int PosixFileSystem::sync_directory() {
  const int fd = ::open(dir_.empty() ? "." : dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return disk_error_code(errno);
  const int r = ::fsync(fd);
  const int e = errno;
  ::close(fd);
  if (r != 0 && e != EINVAL && e != EROFS) return disk_error_code(e);
  return 0;
}

int PosixFileSystem::open(const std::string& name, std::unique_ptr<DataFile>& out) {
  const std::string path = dir_.empty() ? name : dir_ + "/" + name;
  // A data file that is a symbolic link is never followed: a link in a shared
  // office folder could make this run write its records over another file
  // (or create the link's target). Such a file, like anything that is not a
  // plain file, answers as a path/file access error: "FILE IS IN USE".
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0660);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return disk_error_code(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return error::kPathFileAccess;
  }
  // Another copy of the program holding the file makes it "in use".
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    return e == EWOULDBLOCK ? error::kPermissionDenied : disk_error_code(e);
  }
  out = std::make_unique<PosixFile>(fd, static_cast<std::uint64_t>(st.st_size));
  return 0;
}

int FaultyFileSystem::remove(const std::string& name) {
  if (watch_ && !watch_->before(FileWatch::Change::Remove, name, nullptr, 0, {})) {
    return error::kDiskMedia;
  }
  return real_.remove(name);
}

int FaultyFileSystem::sync_directory() {
  if (watch_ && !watch_->before(FileWatch::Change::SyncDirectory, "", nullptr, 0, {})) {
    return error::kDiskMedia;
  }
  return real_.sync_directory();
}

int FaultyFileSystem::open(const std::string& name, std::unique_ptr<DataFile>& out) {
  auto it = open_faults_.find(name);
  if (it != open_faults_.end() && it->second.second > 0) {
    --it->second.second;
    return it->second.first;
  }
  std::unique_ptr<DataFile> real;
  if (const int code = real_.open(name, real)) return code;
  out = std::make_unique<FaultyFile>(std::move(real), *this, name);
  return 0;
}

}  // namespace rentora
