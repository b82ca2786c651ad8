#include "common/file_system.h"

#include <fcntl.h>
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

// Takes an open-file-description lock over the whole file, without waiting:
// 0, or the system's error number (EAGAIN or EACCES while another open file
// holds a lock that conflicts).
int lock_whole_file(int fd, bool exclusive) {
  struct flock whole {};
  whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end, however far the file grows
  int r = 0;
  do {
    r = ::fcntl(fd, F_OFD_SETLK, &whole);
  } while (r != 0 && errno == EINTR);
  return r == 0 ? 0 : errno;
}

// The error code of a lock that could not be taken.
int lock_error_code(int e) {
  return e == EAGAIN || e == EACCES ? error::kPermissionDenied : disk_error_code(e);
}

// Opens `path` with `flags` (never through a symbolic link) and checks that
// it is a plain file: 0 with the descriptor and size, or the error code.
int open_plain_file(const std::string& path, int flags, int& fd, std::uint64_t& size) {
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0660);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return disk_error_code(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return error::kPathFileAccess;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

class PosixFile : public DataFile {
 public:
  PosixFile(int fd, std::uint64_t size) : fd_(fd), size_(size), size_limit_(file_size_limit()) {}
  ~PosixFile() override { ::close(fd_); }

  int read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (out.empty()) return 0;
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

// Opens and locks `path`; the locked file, or the error code.
int open_locked(const std::string& path, int flags, bool exclusive,
                std::unique_ptr<DataFile>& out) {
  int fd = -1;
  std::uint64_t size = 0;
  if (const int code = open_plain_file(path, flags, fd, size)) return code;
  if (const int e = lock_whole_file(fd, exclusive)) {
    ::close(fd);
    return lock_error_code(e);
  }
  out = std::make_unique<PosixFile>(fd, size);
  return 0;
}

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
  // A data file that is a symbolic link is never followed: a link in a shared
  // office folder could make this run write its records over another file
  // (or create the link's target). Such a file, like anything that is not a
  // plain file, answers as a path/file access error: "FILE IS IN USE".
  // Another copy of the program holding the file makes it "in use".
  return open_locked(path_of(name), O_RDWR | O_CREAT, true, out);
}

int PosixFileSystem::open_existing(const std::string& name, FileLock lock,
                                   std::unique_ptr<DataFile>& out) {
  const std::string path = path_of(name);
  // An exclusive lock needs the file open for writing, a shared one for
  // reading (fcntl(2)).
  const int flags = lock == FileLock::Exclusive ? O_RDWR : O_RDONLY;
  int code = 0;
  if (lock == FileLock::None) {
    int fd = -1;
    std::uint64_t size = 0;
    code = open_plain_file(path, flags, fd, size);
    if (code == 0) out = std::make_unique<PosixFile>(fd, size);
  } else {
    code = open_locked(path, flags, lock == FileLock::Exclusive, out);
  }
  if (code == error::kPathFileAccess) {
    // Missing is no error; a link or a folder of that name is.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return 0;
  }
  return code;
}

int PosixFileSystem::create(const std::string& name, std::unique_ptr<DataFile>& out) {
  const std::string path = path_of(name);
  int fd = -1;
  std::uint64_t size = 0;
  if (const int code = open_plain_file(path, O_RDWR | O_CREAT | O_EXCL, fd, size)) return code;
  // Readable and writable by the office's group whatever the umask, as the
  // files it takes the place of.
  int code = ::fchmod(fd, 0660) == 0 ? 0 : disk_error_code(errno);
  if (code == 0) {
    if (const int e = lock_whole_file(fd, true)) code = lock_error_code(e);
  }
  if (code != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return code;
  }
  out = std::make_unique<PosixFile>(fd, size);
  return 0;
}

int PosixFileSystem::rename(const std::string& from, const std::string& to) {
  if (::rename(path_of(from).c_str(), path_of(to).c_str()) != 0) return disk_error_code(errno);
  return 0;
}

int PosixFileSystem::link(const std::string& from, const std::string& to) {
  const std::string target = path_of(to);
  if (::link(path_of(from).c_str(), target.c_str()) == 0) return 0;
  const int e = errno;
  // A file system without hard links (FAT, many SMB shares): a rename, after
  // looking.
  if (e == EPERM || e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) return error::kFileAlreadyExists;
    return rename(from, to);
  }
  return disk_error_code(e);
}

int PosixFileSystem::make_folder(const std::string& name, FolderLinks links) {
  const std::string path = path_of(name);
  if (::mkdir(path.c_str(), 0770) != 0 && errno != EEXIST) return disk_error_code(errno);
  struct stat st {};
  const int r =
      links == FolderLinks::Followed ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (r != 0) return disk_error_code(errno);
  return S_ISDIR(st.st_mode) ? 0 : error::kPathFileAccess;
}

std::unique_ptr<FileSystem> PosixFileSystem::folder(const std::string& name) {
  return std::make_unique<PosixFileSystem>(path_of(name));
}

}  // namespace rentora
