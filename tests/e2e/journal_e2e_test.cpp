// The real program started on a data folder where someone else may have left
// a journal, or where every user may write: what it undoes, what it refuses
// and what it tells, read back from the screen and the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/journal.h"
#include "support/harness.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

namespace fs = std::filesystem;
using testing::PtySession;
using testing::read_file;
using testing::TempDir;

void put(const TempDir& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir.file(name), std::ios::binary | std::ios::trunc) << bytes;
}

std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

struct Planted {
  const char* name;
  // Lays the journal out beside a tenant file of one record; false when
  // this machine cannot make the case (another owner needs root).
  std::function<bool(const TempDir&)> plant;
  const char* why;  // the reason on the screen
};

const Planted kPlanted[] = {
    {"WritableByOthers",
     [](const TempDir& dir) {
       put(dir, kJournalName, text_of(encode_journal({{"RNNAMEFL.DAT", 0, {}}})));
       fs::permissions(dir.file(kJournalName), fs::perms::others_write, fs::perm_options::add);
       return true;
     },
     "OTHER USERS MAY WRITE IT."},
    {"AnotherUsers",
     [](const TempDir& dir) {
       put(dir, kJournalName, text_of(encode_journal({{"RNNAMEFL.DAT", 0, {}}})));
       return ::geteuid() == 0 && ::chown(dir.file(kJournalName).c_str(), 65534, 65534) == 0;
     },
     "IT IS NOT OWNED BY THE OWNER OF RNNAMEFL.DAT."},
    {"GrowingTheFile",
     [](const TempDir& dir) {
       put(dir, kJournalName,
           text_of(encode_journal({{"RNNAMEFL.DAT", std::uint64_t{1} << 30, {}}})));
       return true;
     },
     "RNNAMEFL.DAT IS SHORTER THAN THE JOURNAL SAYS IT WAS."},
};

class PlantedJournalRun : public ::testing::TestWithParam<Planted> {};

// The program says why it undoes nothing, ends at a key, and leaves the
// data files and the journal as they were.
TEST_P(PlantedJournalRun, IsRefusedOnTheScreenAndTouchesNothing) {
  TempDir dir;
  put(dir, "RNNAMEFL.DAT", std::string(320, 'T'));
  if (!GetParam().plant(dir)) GTEST_SKIP() << "needs to run as root";
  const std::string journal = read_file(dir.file(kJournalName));
  PtySession p(RENTORMN_BINARY, dir.path());
  ASSERT_TRUE(p.wait_for("THE INTERRUPTED OPERATION IN RENTORA.JNL WAS NOT UNDONE")) << p.screen();
  EXPECT_EQ(p.row(10), "      " + std::string(GetParam().why)) << p.screen();
  ASSERT_TRUE(p.wait_for("PRESS ANY KEY TO END THE PROGRAM")) << p.screen();
  p.type("x");
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  EXPECT_EQ(p.output().find("THE RENTORA PROGRAM"), std::string::npos);
  EXPECT_EQ(read_file(dir.file("RNNAMEFL.DAT")), std::string(320, 'T'));
  EXPECT_EQ(read_file(dir.file(kJournalName)), journal);
}

INSTANTIATE_TEST_SUITE_P(Journals, PlantedJournalRun, ::testing::ValuesIn(kPlanted),
                         [](const auto& c) { return std::string(c.param.name); });

// A data folder every user may write is told of before the title; a key
// goes on to the title and the menu.
TEST(OpenDataFolder, IsToldOfBeforeTheTitle) {
  TempDir dir;
  put(dir, "RNNAMEFL.DAT", std::string(320, 'T'));
  fs::permissions(dir.path(), fs::perms::others_write, fs::perm_options::add);
  PtySession p(RENTORMN_BINARY, dir.path());
  ASSERT_TRUE(p.wait_for("WARNING: OTHER USERS MAY CHANGE THE OFFICE'S RECORDS")) << p.screen();
  EXPECT_EQ(p.row(10), "         THE DATA FOLDER") << p.screen();
  EXPECT_EQ(p.row(11), "") << p.screen();
  ASSERT_TRUE(p.answer({{"PRESS ANY KEY TO GO ON", "x"}, {"Rentora Main Menu", "8"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  EXPECT_EQ(read_file(dir.file("RNNAMEFL.DAT")), std::string(320, 'T'));
}

}  // namespace
}  // namespace rentora
