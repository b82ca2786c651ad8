/*
 * Opens a named output file, writes it through a raw descriptor and can take it back after a
 * failure. open() keeps the device and inode of what it opened, and is() and discard() compare
 * names with that pair, not with the path's text. Opening leaves old contents alone, so empty()
 * has to come before the first write(). The stream buffer hands its bytes to write() and keeps the
 * first error.
 */
#include "common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rentora {
namespace {

// The folder holding the last part of `path`.
std::string folder_of(const std::string& path) {
  // "/tmp/a.csv" gives "/tmp", "/a.csv" gives "/", and a bare "a.csv" gives ".".
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether a symbolic link may be followed: one of the user's own, or one put
// in its folder by the folder's owner, who could put anything there anyway.
bool trusted_link(const std::string& path, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  struct stat folder {};
  return ::stat(folder_of(path).c_str(), &folder) == 0 && folder.st_uid == link.st_uid;
}

}  // namespace

int OutputFile::open(const std::string& path, std::unique_ptr<OutputFile>& out) {
  // No O_TRUNC, so is() can be asked before old contents are lost.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (!trusted_link(path, st)) return ELOOP;
  } else {
    // Not a link when looked at: never one by the time it is opened.
    flags |= O_NOFOLLOW;
  }
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return e;
  }
  out.reset(new OutputFile(path, fd, S_ISREG(st.st_mode), st.st_dev, st.st_ino));
  return 0;
}

bool OutputFile::same_file(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::is(const std::string& other) const {
  struct stat st {};
  return ::stat(other.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

int OutputFile::empty() {
  if (!regular_) return 0;
  return ::ftruncate(fd_, 0) == 0 ? 0 : errno;
}

int OutputFile::write(std::string_view bytes) {
  // A short write goes round again: of 10 bytes with 4 taken, 6 remain.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int OutputFile::close() {
  const int rc = ::close(fd_);
  // Given up even when close fails, so the destructor does not close the same number twice.
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

void OutputFile::discard() {
  if (!regular_) return;
  struct stat st {};
  // The name is removed only while it leads straight to the inode opened; otherwise the opened
  // file is emptied, if its descriptor is still held.
  if (::lstat(path_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && st.st_dev == device_ &&
      st.st_ino == inode_) {
    ::unlink(path_.c_str());
  } else if (fd_ >= 0) {
    if (::ftruncate(fd_, 0) != 0) return;  // nothing more can be done
  }
}

std::streamsize OutputFileBuffer::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0) return 0;
  error_ = file_.write(std::string_view(s, static_cast<std::size_t>(n)));
  return error_ == 0 ? n : 0;
}

// No put area is set, so characters put singly arrive here and each costs its own write.
OutputFileBuffer::int_type OutputFileBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

}  // namespace rentora
