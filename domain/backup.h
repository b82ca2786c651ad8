#pragma once
// Backups of an office: one compressed archive (tar + gzip) of the eight data
// files, named by the date and time it was made, written while the files
// are locked as the programs lock them and read back before it counts as
// made; and the restore of such an archive. Both stream: the files and the
// archive pass a block at a time, whatever the office's size.
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/file_system.h"
#include "domain/office_files.h"
#include "domain/tool_error.h"

namespace rentora {

// The folder inside the data directory where backups go when no other is
// given, the year-end closing's among them.
inline constexpr const char* kBackupFolder = "BACKUP";

// Backs up the eight files of `files` into its BACKUP folder (made when
// missing; a symbolic link of that name is refused, as a data file's is) and
// returns the archive's path. The files in `held` are open and locked by the
// calling process itself (RENTORMN's open channels) and are read through
// those open files; the rest are locked for the copy. Raises tool::ToolError
// when a file is in use by another program, an operation cut off waits in
// the journal to be undone (the files are half written), or the archive
// cannot be written or read back the same.
std::string backup_office(FileSystem& files, const std::tm& when,
                          const std::vector<tool::HeldFile>& held = {});

// The system's error code (common/errors.h) of a failed backup, for the
// error trap: 70 (permission denied, "FILE IS IN USE") for a file held by
// another program, the code of the disk error behind it (61 for a full
// disk), else 75 (path/file access error).
int backup_error_code(const tool::ToolError& e);

}  // namespace rentora

namespace rentora::tool {

// "RENTORA-YYYYMMDD-HHMMSS.tar.gz" for a moment of local time.
std::string archive_name(const std::tm& when);

// The moment the clock gives, as local time.
std::tm moment_of(Clock& clock);

// The folder backups of `data` go to, made when missing: `to_folder` when
// given (a symbolic link there, which the user named, is followed), else
// the data folder's BACKUP (a link there is refused).
std::unique_ptr<FileSystem> backup_folder(FileSystem& data, const std::string& to_folder);

// Writes the files `locks` holds into a new archive in `folder` named for
// `when` (with "-2", "-3" ... when that name is taken), reads it back and
// checks every file's size and CRC-32 against what was written; the archive
// appears under its name only once it has read back the same. Returns its
// path.
std::string write_backup(const OfficeLocks& locks, FileSystem& folder, const std::tm& when);

// `rentora backup`: backs up the office in `dir` into `to_folder` (dir/BACKUP
// when empty). A folder without the company file is no office
// (require_office), not an office of empty files.
std::string backup_office(const std::string& dir, const std::string& to_folder,
                          const std::tm& when);

// The eight files of a backup archive, by name, read whole into memory: for
// looking at a backup of a small office. Refuses what read_office_archive
// refuses.
std::map<std::string, std::string> read_backup(const std::string& archive);

// Undoes an operation of RENTORMN that was cut off and waits in the journal
// of `dir` (RENTORA.JNL), as the program does at its start, with the same
// locks; true when one was undone. Raises ToolError::InUse when a program
// holds a file the journal names. Nothing is written without a journal.
bool undo_interrupted_operation(const std::string& dir);
bool undo_interrupted_operation(FileSystem& files);

// Puts the files of the archive `archive_name` in `archive_folder` back into
// `data` when no program holds them. Each file is written in full under a
// temporary name beside the old one, judged as it comes (a refused archive
// changes nothing); an operation cut off is then undone, and the current
// files are saved as another backup in the folder `save_to` names (as
// backup_folder takes it), whose path is returned (empty when the folder
// held no data file to save). A plan (domain/restore_plan.h) made durable
// before the first rename lets a restore cut off be finished at the next
// start or command; the journal, held with the files, is removed once the
// new files are in place.
std::string restore_office(FileSystem& data, FileSystem& archive_folder,
                           const std::string& archive_name, const std::string& save_to,
                           const std::tm& when);

// `rentora restore`: the same for the paths given; `save_to` empty is
// dir/BACKUP.
std::string restore_office(const std::string& archive, const std::string& dir,
                           const std::string& save_to, const std::tm& when);

}  // namespace rentora::tool
