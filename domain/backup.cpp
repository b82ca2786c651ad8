/*
 * Packs an office's data files into one archive and puts such an archive back. A backup goes from
 * the locked files into a hidden partial file, is read back, and only then gets its final name. A
 * restore writes a plan, unpacks beside the old files, undoes an interrupted operation, locks and
 * saves the current files, and then completes the plan and carries it out. That order matters,
 * since each step leaves something the next start can remove or finish. File-layer error codes
 * become ToolError exceptions, and destructors clear away what was not kept.
 */
#include "domain/backup.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <list>
#include <optional>
#include <span>

#include "common/errors.h"
#include "common/journal.h"
#include "common/record_files.h"
#include "domain/office_archive.h"
#include "domain/restore_plan.h"

namespace rentora::tool {
namespace {

using Kind = ToolError::Kind;

// Turns an error code into an exception naming the file, so a run of steps stops at its first
// failure; 0 is success.
void attempt(int code, Kind kind, const std::string& path) {
  if (code != 0) throw ToolError::of_file(kind, path, code);
}

std::string path_in(const FileSystem& files, const std::string& name) {
  return files.directory() + "/" + name;
}

// A path split into its folder ("." when it names none) and its last name.
std::pair<std::string, std::string> folder_and_name(const std::string& path) {
  // "office.tar.gz" gives {".", "office.tar.gz"}, and "/b/office.tar.gz" gives {"/b",
  // "office.tar.gz"}.
  const std::filesystem::path p(path);
  const std::string folder = p.parent_path().string();
  return {folder.empty() ? "." : folder, p.filename().string()};
}

// A new file that is removed again unless it was kept.
struct NewFile {
  // Held by reference, so the file system has to outlive this object.
  FileSystem& files;
  std::string name;
  std::unique_ptr<DataFile> file;
  bool kept = false;
  NewFile(FileSystem& in, std::string n, std::unique_ptr<DataFile> f)
      : files(in), name(std::move(n)), file(std::move(f)) {}
  // A copy would be a second owner that removes the same name.
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    // The handle is let go before the name is removed. The result of the removal is ignored,
    // because this may run while another exception is on its way.
    file.reset();
    if (!kept) files.remove(name);
  }
};

// Creates the first of `name(1)`, `name(2)` ... that does not exist yet.
template <typename Name>
std::unique_ptr<NewFile> create_first_free(FileSystem& folder, Name name) {
  for (int n = 1; n < 1000; ++n) {
    std::unique_ptr<DataFile> f;
    // The result of create decides whether the name is free, with no separate check before it; a
    // taken name moves on to the next number.
    const int code = folder.create(name(n), f);
    if (code == error::kFileAlreadyExists) continue;
    attempt(code, Kind::CannotWrite, path_in(folder, name(n)));
    return std::make_unique<NewFile>(folder, name(n), std::move(f));
  }
  throw ToolError(Kind::CannotWrite, folder.directory() + ": too many backups made in one second");
}

// The error trap of the tool's own record store, which undoes an operation
// cut off: any failure ends the undoing with the reason.
class UndoRefusals : public ErrorHandler {
 public:
  explicit UndoRefusals(std::string dir) : dir_(std::move(dir)) {}
  // Both branches throw, so control does not go back to the store after a failure.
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

// Takes the files of an archive into new files under their restoring
// names, each written in full and made durable; they stay open and locked.
class RestoringFiles : public MemberSink {
 public:
  explicit RestoringFiles(FileSystem& data) : data_(data) {}
  void begin(const std::string& name) override {
    const std::string temp = restoring_name(name);
    // A leftover under the same temporary name is removed first, so that the create below starts a
    // new file.
    attempt(data_.remove(temp), Kind::CannotWrite, path_in(data_, temp));
    std::unique_ptr<DataFile> f;
    attempt(data_.create(temp, f), Kind::CannotWrite, path_in(data_, temp));
    // A list keeps its elements in place as it grows, so `current_` stays valid; NewFile could not
    // be moved anyway.
    current_ = &files_.emplace_back(data_, temp, std::move(f));
    offset_ = 0;
  }
  void data(std::span<const std::uint8_t> bytes) override {
    // The archive delivers a file in pieces; `offset_` is where the next one goes and starts at 0
    // for each file.
    attempt(current_->file->write_at(offset_, bytes), Kind::CannotWrite,
            path_in(data_, current_->name));
    offset_ += bytes.size();
  }
  void end() override {
    attempt(current_->file->sync(), Kind::CannotWrite, path_in(data_, current_->name));
  }
  // From now on the files are the plan's: it renames or removes them.
  void keep() {
    // Until this runs, an exception removes all these files through NewFile's destructor.
    for (NewFile& f : files_) f.kept = true;
  }

 private:
  FileSystem& data_;
  std::list<NewFile> files_;
  NewFile* current_ = nullptr;
  std::uint64_t offset_ = 0;
};

// The bytes of each file of an archive.
class WholeFiles : public MemberSink {
 public:
  // A map does not move its strings when names are added, so the pointer holds until the next
  // begin.
  void begin(const std::string& name) override { current_ = &files[name]; }
  void data(std::span<const std::uint8_t> bytes) override {
    current_->append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void end() override {}
  std::map<std::string, std::string> files;

 private:
  std::string* current_ = nullptr;
};

// Opens an archive to read; a missing one is said as such.
std::unique_ptr<DataFile> open_archive(FileSystem& folder, const std::string& name) {
  const std::string path = path_in(folder, name);
  std::unique_ptr<DataFile> in;
  // A missing file shows as code 0 with `in` left null, which is why the null test follows the
  // check of the code.
  const int code = folder.open_existing(name, FileLock::None, in);
  if (code == error::kPathFileAccess)
    throw ToolError(Kind::CannotRead, path + ": not a plain file");
  attempt(code, Kind::CannotRead, path);
  if (!in) throw ToolError(Kind::CannotRead, path + ": no such file");
  return in;
}

// Tells a restore whether there is anything to save first; one file present is enough.
bool any_data_file(const OfficeLocks& locks) {
  for (Channel c : kAllFiles) {
    if (locks.present(c)) return true;
  }
  return false;
}

}  // namespace

std::string archive_name(const std::tm& when) {
  char buf[64];
  // tm_year counts from 1900 and tm_mon from 0: year 124, month 2, day 5 at 14:07:09 gives
  // "RENTORA-20240305-140709.tar.gz". The zero padding makes the names sort by time.
  std::snprintf(buf, sizeof buf, "RENTORA-%04d%02d%02d-%02d%02d%02d.tar.gz", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  return buf;
}

std::tm moment_of(Clock& clock) {
  const Date d = clock.today();
  const TimeOfDay t = clock.now();
  std::tm when{};
  when.tm_year = d.year - 1900;
  when.tm_mon = d.month - 1;
  when.tm_mday = d.day;
  when.tm_hour = t.hours;
  when.tm_min = t.minutes;
  when.tm_sec = t.seconds;
  // A negative value leaves it to mktime to find out whether summer time applies.
  when.tm_isdst = -1;
  return when;
}

std::unique_ptr<FileSystem> backup_folder(FileSystem& data, const std::string& to_folder) {
  if (to_folder.empty()) {
    const int code = data.make_folder(kBackupFolder, FolderLinks::Refused);
    if (code == error::kPathFileAccess) {
      throw ToolError::of_file(Kind::CannotWrite, path_in(data, kBackupFolder), code,
                               "not a folder (a symbolic link or a file of that name is not used, "
                               "as a data file's link is not)");
    }
    attempt(code, Kind::CannotWrite, path_in(data, kBackupFolder));
    return data.folder(kBackupFolder);
  }
  const auto [parent, name] = folder_and_name(to_folder);
  PosixFileSystem above(parent);
  // make_folder takes a name inside a folder, so the last part of the path is made from its
  // parent.
  const int code = above.make_folder(name, FolderLinks::Followed);
  if (code == error::kPathFileAccess) {
    throw ToolError::of_file(Kind::CannotWrite, to_folder, code,
                             "not a folder, nor one that can be made");
  }
  attempt(code, Kind::CannotWrite, to_folder);
  return std::make_unique<PosixFileSystem>(to_folder);
}

std::string write_backup(const OfficeLocks& locks, FileSystem& folder, const std::tm& when) {
  const std::string name = archive_name(when);
  // The ending is cut off so that a number can go before it.
  const std::string stem = name.substr(0, name.size() - std::string_view(".tar.gz").size());
  // For n = 1 the stem stays plain, and for n = 2 it gets "-2":
  // "RENTORA-20240305-140709-2.tar.gz". The partial file gets a leading dot and ".partial" as
  // well.
  auto numbered = [&](int n, const char* ending) {
    return (n == 1 ? stem : stem + "-" + std::to_string(n)) + ending;
  };
  const auto temp =
      create_first_free(folder, [&](int n) { return "." + numbered(n, ".tar.gz.partial"); });
  const std::string temp_path = path_in(folder, temp->name);
  // mktime may change its argument, so it works on a copy. It returns -1 for a moment it cannot
  // express, and the archive then gets time 0.
  std::tm local = when;
  const std::time_t mtime = std::mktime(&local);
  const auto written = write_office_archive(locks, *temp->file, temp_path, mtime == -1 ? 0 : mtime);
  attempt(temp->file->sync(), Kind::CannotWrite, temp_path);

  // Read back: the archive counts only when every file comes back the same.
  if (archive_checks(*temp->file, temp_path) != written) {
    throw ToolError(Kind::CannotWrite,
                    temp_path + ": the archive did not read back the same; no backup was made");
  }
  for (int n = 1; n < 1000; ++n) {
    const std::string placed = numbered(n, ".tar.gz");
    // link fails when the name is taken, where a rename would replace the earlier backup. The
    // number found here may differ from that of the partial file.
    const int code = folder.link(temp->name, placed);
    if (code == error::kFileAlreadyExists) continue;
    attempt(code, Kind::CannotWrite, path_in(folder, placed));
    temp->file.reset();
    attempt(folder.remove(temp->name), Kind::CannotWrite, temp_path);
    // Set only after the removal worked; if that throws, the destructor tries to remove the
    // partial name once more.
    temp->kept = true;
    // Makes the new name itself durable, since syncing the file covers only its contents.
    attempt(folder.sync_directory(), Kind::CannotWrite, folder.directory());
    return path_in(folder, placed);
  }
  throw ToolError(Kind::CannotWrite, folder.directory() + ": too many backups made in one second");
}

std::string backup_office(const std::string& dir, const std::string& to_folder,
                          const std::tm& when) {
  PosixFileSystem data(dir.empty() ? "." : dir);
  const OfficeLocks locks(data, LockMode::Shared);
  // Comes before backup_folder, so that a folder which is no office does not get a BACKUP folder.
  require_office(locks);
  const auto folder = backup_folder(data, to_folder);
  return write_backup(locks, *folder, when);
}

std::map<std::string, std::string> read_backup(const std::string& archive) {
  const auto [parent, name] = folder_and_name(archive);
  PosixFileSystem folder(parent);
  const auto in = open_archive(folder, name);
  WholeFiles files;
  read_office_archive(*in, archive, files);
  // The move is spelled out because a member of a local object would otherwise be copied.
  return std::move(files.files);
}

bool undo_interrupted_operation(FileSystem& files) {
  // No journal, or no directory to hold one (the locks that follow say why).
  bool found = false;
  if (files.exists(kJournalName, found) != 0 || !found) return false;
  // Declared before the store that reports to it, so it is still there when the store is
  // destroyed.
  UndoRefusals refusals(files.directory());
  RecordFiles store(files, refusals);
  try {
    return store.recover();
  } catch (const UntrustedJournal& refusal) {
    throw untrusted_journal(files.directory(), refusal.judgement);
  }
}

bool undo_interrupted_operation(const std::string& dir) {
  PosixFileSystem files(dir.empty() ? "." : dir);
  return undo_interrupted_operation(files);
}

// Until the completed plan is synced, an exception unwinds the restore: the destructors remove the
// new files and the plan, and no old file has been replaced. After that point the files are kept
// and the plan is carried out to its end, now or later.
std::string restore_office(FileSystem& data, FileSystem& archive_folder,
                           const std::string& archive_name, const std::string& save_to,
                           const std::tm& when) {
  check_folder(data);
  // Comes before the create below, which would take the plan left by an earlier restore for one
  // still under way.
  finish_cut_off_restore(data);
  // The plan, held from here to the end, says that a restore is under way.
  std::unique_ptr<DataFile> plan_file;
  const int code = data.create(kRestorePlanName, plan_file);
  if (code == error::kFileAlreadyExists || code == error::kPermissionDenied) {
    throw ToolError(Kind::InUse,
                    data.directory() + ": another restore into this folder is under way");
  }
  const std::string plan_path = path_in(data, kRestorePlanName);
  attempt(code, Kind::CannotWrite, plan_path);
  // Declared before `restoring`, so it is destroyed after it: on a failure the new files go first
  // and the plan last.
  NewFile plan(data, kRestorePlanName, std::move(plan_file));
  // Made durable before the first new file, so that none is ever left
  // without the plan that removes it when the restore is cut off.
  attempt(plan.file->write_at(0, preparing_restore_plan()), Kind::CannotWrite, plan_path);
  attempt(plan.file->sync(), Kind::CannotWrite, plan_path);
  attempt(data.sync_directory(), Kind::CannotWrite, data.directory());

  // Every file is written in full beside its old one, and the archive judged
  // on the way, before anything else is touched.
  RestoringFiles restoring(data);
  read_office_archive(*open_archive(archive_folder, archive_name),
                      path_in(archive_folder, archive_name), restoring);

  // The files saved first are a whole office, not one half written.
  undo_interrupted_operation(data);
  // Taken after the undo, which works through a store of its own, and held to the end, so the
  // files saved are the ones then replaced. The plan in the folder is this restore's own, hence
  // Leave.
  OfficeLocks locks(data, LockMode::Exclusive, {}, CutOffRestore::Leave);
  std::string saved;
  if (any_data_file(locks)) saved = write_backup(locks, *backup_folder(data, save_to), when);

  // From the plan's last sync on, the restore is finished whatever happens.
  attempt(plan.file->write_at(0, encode_restore_plan(saved)), Kind::CannotWrite, plan_path);
  attempt(plan.file->sync(), Kind::CannotWrite, plan_path);
  attempt(data.sync_directory(), Kind::CannotWrite, data.directory());
  // Both are marked as kept before the plan is carried out, because a failure there must not
  // remove the files needed to finish it.
  plan.kept = true;
  restoring.keep();
  try {
    carry_out_restore_plan(data, locks, *plan.file);
  } catch (const ToolError& e) {
    // Kind, system error and error code are passed on unchanged, so callers can still tell the
    // cause.
    throw ToolError(e.kind(),
                    std::string(e.what()) +
                        "; the restore is finished at the next start of a program or rentora "
                        "command",
                    e.system_errno(), e.error_code());
  }
  return saved;
}

std::string restore_office(const std::string& archive, const std::string& dir,
                           const std::string& save_to, const std::tm& when) {
  PosixFileSystem data(dir.empty() ? "." : dir);
  const auto [parent, name] = folder_and_name(archive);
  PosixFileSystem archive_folder(parent);
  return restore_office(data, archive_folder, name, save_to, when);
}

}  // namespace rentora::tool

namespace rentora {

int backup_error_code(const tool::ToolError& e) {
  // InUse is tested first, so a file in use gives the same code whatever else the error carries.
  if (e.kind() == tool::ToolError::Kind::InUse) return error::kPermissionDenied;
  if (e.error_code() != 0) return e.error_code();
  if (e.system_errno() != 0) return disk_error_code(e.system_errno());
  return error::kPathFileAccess;
}

std::string backup_office(FileSystem& files, const std::tm& when,
                          const std::vector<tool::HeldFile>& held) {
  const tool::OfficeLocks locks(files, tool::LockMode::Shared, held);
  // The empty name selects the BACKUP folder inside the data directory.
  const auto folder = tool::backup_folder(files, "");
  return tool::write_backup(locks, *folder, when);
}

}  // namespace rentora
