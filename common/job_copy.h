#pragma once
// A copy of the running print job's bytes, for a destination that sends a
// job again whole after a failure (a print command run anew, a PDF written
// anew). It is kept in an unnamed temporary file in $TMPDIR, else /var/tmp
// (on the disk, where /tmp is often memory), so that memory does not grow
// with the job; the file goes when the copy does.
#include <cstdint>
#include <functional>
#include <string_view>

namespace rentora {

class JobCopy {
 public:
  JobCopy() = default;
  ~JobCopy();
  JobCopy(const JobCopy&) = delete;
  JobCopy& operator=(const JobCopy&) = delete;

  // Adds bytes at the end. 0, or the error code of a disk that cannot take them.
  int append(std::string_view bytes);
  // Gives the bytes kept, in order, a block at a time, to `take` while it
  // returns 0; its first other result, or the error code of a failed read.
  int replay(const std::function<int(std::string_view)>& take) const;
  bool empty() const { return size_ == 0; }
  // Forgets the bytes (the next job starts a new copy).
  void clear() { size_ = 0; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace rentora
