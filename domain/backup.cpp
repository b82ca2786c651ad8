#include "domain/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/record_files.h"
#include "domain/tool_error.h"

namespace rentora::tool {
namespace {

using Kind = ToolError::Kind;

// The largest file an office can hold (32,767 ledger blocks of 100 lines are
// 164 MB) with room to spare; larger entries are not an office's.
constexpr la_int64_t kLargestFile = 256LL << 20;

std::tm local_now() {
  const std::time_t t = std::time(nullptr);
  std::tm when{};
  localtime_r(&t, &when);
  return when;
}

// A file descriptor closed on every path out.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A temporary file that is removed unless it was kept (renamed into place).
struct TempFile {
  std::string path;
  Fd fd;
  bool kept = false;
  TempFile() = default;
  TempFile(TempFile&&) = default;
  TempFile& operator=(TempFile&&) = default;
  ~TempFile() {
    if (!kept && !path.empty()) ::unlink(path.c_str());
  }
};

TempFile make_temp(const std::string& folder, const std::string& stem) {
  TempFile t;
  std::string tmpl = folder + "/." + stem + "-XXXXXX";
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) throw system_failure(Kind::CannotWrite, folder, errno);
  t.path = tmpl;
  t.fd = Fd(fd);
  if (::fchmod(fd, 0660) != 0) throw system_failure(Kind::CannotWrite, t.path, errno);
  return t;
}

void write_all(int fd, const std::string& bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw system_failure(Kind::CannotWrite, path, errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

void sync_file(int fd, const std::string& path) {
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    throw system_failure(Kind::CannotWrite, path, errno);
  }
}

// Makes the renames and links of a folder durable.
void sync_folder(const std::string& folder) {
  Fd d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.get() >= 0) ::fsync(d.get());
}

void ensure_folder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0770) == 0 || errno == EEXIST) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    throw ToolError(Kind::CannotWrite, folder + ": not a folder");
  }
  throw system_failure(Kind::CannotWrite, folder, errno);
}

struct WriteArchive {
  archive* a = archive_write_new();
  ~WriteArchive() { archive_write_free(a); }
};
struct ReadArchive {
  archive* a = archive_read_new();
  ~ReadArchive() { archive_read_free(a); }
};
struct Entry {
  archive_entry* e = archive_entry_new();
  ~Entry() { archive_entry_free(e); }
};

void write_archive(int fd, const OfficeFiles& office, const std::string& path) {
  WriteArchive w;
  auto failed = [&] {
    return ToolError(Kind::CannotWrite, path + ": " + archive_error_string(w.a),
                     archive_errno(w.a));
  };
  if (archive_write_add_filter_gzip(w.a) != ARCHIVE_OK ||
      archive_write_set_format_pax_restricted(w.a) != ARCHIVE_OK ||
      archive_write_open_fd(w.a, fd) != ARCHIVE_OK) {
    throw failed();
  }
  const std::time_t now = std::time(nullptr);
  for (Channel c : kAllFiles) {
    const std::string& bytes = office.bytes(c);
    Entry entry;
    archive_entry_set_pathname(entry.e, file_spec(c).name);
    archive_entry_set_filetype(entry.e, AE_IFREG);
    archive_entry_set_perm(entry.e, 0660);
    archive_entry_set_size(entry.e, static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry.e, now, 0);
    if (archive_write_header(w.a, entry.e) != ARCHIVE_OK) throw failed();
    if (!bytes.empty() && archive_write_data(w.a, bytes.data(), bytes.size()) !=
                              static_cast<la_ssize_t>(bytes.size())) {
      throw failed();
    }
  }
  if (archive_write_close(w.a) != ARCHIVE_OK) throw failed();
}

// Why an entry's name is not one of the eight files, for the refusal.
std::string refused_name(const std::string& name) {
  if (!name.empty() && name[0] == '/') return "an absolute path";
  if (name == ".." || name.find("../") != std::string::npos ||
      (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0)) {
    return "a path with \"..\"";
  }
  if (!name.empty() && name.back() == '/') return "a folder";
  if (name.find('/') != std::string::npos) return "a path into a folder";
  return "not a data file of an office";
}

// Links a finished archive under its name, never over an existing file.
std::string place_archive(const std::string& temp, const std::string& folder,
                          const std::string& name) {
  const std::string stem = name.substr(0, name.size() - std::strlen(".tar.gz"));
  for (int n = 1; n < 1000; ++n) {
    const std::string path =
        folder + "/" + (n == 1 ? name : stem + "-" + std::to_string(n) + ".tar.gz");
    if (::link(temp.c_str(), path.c_str()) == 0) {
      ::unlink(temp.c_str());
      return path;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links: a rename, after looking.
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0) continue;
      if (::rename(temp.c_str(), path.c_str()) == 0) return path;
    }
    throw system_failure(Kind::CannotWrite, path, errno);
  }
  throw ToolError(Kind::CannotWrite, folder + ": too many backups made in one second");
}

// The error trap of the tool's own record store, which undoes an operation
// cut off: any failure ends the undoing with the reason.
class UndoRefusals : public ErrorHandler {
 public:
  explicit UndoRefusals(std::string dir) : dir_(std::move(dir)) {}
  void on_error(const RuntimeError& e) override {
    if (e.code == error::kPermissionDenied) {
      throw ToolError(Kind::InUse, dir_ +
                                       ": a data file is in use by another program (FILE IS IN "
                                       "USE), so the operation cut off in " +
                                       kJournalName +
                                       " cannot be undone; try again when it is back at its "
                                       "main menu");
    }
    throw ToolError(Kind::CannotWrite, dir_ + ": the operation cut off in " + kJournalName +
                                           " could not be undone: " + describe_error(e.code));
  }

 private:
  std::string dir_;
};

}  // namespace

bool undo_interrupted_operation(const std::string& dir) {
  const std::string folder = dir.empty() ? std::string(".") : dir;
  // No journal, or no directory to hold one (the locks that follow say why).
  struct stat st {};
  if (::lstat((folder + "/" + kJournalName).c_str(), &st) != 0) return false;
  PosixFileSystem files(folder);
  UndoRefusals refusals(folder);
  RecordFiles store(files, refusals);
  return store.recover();
}

std::string default_backup_folder(const std::string& dir) {
  return (dir.empty() ? std::string(".") : dir) + "/" + kBackupFolder;
}

std::string archive_name(const std::tm& when) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "RENTORA-%04d%02d%02d-%02d%02d%02d.tar.gz", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  return buf;
}

std::string write_backup(const OfficeFiles& office, const std::string& to_folder,
                         const std::tm& when) {
  ensure_folder(to_folder);
  const std::string name = archive_name(when);
  TempFile temp = make_temp(to_folder, name);
  write_archive(temp.fd.get(), office, temp.path);
  sync_file(temp.fd.get(), temp.path);
  temp.fd.reset();

  // Read back: the archive counts only when every file comes back the same.
  const auto files = read_backup(temp.path);
  for (Channel c : kAllFiles) {
    const auto it = files.find(file_spec(c).name);
    if (it == files.end() || it->second != office.bytes(c)) {
      throw ToolError(Kind::CannotWrite, temp.path + ": " + file_spec(c).name +
                                             " did not read back the same; no backup was made");
    }
  }
  const std::string path = place_archive(temp.path, to_folder, name);
  temp.kept = true;
  sync_folder(to_folder);
  return path;
}

std::map<std::string, std::string> read_backup(const std::string& archive_path) {
  ReadArchive r;
  auto bad = [&](const std::string& why) {
    return ToolError(Kind::BadArchive, archive_path + ": " + why);
  };
  archive_read_support_filter_gzip(r.a);
  archive_read_support_format_tar(r.a);
  if (archive_read_open_filename(r.a, archive_path.c_str(), 1 << 16) != ARCHIVE_OK) {
    const int e = archive_errno(r.a);
    if (e == ENOENT || e == EACCES) throw system_failure(Kind::CannotRead, archive_path, e);
    throw bad(std::string("not a backup archive: ") + archive_error_string(r.a));
  }
  std::map<std::string, std::string> files;
  for (;;) {
    archive_entry* entry = nullptr;
    const int rc = archive_read_next_header(r.a, &entry);
    if (rc == ARCHIVE_EOF) break;
    if (rc != ARCHIVE_OK) throw bad(std::string("damaged archive: ") + archive_error_string(r.a));
    const char* raw = archive_entry_pathname(entry);
    const std::string name = raw ? raw : "";
    if (!is_data_file_name(name)) throw bad("entry \"" + name + "\" is " + refused_name(name));
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr ||
        archive_entry_symlink(entry) != nullptr) {
      throw bad("entry \"" + name + "\" is a link or another kind of file, not a plain file");
    }
    if (files.count(name) != 0) throw bad("entry \"" + name + "\" is given twice");
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > kLargestFile) {
      throw bad("entry \"" + name + "\" is too large for an office's file");
    }
    std::string bytes;
    char buf[1 << 16];
    for (;;) {
      const la_ssize_t n = archive_read_data(r.a, buf, sizeof buf);
      if (n < 0) throw bad(std::string("damaged archive: ") + archive_error_string(r.a));
      if (n == 0) break;
      bytes.append(buf, static_cast<std::size_t>(n));
      if (static_cast<la_int64_t>(bytes.size()) > kLargestFile) {
        throw bad("entry \"" + name + "\" is too large for an office's file");
      }
    }
    files.emplace(name, std::move(bytes));
  }
  for (Channel c : kAllFiles) {
    if (files.count(file_spec(c).name) == 0) {
      throw bad(std::string("not a backup of an office: ") + file_spec(c).name + " is missing");
    }
  }
  return files;
}

std::string restore_office(const std::string& archive, const std::string& dir,
                           const std::string& save_to) {
  // The whole archive is read and judged before anything is touched.
  const auto files = read_backup(archive);
  const std::string folder = dir.empty() ? std::string(".") : dir;
  // The files saved first are a whole office, not one half written.
  undo_interrupted_operation(folder);
  OfficeLocks locks(folder, LockMode::Exclusive);
  const std::string saved = write_backup(
      locks.read(), save_to.empty() ? default_backup_folder(folder) : save_to, local_now());

  // Every file is written in full beside its old one, then renamed over it.
  // The new files stay locked until all are in place, so a program starting
  // meanwhile sees them in use rather than half an office.
  std::vector<std::pair<TempFile, std::string>> written;
  for (Channel c : kAllFiles) {
    const std::string name = file_spec(c).name;
    TempFile t = make_temp(folder, name);
    if (::flock(t.fd.get(), LOCK_EX | LOCK_NB) != 0) {
      throw system_failure(Kind::CannotWrite, t.path, errno);
    }
    write_all(t.fd.get(), files.at(name), t.path);
    sync_file(t.fd.get(), t.path);
    written.emplace_back(std::move(t), folder + "/" + name);
  }
  for (auto& [temp, target] : written) {
    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
      const int e = errno;
      throw ToolError(Kind::CannotWrite,
                      with_reason(target, e) + "; the files as they were are in " + saved, e);
    }
    temp.kept = true;
  }
  sync_folder(folder);
  // An emptied journal only now that the new files are in place and
  // durable: no rollback can ever write old bytes over them.
  locks.remove_journal();
  return saved;
}

}  // namespace rentora::tool

namespace rentora {

int backup_error_code(const tool::ToolError& e) {
  if (e.kind() == tool::ToolError::Kind::InUse) return error::kPermissionDenied;
  if (e.system_errno() != 0) return disk_error_code(e.system_errno());
  return error::kPathFileAccess;
}

std::string backup_office(const std::string& dir, const std::string& to_folder,
                          const std::vector<std::string>& held_by_caller) {
  const std::string folder = dir.empty() ? std::string(".") : dir;
  const tool::OfficeLocks locks(folder, tool::LockMode::Shared, held_by_caller);
  std::tm when{};
  const std::time_t t = std::time(nullptr);
  localtime_r(&t, &when);
  return tool::write_backup(
      locks.read(), to_folder.empty() ? tool::default_backup_folder(folder) : to_folder, when);
}

}  // namespace rentora
