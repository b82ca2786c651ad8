#pragma once
// The test form of the files seam: the POSIX files of a directory with
// faults on demand, such as a disk that fills after a number of bytes or an
// open that is refused, and every change shown to a watch first.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/file_system.h"

namespace rentora {

// What a test watches of the changes a FaultyFileSystem makes: each write,
// sync, truncation, creation, rename, link and removal is shown before it is
// made, with the real file it is about to change (none for the others). The
// watch may throw to stop the program at that point, or refuse the change
// (false), which then fails with a disk error and changes nothing.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
  enum class Change {
    Write,
    Sync,
    Truncate,
    Remove,
    SyncDirectory,
    Create,
    Rename,
    Link,
    MakeFolder
  };
  // `offset` and `bytes` describe a write; `offset` is the new size of a
  // truncation. `name` is the file changed (for a rename or a link, the new
  // name), with the folder it is in ("BACKUP/...") when that is not the
  // directory watched.
  virtual bool before(Change change, const std::string& name, DataFile* real, std::uint64_t offset,
                      std::span<const std::uint8_t> bytes) = 0;
};

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(std::string directory) : real_(std::move(directory)) {}
  int open(const std::string& name, std::unique_ptr<DataFile>& out) override;
  int open_existing(const std::string& name, FileLock lock,
                    std::unique_ptr<DataFile>& out) override;
  int create(const std::string& name, std::unique_ptr<DataFile>& out) override;
  int rename(const std::string& from, const std::string& to) override;
  int link(const std::string& from, const std::string& to) override;
  int make_folder(const std::string& name, FolderLinks links) override;
  // A folder's files share this one's faults and watch.
  std::unique_ptr<FileSystem> folder(const std::string& name) override;
  int exists(const std::string& name, bool& found) override { return real_.exists(name, found); }
  int remove(const std::string& name) override;
  int sync_directory() override;
  std::string directory() const override { return real_.directory(); }
  int facts(const std::string& name, FileFacts& out) override { return real_.facts(name, out); }

  // Every later change is shown to `watch` first (none with nullptr).
  void watch(FileWatch* watch) { root().watch_ = watch; }
  FileWatch* watching() { return root().watch_; }

  // Writes succeed for `bytes` more bytes in all, then fail with disk full
  // until `free_space` is called.
  void fill_disk_after(std::uint64_t bytes) { root().space_left_ = bytes; }
  void free_space() { root().space_left_.reset(); }
  // The next `times` opens of `name` fail with `code`.
  void fail_open(const std::string& name, int code, int times = 1) {
    root().open_faults_[name] = {code, times};
  }
  // Reads fail with `code` from now on until cleared with 0.
  void fail_reads(int code) { root().read_fault_ = code; }

  std::optional<std::uint64_t>& space_left() { return root().space_left_; }
  int read_fault() { return root().read_fault_; }

 private:
  FaultyFileSystem(std::string directory, FaultyFileSystem& root, std::string prefix)
      : real_(std::move(directory)), root_(&root), prefix_(std::move(prefix)) {}
  FaultyFileSystem& root() { return root_ ? *root_ : *this; }
  // Shows a change without a file of its own to the watch.
  bool allowed(FileWatch::Change change, const std::string& name);
  // Wraps a file just opened, or passes on the failure.
  int wrapped(int code, const std::string& name, std::unique_ptr<DataFile>& out);
  // A fault set for opening `name`, or 0.
  int open_fault(const std::string& name);

  PosixFileSystem real_;
  FaultyFileSystem* root_ = nullptr;  // the one whose faults a folder's files share
  std::string prefix_;                // "FOLDER/" of a folder's files, for the watch
  std::optional<std::uint64_t> space_left_;
  std::map<std::string, std::pair<int, int>> open_faults_;
  int read_fault_ = 0;
  FileWatch* watch_ = nullptr;
};

}  // namespace rentora
