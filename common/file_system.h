#pragma once
// Files: the data files of the current directory, opened for combined reading
// and writing and held exclusively while open, so that two copies of the
// program never write the same file at once. Results are error codes (0 = done);
// the record stores turn them into raised errors.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace rentora {

class DataFile {
 public:
  virtual ~DataFile() = default;
  // Reads bytes at `offset`; what lies beyond the end of the file reads as zeros.
  virtual int read_at(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  // Writes bytes at `offset`, extending the file when needed.
  virtual int write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  virtual int size(std::uint64_t& bytes) = 0;
  // Makes written data durable (at close).
  virtual int sync() = 0;
  // Cuts the file to `bytes`, or extends it with zeros.
  virtual int truncate(std::uint64_t bytes) = 0;
};

// What the system tells of a file of the directory (or, named ".", of the
// directory itself); a link is told of as a link, not followed.
struct FileFacts {
  bool found = false;
  bool regular = false;           // a plain file: no link, directory, device or FIFO
  unsigned long owner = 0;        // the owning user's number
  bool mine = false;              // owned by the user the program runs as
  bool others_may_write = false;  // writable by users outside its owner and group (never a link)
  std::uint64_t size = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `name`, creating it when missing (not readable by other users).
  virtual int open(const std::string& name, std::unique_ptr<DataFile>& out) = 0;
  // Whether `name` exists, without creating it.
  virtual int exists(const std::string& name, bool& found) = 0;
  // Removes `name`; a missing file is no error.
  virtual int remove(const std::string& name) = 0;
  // Makes the directory's list of files (a file created or removed) durable.
  virtual int sync_directory() = 0;
  // The directory holding the files ("." for the current one).
  virtual std::string directory() const = 0;
  // What the system tells of `name`; a missing file is no error (found false).
  virtual int facts(const std::string& name, FileFacts& out) = 0;
};

// The production form: POSIX files in a directory ("." by default), each held
// with an exclusive lock while open.
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string directory = ".") : dir_(std::move(directory)) {}
  int open(const std::string& name, std::unique_ptr<DataFile>& out) override;
  int exists(const std::string& name, bool& found) override;
  int remove(const std::string& name) override;
  int sync_directory() override;
  std::string directory() const override { return dir_.empty() ? "." : dir_; }
  int facts(const std::string& name, FileFacts& out) override;

 private:
  std::string path_of(const std::string& name) const;
  std::string dir_;
};

// What a test watches of the changes a FaultyFileSystem makes: each write,
// sync, truncation and removal is shown before it is made, with the real
// file it is about to change (none for the directory). The watch may throw
// to stop the program at that point, or refuse the change (false), which
// then fails with a disk error and changes nothing.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
  enum class Change { Write, Sync, Truncate, Remove, SyncDirectory };
  // `offset` and `bytes` describe a write; `offset` is the new size of a truncation.
  virtual bool before(Change change, const std::string& name, DataFile* real, std::uint64_t offset,
                      std::span<const std::uint8_t> bytes) = 0;
};

// The test form: the POSIX files of a directory with faults on demand, such
// as a disk that fills after a number of bytes or an open that is refused.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(std::string directory) : real_(std::move(directory)) {}
  int open(const std::string& name, std::unique_ptr<DataFile>& out) override;
  int exists(const std::string& name, bool& found) override { return real_.exists(name, found); }
  int remove(const std::string& name) override;
  int sync_directory() override;
  std::string directory() const override { return real_.directory(); }
  int facts(const std::string& name, FileFacts& out) override { return real_.facts(name, out); }

  // Every later write, sync and truncation is shown to `watch` first (none
  // with nullptr).
  void watch(FileWatch* watch) { watch_ = watch; }
  FileWatch* watching() const { return watch_; }

  // Writes succeed for `bytes` more bytes in all, then fail with disk full
  // until `free_space` is called.
  void fill_disk_after(std::uint64_t bytes) { space_left_ = bytes; }
  void free_space() { space_left_.reset(); }
  // The next `times` opens of `name` fail with `code`.
  void fail_open(const std::string& name, int code, int times = 1) {
    open_faults_[name] = {code, times};
  }
  // Reads fail with `code` from now on until cleared with 0.
  void fail_reads(int code) { read_fault_ = code; }

  std::optional<std::uint64_t>& space_left() { return space_left_; }
  int read_fault() const { return read_fault_; }

 private:
  PosixFileSystem real_;
  std::optional<std::uint64_t> space_left_;
  std::map<std::string, std::pair<int, int>> open_faults_;
  int read_fault_ = 0;
  FileWatch* watch_ = nullptr;
};

}  // namespace rentora
