#pragma once
// Files: the data files of the current directory, opened for combined reading
// and writing and held exclusively while open, so that two copies of the
// program never write the same file at once; and what the rentora tool does
// beside them (reading under a shared lock, new files put in place by rename
// or link, folders for backups). Results are error codes (0 = done); the
// record stores turn them into raised errors.
//
// The locks are open-file-description locks over the whole file (fcntl
// F_OFD_SETLK), which the Linux NFS and SMB clients pass to the file server,
// so that they hold between workstations. A lock belongs to the open file it
// was taken through: a second open of a locked file conflicts with it, in
// the same process too. On SMB the server enforces the locks, so that a
// locked file is read and written only through the open file that holds the
// lock.
#include <cstdint>
#include <memory>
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

// How a file opened by open_existing is held.
enum class FileLock {
  None,       // read without a lock (an archive)
  Shared,     // read; no one may hold the file exclusively meanwhile
  Exclusive,  // read and written; no one else may hold the file
};

// Whether make_folder accepts a symbolic link to a folder.
enum class FolderLinks { Refused, Followed };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `name`, creating it when missing (not readable by other users),
  // held exclusively.
  virtual int open(const std::string& name, std::unique_ptr<DataFile>& out) = 0;
  // Opens an existing `name` held as `lock`, never creating it; a missing
  // file is no error and leaves `out` empty. A symbolic link or anything
  // that is not a plain file is a path/file access error; a file held by
  // another open file is permission denied ("FILE IS IN USE").
  virtual int open_existing(const std::string& name, FileLock lock,
                            std::unique_ptr<DataFile>& out) = 0;
  // Creates a new, empty `name` held exclusively, of mode 0660 whatever the
  // umask (as the data files it may take the place of); one that exists
  // already is kFileAlreadyExists.
  virtual int create(const std::string& name, std::unique_ptr<DataFile>& out) = 0;
  // Renames `from` to `to`, replacing `to` at once.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // Gives the file `from` the second name `to`, never over a file:
  // kFileAlreadyExists when `to` is taken. Where the file system has no
  // links, `from` is renamed to `to` when nothing has that name.
  virtual int link(const std::string& from, const std::string& to) = 0;
  // Makes the folder `name` when it is missing; a file of that name, or a
  // symbolic link unless `links` follows them, is a path/file access error.
  virtual int make_folder(const std::string& name, FolderLinks links) = 0;
  // The files of the folder `name` inside this directory.
  virtual std::unique_ptr<FileSystem> folder(const std::string& name) = 0;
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

// The production form: POSIX files in a directory ("." by default).
class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(std::string directory = ".") : dir_(std::move(directory)) {}
  int open(const std::string& name, std::unique_ptr<DataFile>& out) override;
  int open_existing(const std::string& name, FileLock lock,
                    std::unique_ptr<DataFile>& out) override;
  int create(const std::string& name, std::unique_ptr<DataFile>& out) override;
  int rename(const std::string& from, const std::string& to) override;
  int link(const std::string& from, const std::string& to) override;
  int make_folder(const std::string& name, FolderLinks links) override;
  std::unique_ptr<FileSystem> folder(const std::string& name) override;
  int exists(const std::string& name, bool& found) override;
  int remove(const std::string& name) override;
  int sync_directory() override;
  std::string directory() const override { return dir_.empty() ? "." : dir_; }
  int facts(const std::string& name, FileFacts& out) override;

 private:
  std::string path_of(const std::string& name) const;
  std::string dir_;
};

}  // namespace rentora
