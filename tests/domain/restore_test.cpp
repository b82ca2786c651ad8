// A restore cut off at any change of the files, and what the next start or
// command makes of it; the plan that tells a finished restore from one that
// never began its renames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/journal.h"
#include "domain/backup.h"
#include "domain/restore_plan.h"
#include "domain/tool_error.h"
#include "rentora/programs_office.h"
#include "rentora/run_command.h"
#include "support/crash_watch.h"
#include "support/files_with_owners.h"

namespace rentora {
namespace {

namespace fs = std::filesystem;
using testing::CrashLoss;
using testing::CrashWatch;
using testing::DiskImage;
using testing::Ran;
using testing::rentora;
using testing::SimulatedCrash;
using testing::TempDir;
using testing::TestOffice;

// The eight files of an office; a missing file reads as an empty one.
using Office = std::map<std::string, std::string>;

Office office_in(const std::string& dir) {
  Office files;
  for (Channel c : tool::kAllFiles) {
    files[file_spec(c).name] = testing::read_file(dir + "/" + file_spec(c).name);
  }
  return files;
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> the_eight_files() {
  std::vector<std::string> names;
  for (Channel c : tool::kAllFiles) names.push_back(file_spec(c).name);
  std::sort(names.begin(), names.end());
  return names;
}

// An office backed up into an archive of its own folder, then changed: the
// restore of the archive turns `current` back into `restored`.
struct RestoreCase {
  TestOffice o{5};
  TempDir archives;
  std::string archive;
  DiskImage current;
  Office restored;

  RestoreCase() {
    testing::write_office_by_programs(o);
    restored = office_in(o.dir.path());
    const Ran backup = rentora({"backup", o.dir.path(), "--to", archives.path()});
    EXPECT_EQ(backup.status, 0) << backup.err;
    archive = fs::path(backup.out.substr(0, backup.out.find('\n'))).filename().string();
    // A payment posted since.
    testing::add_line(o, "12-24-26", "1", "100", "LATER");
    o.keys.type("E");
    testing::open_ledger(o, 2);
    testing::run_dialogue(o, [&] { show_ledger(o.s); });
    current = testing::read_disk(o.dir.path());
    EXPECT_NE(office_in(o.dir.path()), restored);
  }

  // Restores into `dir`, which holds `current`, watched by `watch`.
  void restore_into(const std::string& dir, CrashWatch& watch) const {
    FaultyFileSystem data(dir);
    PosixFileSystem from(archives.path());
    data.watch(&watch);
    tool::restore_office(data, from, archive, "", std::tm{});
  }
};

class RestoreCutOff : public ::testing::TestWithParam<CrashLoss> {};

// Whatever change the restore was stopped at, and whatever the crash took of
// what was not yet synced, the next command finds the office as it was or
// as the archive holds it, whole, with nothing of the restore left behind.
TEST_P(RestoreCutOff, IsFinishedForwardOrBackAtTheNextCommand) {
  const RestoreCase r;
  const Office before = office_in(r.o.dir.path());
  long changes = 0;
  {
    TempDir dir;
    testing::write_disk(dir.path(), r.current);
    CrashWatch count;
    r.restore_into(dir.path(), count);
    changes = count.changes();
    ASSERT_EQ(office_in(dir.path()), r.restored);
  }
  int forward = 0;
  int back = 0;
  for (long k = 1; k <= changes; ++k) {
    SCOPED_TRACE("stopped at change " + std::to_string(k) + " of " + std::to_string(changes));
    TempDir cut;
    testing::write_disk(cut.path(), r.current);
    CrashWatch watch(k);
    EXPECT_THROW(r.restore_into(cut.path(), watch), SimulatedCrash);
    TempDir next;
    testing::write_disk(next.path(), watch.after_crash(cut.path(), GetParam()));

    const Ran check = rentora({"check", next.path()});
    EXPECT_EQ(check.status, 0) << check.err << check.out;
    const Office found = office_in(next.path());
    EXPECT_TRUE(found == before || found == r.restored);
    forward += found == r.restored;
    back += found == before;
    std::vector<std::string> left = names_in(next.path());
    std::erase_if(left, [](const std::string& n) { return n == kJournalName; });
    const auto eight = the_eight_files();
    for (const std::string& name : left) {
      EXPECT_TRUE(std::count(eight.begin(), eight.end(), name) == 1) << name << " is left behind";
    }
  }
  EXPECT_GT(forward, 0);
  EXPECT_GT(back, 0);
}

INSTANTIATE_TEST_SUITE_P(Losses, RestoreCutOff,
                         ::testing::Values(CrashLoss::None, CrashLoss::Unsynced, CrashLoss::Torn),
                         [](const auto& p) { return std::string(testing::loss_name(p.param)); });

// Every start of a program finishes it too: RENTORMN and CATSETUP call the
// same step before they read a file, which a restore still running refuses.
TEST(RestorePlan, ARestoreUnderWayIsInUseForEveryoneElse) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  PosixFileSystem files(o.dir.path());
  std::unique_ptr<DataFile> plan;
  ASSERT_EQ(files.create(tool::kRestorePlanName, plan), 0);
  try {
    tool::finish_cut_off_restore(files);
    ADD_FAILURE() << "finished a restore under way";
  } catch (const tool::ToolError& e) {
    EXPECT_EQ(e.kind(), tool::ToolError::Kind::InUse);
  }
  std::ostringstream said;
  EXPECT_FALSE(tool::finish_cut_off_restore_at_start(files, "RENTORMN", said));
  EXPECT_EQ(said.str(), "RENTORMN: " + o.dir.path() +
                            ": a restore into this folder is under way (RENTORA.RST is in use); "
                            "try again when it is done\n");
  const Ran check = rentora({"check", o.dir.path()});
  EXPECT_EQ(check.status, 2);
  EXPECT_NE(check.err.find("a restore into this folder is under way"), std::string::npos)
      << check.err;
  plan.reset();
  // Left empty by a restore cut off before it wrote its plan: rolled back.
  EXPECT_TRUE(tool::finish_cut_off_restore(files));
  EXPECT_FALSE(fs::exists(o.dir.file(tool::kRestorePlanName)));
  EXPECT_FALSE(tool::finish_cut_off_restore(files));
}

// A plan counts only whole: cut anywhere, or changed in any byte, it is none.
TEST(RestorePlan, OnlyAWholePlanIsCarriedForward) {
  const std::string saved = "/office/BACKUP/RENTORA-20261223-103015.tar.gz";
  const std::vector<std::uint8_t> plan = tool::encode_restore_plan(saved);
  EXPECT_EQ(tool::decode_restore_plan(plan), saved);
  EXPECT_EQ(tool::decode_restore_plan(tool::encode_restore_plan("")), "");
  for (std::size_t n = 0; n < plan.size(); ++n) {
    EXPECT_EQ(tool::decode_restore_plan({plan.data(), n}), std::nullopt) << n << " bytes";
    std::vector<std::uint8_t> changed = plan;
    changed[n] ^= 0x01;
    EXPECT_EQ(tool::decode_restore_plan(changed), std::nullopt) << "byte " << n;
  }
}

// ---- Plans and new files left by someone else ----------------------------

// What the next command makes of a cut-off restore it finds.
enum class Finished { Forward, Back, Refused };

struct PlantedRestore {
  const char* name;
  // Changes the restore laid out below: a complete plan and a new tenant
  // file of R's waiting beside the old one of N's.
  std::function<void(const TempDir&, FilesWithOwners&)> plant;
  Finished finished;
  std::string doubted = {};  // the file a refusal names
};

const std::string kNew = tool::restoring_name("RNNAMEFL.DAT");
const std::string kPlan = tool::kRestorePlanName;

void put(const TempDir& dir, const std::string& name, std::span<const std::uint8_t> bytes) {
  std::ofstream(dir.file(name), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

void put(const TempDir& dir, const std::string& name, const std::string& text) {
  put(dir, name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void open_to_others(const TempDir& dir, const std::string& name) {
  fs::permissions(dir.file(name), fs::perms::others_write, fs::perm_options::add);
}

// `name` made a link to a copy of itself.
void make_link(const TempDir& dir, const std::string& name) {
  fs::rename(dir.file(name), dir.file("PLANTED"));
  fs::create_symlink("PLANTED", dir.file(name));
}

const PlantedRestore kPlantedRestores[] = {
    {"APlanThatIsALink", [](const TempDir& dir, FilesWithOwners&) { make_link(dir, kPlan); },
     Finished::Refused, kPlan},
    {"APlanOthersMayWrite",
     [](const TempDir& dir, FilesWithOwners&) { open_to_others(dir, kPlan); }, Finished::Refused,
     kPlan},
    {"APlanOfAnotherUser",
     [](const TempDir&, FilesWithOwners& f) {
       f.owners[kPlan] = {4242, false};
     },
     Finished::Refused, kPlan},
    {"AnUnfinishedPlanOfAnotherUser",  // not even rolled back
     [](const TempDir& dir, FilesWithOwners& f) {
       put(dir, kPlan, tool::preparing_restore_plan());
       f.owners[kPlan] = {4242, false};
     },
     Finished::Refused, kPlan},
    {"ANewFileThatIsALink", [](const TempDir& dir, FilesWithOwners&) { make_link(dir, kNew); },
     Finished::Refused, kNew},
    {"ANewFileOthersMayWrite",
     [](const TempDir& dir, FilesWithOwners&) { open_to_others(dir, kNew); }, Finished::Refused,
     kNew},
    {"ANewFileOfAnotherUser",
     [](const TempDir&, FilesWithOwners& f) {
       f.owners[kNew] = {4242, false};
     },
     Finished::Refused, kNew},
    {"ANewFileOfAnotherUserBesideAnUnfinishedPlan",  // removing it changes no data file
     [](const TempDir& dir, FilesWithOwners& f) {
       put(dir, kPlan, tool::preparing_restore_plan());
       f.owners[kNew] = {4242, false};
     },
     Finished::Back},
    {"TheUsersOwnOnAnotherOwnersFiles",  // a shared office
     [](const TempDir&, FilesWithOwners& f) {
       f.owners["RNNAMEFL.DAT"] = {4242, false};
     },
     Finished::Forward},
};

// Every file of the folder with its bytes, a link as its target.
Office folder_as_is(const TempDir& dir) {
  Office found;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    found[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string()
                                 : testing::read_file(e.path().string());
  }
  return found;
}

struct PlantedRestores : ::testing::TestWithParam<PlantedRestore> {
  TempDir dir;
  FilesWithOwners files{dir.path()};
};

// A restore is finished only on the word of a plan and new files that the
// journal would be trusted as; otherwise the folder stays as it is and the
// refusal names the file in doubt.
TEST_P(PlantedRestores, AreFinishedOnlyWhenEveryFileMayBeTrusted) {
  const PlantedRestore& c = GetParam();
  put(dir, "RNNAMEFL.DAT", std::string(320, 'N'));
  put(dir, kNew, std::string(320, 'R'));
  put(dir, tool::kRestorePlanName, tool::encode_restore_plan(""));
  c.plant(dir, files);
  const Office before = folder_as_is(dir);
  if (c.finished != Finished::Refused) {
    EXPECT_TRUE(tool::finish_cut_off_restore(files));
    EXPECT_EQ(
        folder_as_is(dir),
        (Office{{"RNNAMEFL.DAT", std::string(320, c.finished == Finished::Forward ? 'R' : 'N')}}));
    return;
  }
  try {
    tool::finish_cut_off_restore(files);
    ADD_FAILURE() << "the restore was finished";
  } catch (const tool::ToolError& e) {
    EXPECT_EQ(e.kind(), tool::ToolError::Kind::Interrupted);
    EXPECT_NE(std::string(e.what()).find(c.doubted + " is not to be trusted: "), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(folder_as_is(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Forms, PlantedRestores, ::testing::ValuesIn(kPlantedRestores),
                         [](const auto& p) { return std::string(p.param.name); });

// A folder without an office is where an office is moved to, or put back
// after a lost disk: the restore fills it, with nothing to save first.
TEST(RestorePlan, ARestoreIntoAnEmptyFolderSavesNothing) {
  const RestoreCase r;
  TempDir empty;
  const Ran restore = rentora({"restore", r.archives.path() + "/" + r.archive, empty.path()});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(restore.out, "");
  EXPECT_NE(restore.err.find("it held no data file to save"), std::string::npos) << restore.err;
  EXPECT_EQ(office_in(empty.path()), r.restored);
  EXPECT_EQ(names_in(empty.path()), the_eight_files());
}

}  // namespace
}  // namespace rentora
