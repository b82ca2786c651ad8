/*
 * Stands between the program and the real files, so that faults can be injected and changes shown
 * to a watch before they are made. Opened files come back wrapped in a FaultyFile, which asks its
 * file system for the current faults on each read or write. Faults, free space and watch live in
 * the root object, and folder objects reach them through root(), so a fault set on one holds for
 * all.
 */
#include "support/faulty_file_system.h"

#include "common/errors.h"

namespace rentora {
namespace {

// Holds a plain reference to the file system that opened it, which must outlive the file; a folder
// object in turn needs its root.
class FaultyFile : public DataFile {
 public:
  FaultyFile(std::unique_ptr<DataFile> real, FaultyFileSystem& fs, std::string name)
      : real_(std::move(real)), fs_(fs), name_(std::move(name)) {}

  int read_at(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (fs_.read_fault() != 0) return fs_.read_fault();
    return real_->read_at(offset, out);
  }
  int write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    // The watch comes before the space check, so a write that then finds the disk full has still
    // been counted.
    if (!allowed(FileWatch::Change::Write, offset, bytes)) return error::kDiskMedia;
    // A reference to the shared count: writes to all files use up the same space, and overwriting
    // old bytes costs as much as adding new ones.
    auto& left = fs_.space_left();
    if (left) {
      // With 10 bytes left, a write of 16 stores its first 10 and fails; later writes then store
      // nothing until space is freed.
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
    // The new size travels in the offset argument.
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

bool FaultyFileSystem::allowed(FileWatch::Change change, const std::string& name) {
  FileWatch* w = watching();
  return !w || w->before(change, prefix_ + name, nullptr, 0, {});
}

int FaultyFileSystem::wrapped(int code, const std::string& name, std::unique_ptr<DataFile>& out) {
  if (code != 0 || !out) return code;
  // The real file moves into the wrapper before `out` is given the wrapper, so ownership is never
  // lost.
  out = std::make_unique<FaultyFile>(std::move(out), *this, prefix_ + name);
  return 0;
}

// Each call uses up one of the set failures. The lookup is by the name without its folder, so
// files of the same name in different folders share a fault.
int FaultyFileSystem::open_fault(const std::string& name) {
  auto& faults = root().open_faults_;
  auto it = faults.find(name);
  if (it == faults.end() || it->second.second <= 0) return 0;
  --it->second.second;
  return it->second.first;
}

int FaultyFileSystem::open(const std::string& name, std::unique_ptr<DataFile>& out) {
  if (const int code = open_fault(name)) return code;
  return wrapped(real_.open(name, out), name, out);
}

int FaultyFileSystem::open_existing(const std::string& name, FileLock lock,
                                    std::unique_ptr<DataFile>& out) {
  if (const int code = open_fault(name)) return code;
  return wrapped(real_.open_existing(name, lock, out), name, out);
}

int FaultyFileSystem::create(const std::string& name, std::unique_ptr<DataFile>& out) {
  // A refused open returns before the watch is asked, so it does not count as a change.
  if (const int code = open_fault(name)) return code;
  if (!allowed(FileWatch::Change::Create, name)) return error::kDiskMedia;
  return wrapped(real_.create(name, out), name, out);
}

int FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  if (!allowed(FileWatch::Change::Rename, to)) return error::kDiskMedia;
  return real_.rename(from, to);
}

int FaultyFileSystem::link(const std::string& from, const std::string& to) {
  if (!allowed(FileWatch::Change::Link, to)) return error::kDiskMedia;
  return real_.link(from, to);
}

int FaultyFileSystem::make_folder(const std::string& name, FolderLinks links) {
  if (!allowed(FileWatch::Change::MakeFolder, name)) return error::kDiskMedia;
  return real_.make_folder(name, links);
}

std::unique_ptr<FileSystem> FaultyFileSystem::folder(const std::string& name) {
  // The constructor is private, which rules out make_unique. Passing root() ties nested folders
  // straight to the top object, while prefixes add up, as in "A/B/".
  return std::unique_ptr<FileSystem>(
      new FaultyFileSystem(real_.directory() + "/" + name, root(), prefix_ + name + "/"));
}

int FaultyFileSystem::remove(const std::string& name) {
  if (!allowed(FileWatch::Change::Remove, name)) return error::kDiskMedia;
  return real_.remove(name);
}

int FaultyFileSystem::sync_directory() {
  if (!allowed(FileWatch::Change::SyncDirectory, "")) return error::kDiskMedia;
  return real_.sync_directory();
}

}  // namespace rentora
