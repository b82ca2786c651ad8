#pragma once
// A file that the user names for a program's output, such as an export of
// the office's tenants: it holds the same names, phones and balances as the
// data files, so it is created readable and writable by its owner only
// (mode 0600, less what the umask takes away), and a symbolic link that
// another user left in its place (in a shared folder such as /tmp) is never
// followed. Results are errno values (0 = done).
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace rentora {

class OutputFile {
 public:
  // Opens `path` for writing without changing what it holds yet; a missing
  // file is created empty. When `path` is itself a symbolic link it is
  // followed only when it belongs to the user or to the owner of its
  // folder, as the kernel's protected links rule has it for shared folders;
  // any other link is refused with ELOOP.
  static int open(const std::string& path, std::unique_ptr<OutputFile>& out);
  // Whether `a` and `b` name one file (or folder); false when either is missing.
  static bool same_file(const std::string& a, const std::string& b);

  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Whether `other` names the very file opened.
  bool is(const std::string& other) const;
  // Drops what a plain file held before, ahead of the first write.
  int empty();
  // Writes all of `bytes` at the end of what was written.
  int write(std::string_view bytes);
  // Closes the file; an error of the last writes shows here.
  int close();
  // Takes back a write that failed half-way: a plain file is removed (or
  // emptied, when it was reached through a link); devices and pipes are
  // left alone.
  void discard();

 private:
  OutputFile(std::string path, int fd, bool regular, dev_t device, ino_t inode)
      : path_(std::move(path)), fd_(fd), regular_(regular), device_(device), inode_(inode) {}
  std::string path_;
  int fd_;
  bool regular_;
  dev_t device_;
  ino_t inode_;
};

// An output file as a stream buffer, for writing through an std::ostream.
// A failed write sets the stream's badbit; error() then holds its errno.
class OutputFileBuffer : public std::streambuf {
 public:
  explicit OutputFileBuffer(OutputFile& file) : file_(file) {}
  int error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int_type overflow(int_type c) override;

 private:
  OutputFile& file_;
  int error_ = 0;
};

}  // namespace rentora
