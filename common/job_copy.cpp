#include "common/job_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/errors.h"

namespace rentora {

namespace {

// An unnamed file, readable and writable by this process alone; -1 when
// none can be made.
int unnamed_file() {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string dir = tmpdir != nullptr && *tmpdir == '/' ? tmpdir : "/var/tmp";
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a name, gone at once.
  std::string path = dir + "/rentora-job-XXXXXX";
  const int named = ::mkostemp(path.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(path.c_str());
  return named;
}

}  // namespace

JobCopy::~JobCopy() {
  if (fd_ >= 0) ::close(fd_);
}

int JobCopy::append(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (fd_ < 0) {
    fd_ = unnamed_file();
    if (fd_ < 0) return disk_error_code(errno);
  }
  // A copy started again is written over the one before it, and shortened
  // to what it holds when the file's room is wanted back.
  if (size_ == 0 && ::ftruncate(fd_, 0) != 0) return disk_error_code(errno);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(size_ + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return disk_error_code(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  size_ += bytes.size();
  return 0;
}

int JobCopy::replay(const std::function<int(std::string_view)>& take) const {
  std::string block(64 * 1024, '\0');
  for (std::uint64_t at = 0; at < size_;) {
    // Only the copy's own bytes: a write that failed part-way left more.
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size_ - at));
    const ssize_t n = ::pread(fd_, block.data(), want, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? disk_error_code(errno) : error::kInputPastEnd;
    at += static_cast<std::uint64_t>(n);
    if (const int code = take(std::string_view(block.data(), static_cast<std::size_t>(n)))) {
      return code;
    }
  }
  return 0;
}

}  // namespace rentora
