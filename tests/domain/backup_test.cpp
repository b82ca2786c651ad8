/*
 * Runs the backup and restore commands, and the functions beneath them, on office folders made for
 * the test, and compares the files byte for byte before and after. Most tests take the same path:
 * set up an office, take a snapshot with office_files, disturb the folder, run a command, then
 * check its status, its messages, the files and the number of archives. They cover the round trip,
 * files held by a running program, archives that must be refused, and journals of operations cut
 * off. A refusal must leave the office as it was, so the snapshot has to be taken after the
 * disturbance and before the command.
 */
#include "domain/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/journal.h"
#include "domain/tool_error.h"
#include "rentora/cli.h"
#include "rentora/programs_office.h"
#include "rentora/run_command.h"

namespace rentora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestOffice;

using testing::Ran;
using testing::rentora;

// Backup and restore both print the path of the archive they wrote as the first line of their
// output, and the tests read it back from there. Without a line break find gives npos and the
// whole text is returned.
std::string first_line(const std::string& s) {
  return s.substr(0, s.find('\n'));
}

// The eight files of an office by name; a missing file reads as the empty
// file a program would create.
std::map<std::string, std::string> office_files(const std::string& dir) {
  // Keyed by name like the result of read_backup, so a folder and an archive, or two moments of
  // one folder, compare with a single ==.
  std::map<std::string, std::string> files;
  for (Channel c : tool::kAllFiles) {
    const std::string path = dir + "/" + file_spec(c).name;
    files[file_spec(c).name] = testing::read_file(path);
  }
  return files;
}

// The names are sorted because a directory iterator gives them in no fixed order. A folder that
// does not exist counts as empty, so BACKUP can be counted before the first archive is made.
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The archive is compared with the office before anything is damaged, so a difference found after
// the restore can only come from the restore.
TEST(BackupAndRestore, RestoreGivesBackEveryByteAndSavesWhatItReplaces) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const auto original = office_files(o.dir.path());

  const Ran backup = rentora({"backup", o.dir.path()});
  ASSERT_EQ(backup.status, 0) << backup.err;
  const std::string archive = first_line(backup.out);
  // No number follows the time, since this is the first archive in a new folder; a second one
  // within the same second would get "-2" and not match.
  EXPECT_TRUE(
      std::regex_match(archive, std::regex(".*/BACKUP/RENTORA-[0-9]{8}-[0-9]{6}\\.tar\\.gz")))
      << archive;
  EXPECT_TRUE(tool::read_backup(archive) == original);

  // The office is damaged: one file deleted, one cut short, one overwritten.
  fs::remove(o.dir.file("RNNAMEFL.DAT"));
  // Cut to 120 bytes, less than one tenant record of 320, so the restore has to lengthen a file as
  // well as create and replace one.
  fs::resize_file(o.dir.file("RNLDGRFL.DAT"), 120);
  // The unnamed stream is closed at the end of the statement, so the seven bytes are on disk
  // before the next snapshot reads them.
  std::ofstream(o.dir.file("CATSETUP.DAT"), std::ios::trunc) << "GARBAGE";
  const auto damaged = office_files(o.dir.path());

  const Ran restore = rentora({"restore", archive, o.dir.path()});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_TRUE(office_files(o.dir.path()) == original);
  for (Channel c : tool::kAllFiles) {
    struct stat st {};
    ASSERT_EQ(::stat(o.dir.file(file_spec(c).name).c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits with set-user, set-group and
    // sticky. Owner and group may read and write, others nothing, and this also holds for the file
    // that was deleted and had to be created anew.
    EXPECT_EQ(st.st_mode & 07777, 0660u) << file_spec(c).name;
  }
  // Only the eight files and the backup folder: no temporary file is left.
  std::vector<std::string> expected = {"BACKUP"};
  for (Channel c : tool::kAllFiles) expected.push_back(file_spec(c).name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(o.dir.path()), expected);

  // The files it replaced are in another backup, the deleted one as empty.
  const auto saved = tool::read_backup(first_line(restore.out));
  // at() throws for a name that is not there, so this also proves that the deleted file has an
  // entry of its own in the archive, one without content.
  EXPECT_EQ(saved.at("RNNAMEFL.DAT"), "");
  EXPECT_EQ(saved.at("RNLDGRFL.DAT"), damaged.at("RNLDGRFL.DAT"));
  EXPECT_EQ(saved.at("CATSETUP.DAT"), "GARBAGE");
  // One archive from the backup command and one from the restore saving what it replaced.
  EXPECT_EQ(names_in(o.dir.file("BACKUP")).size(), 2u);
}

TEST(BackupAndRestore, BackupsOfOneSecondGetTheirOwnNamesInTheFolderGiven) {
  TestOffice o(5);
  const std::string folder = o.dir.file("ELSEWHERE");
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026 and the
  // name begins with 20261223.
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 23;
  when.tm_hour = 10;
  when.tm_min = 30;
  when.tm_sec = 15;
  EXPECT_EQ(tool::archive_name(when), "RENTORA-20261223-103015.tar.gz");
  PosixFileSystem data(o.dir.path());
  // Shared locks, held to the end of the test: the backup command run below takes the files while
  // these are still held, which works only because readers share them.
  const tool::OfficeLocks locks(data, tool::LockMode::Shared);
  const auto into = tool::backup_folder(data, folder);
  EXPECT_EQ(tool::write_backup(locks, *into, when), folder + "/RENTORA-20261223-103015.tar.gz");
  // The same second again: the first archive keeps its name and the second gets "-2" instead of
  // overwriting it.
  EXPECT_EQ(tool::write_backup(locks, *into, when), folder + "/RENTORA-20261223-103015-2.tar.gz");
  const Ran to = rentora({"backup", o.dir.path(), "--to", folder});
  EXPECT_EQ(to.status, 0);
  EXPECT_EQ(fs::path(first_line(to.out)).parent_path(), fs::path(folder));
  // Two archives written directly with the fixed time and one by the command, which uses the time
  // it runs at.
  EXPECT_EQ(names_in(folder).size(), 3u);
}

TEST(BackupAndRestore, NothingIsCopiedNorPutBackWhileAProgramHoldsAFile) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  // This archive is made while nobody holds a file, so the restore below has a good archive to
  // read and can be refused only for the file in use.
  const Ran first = rentora({"backup", o.dir.path()});
  ASSERT_EQ(first.status, 0);
  const auto before = office_files(o.dir.path());

  o.s.files.open(Channel::Name);  // a program in its ledgers
  const Ran backup = rentora({"backup", o.dir.path()});
  EXPECT_EQ(backup.status, 2);
  EXPECT_NE(backup.err.find("RNNAMEFL.DAT is in use"), std::string::npos) << backup.err;
  const Ran restore = rentora({"restore", first_line(first.out), o.dir.path()});
  EXPECT_EQ(restore.status, 2);
  EXPECT_NE(restore.err.find("RNNAMEFL.DAT is in use"), std::string::npos) << restore.err;
  EXPECT_TRUE(office_files(o.dir.path()) == before);
  // Still only the first archive: the refused backup left none, and the refused restore did not
  // get as far as saving the files.
  EXPECT_EQ(names_in(o.dir.file("BACKUP")).size(), 1u);

  // The program itself (the year-end closing) backs up the files it holds,
  // through its own open files.
  const std::string own =
      backup_office(o.fs, std::tm{}, {{Channel::Name, o.s.files.open_file(Channel::Name)}});
  // The open tenant file was handed over with its channel. Opening it a second time would meet the
  // program's own lock, as the backup command did above, because the lock belongs to the open file
  // and not to the process.
  EXPECT_EQ(tool::read_backup(own).at("RNNAMEFL.DAT"), before.at("RNNAMEFL.DAT"));
  o.s.files.close_all();
}

// A BACKUP that is a symbolic link would send the archives wherever it
// points: it is refused as a data file's link is, by the backup and by the
// restore's saving of the files it replaces. A folder named by --to is the
// user's own choice and may be a link.
TEST(BackupAndRestore, ABackupFolderThatIsALinkIsRefused) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const std::string elsewhere = o.dir.file("ELSEWHERE");
  // The link points to a folder that exists and can be written, so the refusal is for the link
  // itself and not for a missing target.
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, o.dir.file("BACKUP"));
  const Ran backup = rentora({"backup", o.dir.path()});
  EXPECT_EQ(backup.status, 2);
  EXPECT_NE(backup.err.find("BACKUP: not a folder"), std::string::npos) << backup.err;

  // The office's own BACKUP is refused here, so the archive for the restore is made in a folder
  // outside the office.
  TempDir archives;
  const Ran made = rentora({"backup", o.dir.path(), "--to", archives.path()});
  ASSERT_EQ(made.status, 0) << made.err;
  // Without a change the restored files would equal the present ones, and a restore that went
  // through could not be told from one that was refused.
  std::ofstream(o.dir.file("CATSETUP.DAT"), std::ios::trunc) << "CHANGED SINCE";
  const auto changed = office_files(o.dir.path());
  const Ran restore = rentora({"restore", first_line(made.out), o.dir.path()});
  EXPECT_EQ(restore.status, 2);
  EXPECT_TRUE(office_files(o.dir.path()) == changed);
  // The saving of the replaced files must not have followed the link either.
  EXPECT_TRUE(names_in(elsewhere).empty());

  // The very same link, now named by the user: it is followed, and the archive lands in the folder
  // behind it.
  const Ran linked = rentora({"backup", o.dir.path(), "--to", o.dir.file("BACKUP")});
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_EQ(names_in(elsewhere).size(), 1u);
}

// A folder in which no office was set up is not backed up as an office of
// eight empty files.
TEST(BackupAndRestore, AFolderWithoutTheCompanyFileIsNoOffice) {
  TempDir empty;
  // A tenant file of one blank record: the presence of some data file does not make the folder an
  // office, only the company file does.
  std::ofstream(empty.file("RNNAMEFL.DAT")) << std::string(320, ' ');
  const Ran backup = rentora({"backup", empty.path()});
  EXPECT_EQ(backup.status, 2);
  EXPECT_EQ(backup.err, "rentora backup: " + empty.path() + ": no office here (no CATSETUP.DAT)\n");
  EXPECT_EQ(backup.out, "");
  // The refused command created nothing, neither a BACKUP folder nor the files that were absent.
  EXPECT_EQ(names_in(empty.path()), std::vector<std::string>{"RNNAMEFL.DAT"});
}

// What the year-end closing raises through its error trap when its backup fails.
TEST(BackupAndRestore, AFailedBackupGivesTheErrorCodeOfItsCause) {
  TestOffice o(5);
  // Gives the code the closing would raise, or 0 when the backup succeeds. Only ToolError is
  // caught, so an exception of another type fails the test.
  auto code_of = [&](const std::string& to) {
    try {
      tool::backup_office(o.dir.path(), to, std::tm{});
    } catch (const tool::ToolError& e) {
      return backup_error_code(e);
    }
    return 0;
  };
  o.s.files.open(Channel::Messages);  // held by another copy of the program
  EXPECT_EQ(code_of(""), error::kPermissionDenied);
  o.s.files.close_all();
  std::ofstream(o.dir.file("NOT-A-FOLDER")) << "x";
  // Two different causes: here the folder named is itself a plain file, while in the next line the
  // path leads through a plain file, which the system reports as ENOTDIR.
  EXPECT_EQ(code_of(o.dir.file("NOT-A-FOLDER")), error::kPathFileAccess);
  EXPECT_EQ(code_of(o.dir.file("NOT-A-FOLDER") + "/BACKUP"), disk_error_code(ENOTDIR));
  // A full disk cannot be brought about here, so the error is built by hand with its errno.
  EXPECT_EQ(backup_error_code(tool::ToolError(tool::ToolError::Kind::CannotWrite, "full", ENOSPC)),
            error::kDiskFull);
  // The same call as the first one, now that the file is released: it succeeds, so the code above
  // came from the lock alone.
  EXPECT_EQ(code_of(""), 0);
}

// ---- Hostile archives ----------------------------------------------------------

struct ArchiveEntry {
  std::string name;
  enum Type { File, Symlink, Hardlink, Folder } type = File;
  // The content, and for a File also the size in its header; links and folders leave it empty and
  // get a header only.
  std::string bytes;
  // The target, read only for the two kinds of link.
  std::string link;
};

// Writes the entries just as given, with names and types a backup would not contain. It returns
// void because ASSERT_EQ leaves the function with a plain return.
void write_archive(const std::string& path, const std::vector<ArchiveEntry>& entries) {
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  for (const ArchiveEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_perm(entry, 0644);
    switch (e.type) {
      case ArchiveEntry::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        // In a tar file the header with the size comes before the content, so the size must be set
        // before the header is written.
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.bytes.size()));
        break;
      case ArchiveEntry::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.link.c_str());
        break;
      case ArchiveEntry::Hardlink:
        // A hard link has the type of a regular file; only the link target tells the two apart, so
        // a check of the type alone would let it through.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.link.c_str());
        break;
      case ArchiveEntry::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
    }
    archive_write_header(a, entry);
    if (!e.bytes.empty()) archive_write_data(a, e.bytes.data(), e.bytes.size());
    archive_entry_free(entry);
  }
  // Closing writes the end of the archive and finishes the gzip stream, so the file is complete
  // only after this.
  archive_write_close(a);
  archive_write_free(a);
}

// The eight files with one byte of content each, with `change` applied.
std::vector<ArchiveEntry> eight_files_and(
    const std::function<void(std::vector<ArchiveEntry>&)>& change) {
  // The set is complete before the change, so the change is the only ground for refusal. The cases
  // rely on the order of kAllFiles: the first entry is RNNAMEFL.DAT and the last RNPROPFL.DAT.
  std::vector<ArchiveEntry> entries;
  for (Channel c : tool::kAllFiles)
    entries.push_back({file_spec(c).name, ArchiveEntry::File, "x", ""});
  change(entries);
  return entries;
}

struct HostileCase {
  const char* name;
  std::function<void(std::vector<ArchiveEntry>&)> change;
  // A part of the message, enough to show that the archive was refused for the intended reason and
  // not for another.
  const char* refusal;
};

class HostileArchive : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileArchive, IsRefusedAndChangesNothing) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const auto before = office_files(o.dir.path());
  // The archive lies in the office folder itself, which does not disturb the comparison:
  // office_files looks only at the eight names.
  const std::string archive = o.dir.file("HOSTILE.tar.gz");
  write_archive(archive, eight_files_and(GetParam().change));

  try {
    tool::restore_office(archive, o.dir.path(), "", std::tm{});
    // A restore that returns normally would skip the catch block and its checks, so it is made a
    // failure here.
    ADD_FAILURE() << "restored";
  } catch (const tool::ToolError& e) {
    EXPECT_EQ(e.kind(), tool::ToolError::Kind::BadArchive);
    EXPECT_NE(std::string(e.what()).find(GetParam().refusal), std::string::npos) << e.what();
  }
  EXPECT_TRUE(office_files(o.dir.path()) == before);
  // Where "../RNNAMEFL.DAT" would land if the name were joined to the office folder and followed.
  EXPECT_FALSE(fs::exists(fs::path(o.dir.path()).parent_path() / "RNNAMEFL.DAT"));
  EXPECT_FALSE(fs::exists(o.dir.file("sub")));
  EXPECT_FALSE(fs::exists(o.dir.file("BACKUP"))) << "no backup is made for a refused archive";
}

// The cases that append leave the eight good entries in place, and those that alter the first
// entry keep the count at eight, so a check for completeness by number alone would not catch them.
// Only the last case has fewer entries.
const std::vector<HostileCase> kHostile = {
    {"ParentFolder",
     [](auto& e) {
       e.push_back({"../RNNAMEFL.DAT", ArchiveEntry::File, "x", ""});
     },
     "a path with \"..\""},
    {"AbsolutePath",
     [](auto& e) {
       e.push_back({"/tmp/RNNAMEFL.DAT", ArchiveEntry::File, "x", ""});
     },
     "an absolute path"},
    {"IntoAFolder",
     [](auto& e) {
       e.push_back({"sub/RNNAMEFL.DAT", ArchiveEntry::File, "x", ""});
     },
     "a path into a folder"},
    {"OtherName",
     [](auto& e) {
       e.push_back({"EVIL.DAT", ArchiveEntry::File, "x", ""});
     },
     "not a data file"},
    {"NameInLowerCase", [](auto& e) { e[0].name = "rnnamefl.dat"; }, "not a data file"},
    {"SymbolicLink",
     [](auto& e) {
       e[0] = {"RNNAMEFL.DAT", ArchiveEntry::Symlink, "", "/etc/passwd"};
     },
     "a link"},
    {"HardLink",
     [](auto& e) {
       e[0] = {"RNNAMEFL.DAT", ArchiveEntry::Hardlink, "", "RNLDGRFL.DAT"};
     },
     "a link"},
    {"FolderNamedAsAFile",
     [](auto& e) {
       e[0] = {"RNNAMEFL.DAT", ArchiveEntry::Folder, "", ""};
     },
     "a folder"},
    {"FileGivenTwice", [](auto& e) { e.push_back(e[0]); }, "given twice"},
    {"FileMissing", [](auto& e) { e.pop_back(); }, "RNPROPFL.DAT is missing"},
};

INSTANTIATE_TEST_SUITE_P(Restore, HostileArchive, ::testing::ValuesIn(kHostile),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BackupAndRestore, AFileThatIsNoArchiveIsRefused) {
  TestOffice o(5);
  const auto before = office_files(o.dir.path());
  std::ofstream(o.dir.file("NOTES.TXT")) << "not an archive at all\n";
  const Ran r = rentora({"restore", o.dir.file("NOTES.TXT"), o.dir.path()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not a backup archive"), std::string::npos) << r.err;
  EXPECT_TRUE(office_files(o.dir.path()) == before);
  // A path where there is no file at all ends with the same status as a file of the wrong kind.
  EXPECT_EQ(rentora({"restore", o.dir.file("MISSING.tar.gz"), o.dir.path()}).status, 2);
}

// ---- An operation of RENTORMN cut off ----------------------------------------

void put_journal(const TestOffice& o, const std::vector<std::uint8_t>& bytes) {
  // Truncating replaces a journal left by an earlier step of the test, and no bytes at all give an
  // empty journal.
  std::ofstream(o.dir.file(kJournalName), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// An operation cut off after it grew the tenant file by one record: its
// journal holds the file's old size. Returns the files as they were before.
std::map<std::string, std::string> cut_off_operation(const TestOffice& o) {
  const auto before = office_files(o.dir.path());
  // The size is taken from the snapshot before the file grows. Undoing means cutting the file back
  // to it, so a size read after the next step would undo nothing.
  put_journal(o, encode_journal({{"RNNAMEFL.DAT", before.at("RNNAMEFL.DAT").size(), {}}}));
  std::ofstream(o.dir.file("RNNAMEFL.DAT"), std::ios::binary | std::ios::app)
      << std::string(320, 'X');
  return before;
}

// A reader is a function giving a status and messages, so commands and a direct call go through
// the same checks.
struct ReaderCase {
  const char* name;
  std::function<Ran(const std::string& dir)> read;
};

class ReadingAHalfWrittenOffice : public ::testing::TestWithParam<ReaderCase> {};

// Nothing is read while a complete journal waits: the files are half
// written. An empty journal (between operations) and one never completed
// (no data write had begun) leave whole files, which are read as usual.
TEST_P(ReadingAHalfWrittenOffice, IsRefusedUntilTheOperationIsUndone) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const auto read = GetParam().read;
  put_journal(o, {});
  EXPECT_EQ(read(o.dir.path()).status, 0) << "empty journal";
  const auto whole = encode_journal({{"RNNAMEFL.DAT", 320, {}}});
  // The first half of a valid journal, as if the program had stopped while writing it. It names
  // the tenant file, yet must not count as an operation to undo.
  put_journal(o, {whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)});
  EXPECT_EQ(read(o.dir.path()).status, 0) << "journal never completed";

  cut_off_operation(o);
  const auto half_written = office_files(o.dir.path());
  // Counted only now because the two accepted reads above may each have written an archive, when
  // the reader is a backup.
  const auto backups = names_in(o.dir.file("BACKUP")).size();
  const Ran refused = read(o.dir.path());
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("waits in RENTORA.JNL to be undone"), std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out, "");
  EXPECT_TRUE(office_files(o.dir.path()) == half_written);
  EXPECT_TRUE(fs::exists(o.dir.file(kJournalName)));
  EXPECT_EQ(names_in(o.dir.file("BACKUP")).size(), backups);
}

// The backup command is not among these readers: it undoes the operation first and then succeeds,
// which a test of its own shows below.
INSTANTIATE_TEST_SUITE_P(Readers, ReadingAHalfWrittenOffice,
                         ::testing::Values(ReaderCase{"Check",
                                                      [](const std::string& dir) {
                                                        return rentora({"check", dir});
                                                      }},
                                           ReaderCase{"ExportTenants",
                                                      [](const std::string& dir) {
                                                        return rentora({"export", "tenants", dir});
                                                      }},
                                           ReaderCase{"ExportLedgers",
                                                      [](const std::string& dir) {
                                                        return rentora({"export", "ledgers", dir});
                                                      }},
                                           // As the year-end closing calls it.
                                           ReaderCase{"BackupOfTheClosing",
                                                      [](const std::string& dir) {
                                                        // The direct call reports a refusal by an exception.
                                                        // It is turned into status 2 with the message as
                                                        // error text, the form in which the commands report
                                                        // theirs.
                                                        try {
                                                          PosixFileSystem files(dir);
                                                          backup_office(files, std::tm{});
                                                        } catch (const tool::ToolError& e) {
                                                          return Ran{2, "", e.what()};
                                                        }
                                                        return Ran{0, "", ""};
                                                      }}),
                         [](const auto& p) { return std::string(p.param.name); });

// A journal that others may write (it would empty the tenant file) is never
// undone by the tool: every command that would read or undo it refuses,
// saying why, and changes nothing; the journal stays.
TEST(BackupAndRestore, AJournalOthersMayWriteIsRefusedByEveryCommand) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  // Made before the journal is put there, since afterwards a backup is refused and the restore
  // would have no archive to name.
  const Ran backed_up = rentora({"backup", o.dir.path()});
  ASSERT_EQ(backed_up.status, 0) << backed_up.err;
  const std::string archive = first_line(backed_up.out);
  const auto planted = encode_journal({{"RNNAMEFL.DAT", 0, {}}});
  put_journal(o, planted);
  // The bit is added to the permissions the file already has, so the right of others to write is
  // the only thing that changes.
  fs::permissions(o.dir.file(kJournalName), fs::perms::others_write, fs::perm_options::add);
  const auto before = office_files(o.dir.path());
  const auto backups = names_in(o.dir.file("BACKUP")).size();
  for (const std::vector<std::string>& command : {std::vector<std::string>{"check", o.dir.path()},
                                                  {"export", "tenants", o.dir.path()},
                                                  {"backup", o.dir.path()},
                                                  {"restore", archive, o.dir.path()}}) {
    SCOPED_TRACE(command.front());
    const Ran refused = rentora(command);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("RENTORA.JNL holds an operation that is not undone: other users "
                               "may write it. Nothing was changed"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(office_files(o.dir.path()) == before);
    EXPECT_EQ(names_in(o.dir.file("BACKUP")).size(), backups);
  }
  // The journal is compared byte by byte, since one that was emptied or rewritten would still
  // exist under its name.
  std::ifstream in(o.dir.file(kJournalName), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            std::string(planted.begin(), planted.end()));
}

TEST(BackupAndRestore, TheBackupCommandUndoesAnOperationCutOffFirst) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  // The files as they were before the operation, not as it left them: both the archive and the
  // office must match this state, the tenant file without its added 320 bytes.
  const auto before = cut_off_operation(o);
  const Ran backup = rentora({"backup", o.dir.path()});
  ASSERT_EQ(backup.status, 0) << backup.err;
  // The notice goes to the error output, so the first line of the normal output is still the
  // archive's path.
  EXPECT_NE(backup.err.find("an interrupted operation of RENTORMN was undone first"),
            std::string::npos)
      << backup.err;
  EXPECT_TRUE(tool::read_backup(first_line(backup.out)) == before);
  EXPECT_TRUE(office_files(o.dir.path()) == before);
  EXPECT_FALSE(fs::exists(o.dir.file(kJournalName)));
  EXPECT_EQ(rentora({"check", o.dir.path()}).status, 0);
}

struct RestoreJournalCase {
  const char* name;
  bool cut_off;  // a complete journal, else an empty one
};

class RestoreBesideAJournal : public ::testing::TestWithParam<RestoreJournalCase> {};

// No journal is left beside the restored files, where the next start would
// roll it back over them; the files saved first are a whole office.
TEST_P(RestoreBesideAJournal, LeavesNoJournalAndSavesAWholeOffice) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const auto original = office_files(o.dir.path());
  const Ran backup = rentora({"backup", o.dir.path()});
  ASSERT_EQ(backup.status, 0);
  // Makes the office differ from the archive, so the restored files and the files saved first can
  // be told apart.
  std::ofstream(o.dir.file("CATSETUP.DAT"), std::ios::trunc) << "CHANGED SINCE";
  std::map<std::string, std::string> before = office_files(o.dir.path());
  if (GetParam().cut_off) {
    // The expected saving is the office with the operation undone, so a copy of the half-written
    // tenant file would fail the last check.
    before = cut_off_operation(o);
  } else {
    put_journal(o, {});
  }

  const Ran restore = rentora({"restore", first_line(backup.out), o.dir.path()});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_TRUE(office_files(o.dir.path()) == original);
  EXPECT_FALSE(fs::exists(o.dir.file(kJournalName)));
  EXPECT_TRUE(tool::read_backup(first_line(restore.out)) == before);
}

INSTANTIATE_TEST_SUITE_P(Journals, RestoreBesideAJournal,
                         ::testing::Values(RestoreJournalCase{"Empty", false},
                                           RestoreJournalCase{"OfAnOperationCutOff", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// While a restore's locks are held no program starting meanwhile can take
// the journal to roll it back; once the files are in place it is emptied,
// for a program that opened it before, and removed.
TEST(BackupAndRestore, TheLocksOfARestoreHoldTheJournalUntilItIsRemoved) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const auto whole = encode_journal({{"RNNAMEFL.DAT", 320, {}}});
  // Everything but the last byte: even one missing byte leaves the journal incomplete.
  put_journal(o, {whole.begin(), whole.end() - 1});  // never completed
  // A program that opened it just before, not yet holding it.
  const int opened_before = ::open(o.dir.file(kJournalName).c_str(), O_RDONLY | O_CLOEXEC);
  // A plain open takes no lock, so it does not stop the locks below from being taken. The
  // descriptor stays on the same file after its name has been removed.
  ASSERT_GE(opened_before, 0);
  PosixFileSystem program(o.dir.path());
  std::unique_ptr<DataFile> taken;
  {
    tool::OfficeLocks locks(o.dir.path(), tool::LockMode::Exclusive);
    // The program asks for the journal while the locks live and gets the code for a file in use,
    // so it has nothing to roll back.
    ASSERT_EQ(program.open(kJournalName, taken), error::kPermissionDenied);
    locks.remove_journal();
    EXPECT_FALSE(fs::exists(o.dir.file(kJournalName)));
  }
  struct stat st {};
  // Asked through the descriptor, because the name is gone by now. Removing the name alone would
  // leave the old content readable here; size 0 shows that the file was emptied too.
  ASSERT_EQ(::fstat(opened_before, &st), 0);
  EXPECT_EQ(st.st_size, 0) << "what it opened is empty: nothing to roll back";
  ::close(opened_before);
  // The first locks ended with the block above; exclusive locks could not be taken a second time
  // while they lived.
  tool::OfficeLocks again(o.dir.path(), tool::LockMode::Exclusive);
  again.remove_journal();  // none: nothing to do
  EXPECT_FALSE(fs::exists(o.dir.file(kJournalName)));
}

// A journal held by a program (one starting up, about to roll it back) is
// its own: the restore is refused and changes nothing.
TEST(BackupAndRestore, RestoreIsRefusedWhileAProgramHoldsTheJournal) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const Ran backup = rentora({"backup", o.dir.path()});
  ASSERT_EQ(backup.status, 0);
  std::ofstream(o.dir.file("CATSETUP.DAT"), std::ios::trunc) << "CHANGED SINCE";
  const auto before = office_files(o.dir.path());
  PosixFileSystem program(o.dir.path());
  std::unique_ptr<DataFile> journal;
  // The open file stays in this variable to the end of the test, and with it the lock that the
  // restore meets.
  ASSERT_EQ(program.open(kJournalName, journal), 0);

  const Ran restore = rentora({"restore", first_line(backup.out), o.dir.path()});
  EXPECT_EQ(restore.status, 2);
  EXPECT_NE(restore.err.find("RENTORA.JNL is in use"), std::string::npos) << restore.err;
  EXPECT_TRUE(office_files(o.dir.path()) == before);
  // Only the archive made at the start: the refusal came before the files were saved.
  EXPECT_EQ(names_in(o.dir.file("BACKUP")).size(), 1u);
}

}  // namespace
}  // namespace rentora
