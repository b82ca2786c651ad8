#pragma once
// Backups of an office: one compressed archive (tar + gzip) of the eight data
// files, named by the date and time it was made, written while the files
// are locked as the programs lock them and read back before it counts as
// made; and the restore of such an archive.
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "domain/office_files.h"
#include "domain/tool_error.h"

namespace rentora {

// The folder inside the data directory where backups go when no other is
// given, the year-end closing's among them.
inline constexpr const char* kBackupFolder = "BACKUP";

// Backs up the eight files of `dir` into `to_folder` (dir/BACKUP when empty,
// created when missing) and returns the archive's path. Files named in
// `held_by_caller` are open and locked by the calling process itself (for
// RENTORMN: the names of the channels it has open); the rest are locked for
// the copy. Raises tool::ToolError when a file is in use by another program,
// an operation cut off waits in the journal to be undone (the files are half
// written), or the archive cannot be written or read back the same.
std::string backup_office(const std::string& dir, const std::string& to_folder = "",
                          const std::vector<std::string>& held_by_caller = {});

// The system's error code (common/errors.h) of a failed backup, for the
// error trap: 70 (permission denied, "FILE IS IN USE") for a file held by
// another program, the code of the disk error behind it (61 for a full
// disk), else 75 (path/file access error).
int backup_error_code(const tool::ToolError& e);

}  // namespace rentora

namespace rentora::tool {

// dir/BACKUP.
std::string default_backup_folder(const std::string& dir);

// "RENTORA-YYYYMMDD-HHMMSS.tar.gz" for a moment of local time.
std::string archive_name(const std::tm& when);

// Writes the files into a new archive in `to_folder` named for `when` (with
// "-2", "-3" ... when that name is taken), reads it back and compares every
// byte; the archive appears only once it has read back the same.
std::string write_backup(const OfficeFiles& office, const std::string& to_folder,
                         const std::tm& when);

// The eight files of a backup archive, by name. Refuses (ToolError
// BadArchive) an archive that is not one: an entry that is not a plain file
// named exactly as one of the eight files (absolute paths, "..", folders and
// links included), a file given twice or missing, or a file too large to be
// an office's.
std::map<std::string, std::string> read_backup(const std::string& archive);

// Undoes an operation of RENTORMN that was cut off and waits in the journal
// of `dir` (RENTORA.JNL), as the program does at its start, with the same
// locks; true when one was undone. Raises ToolError::InUse when a program
// holds a file the journal names. Nothing is written without a journal.
bool undo_interrupted_operation(const std::string& dir);

// Puts the files of `archive` back into `dir` when no program holds them:
// an operation cut off is first undone, the current files are saved as
// another backup in `save_to` (dir/BACKUP when empty), whose path is
// returned; each file is then written to a temporary file of mode 0660 and
// renamed over the old one, and the journal, held with the files, removed.
std::string restore_office(const std::string& archive, const std::string& dir,
                           const std::string& save_to = "");

}  // namespace rentora::tool
