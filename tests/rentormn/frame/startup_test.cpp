/*
 * Checks how the rental program starts: reading the company settings, drawing the title screen,
 * and dealing with a journal left by an interrupted operation before the main menu appears. A test
 * plants files in a fresh TestOffice, queues the keys, runs the program code, and then reads the
 * recorded frames, the pauses and the bytes on disk. Keys have to be queued and files planted
 * before the run. In the journal tests the bytes of the name file are taken before the damage, so
 * the same copy serves as the expected result.
 */
#include "rentormn/frame/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/journal.h"
#include "common/layouts.h"
#include "support/case_names.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TestOffice;

// The heading is stored with three trailing spaces and comes back without them, while the
// description "RENT" comes back as 4 + 16 = 20 characters.
TEST(CompanyFile, HeadingsLoseTrailingSpacesAndDescriptionsKeepTheirs) {
  TestOffice o;
  CompanyFields c;
  c.CompanyName = "ACME RENTALS   ";
  c.LedgerCodeDescription[1] = "RENT";
  c.PropertyCapacity = 40;
  o.build.company(c);
  o.load_settings();
  EXPECT_EQ(o.s.settings.CompanyHeading[1], "ACME RENTALS");
  EXPECT_EQ(o.s.settings.LedgerCodeDescription[1], "RENT" + std::string(16, ' '));
  // Code 10 is not set by this test, so its text comes from the builder; it too keeps its padding
  // to 20 characters.
  EXPECT_EQ(o.s.settings.LedgerCodeDescription[10], "RENT CHARGED        ");
  EXPECT_EQ(o.s.settings.max_property_number, 40);
  EXPECT_EQ(o.s.settings.MoneyFormat[1], "$$####.##");
  EXPECT_EQ(o.s.settings.MoneyFormat[4], "####");
  EXPECT_EQ(o.s.settings.max_message_records, 100);
}

// Damaged or missing company files never stop the program: what cannot be
// read is blank, and a capacity that makes no sense accepts no property.
struct CompanyFileCase {
  const char* what;
  std::string contents;  // "-" for a missing file
  // The limit expected after loading, not the stored number: a stored -5 is expected as 0.
  int capacity;
  const char* name;
};

class DamagedCompanyFile : public ::testing::TestWithParam<CompanyFileCase> {};

TEST_P(DamagedCompanyFile, LoadsWhatItCan) {
  const CompanyFileCase& c = GetParam();
  TestOffice o{TestOffice::NoCompany{}};
  // The temporary stream is destroyed at the end of the statement, which closes the file, so the
  // bytes are on disk before load_settings reads them.
  if (c.contents != "-") std::ofstream(o.dir.file("CATSETUP.DAT"), std::ios::binary) << c.contents;
  o.load_settings();
  EXPECT_EQ(o.s.settings.max_property_number, c.capacity) << c.what;
  EXPECT_EQ(o.s.settings.CompanyHeading[1], c.name) << c.what;
  // The channel has to be closed again in each case, also where there was nothing to read.
  EXPECT_FALSE(o.s.files.is_open(Channel::Company));
  if (c.contents == "-") {
    EXPECT_TRUE(o.bytes("CATSETUP.DAT").empty()) << "created empty";
  }
}

// Builds a company record of blanks with the name at the front and the capacity as a 16-bit
// number, low byte first, at offsets 448 and 449. A capacity of 30 gives 1E 00 and -5 gives FB FF.
// A length below 451 leaves the capacity out.
std::string company_bytes(const std::string& name, int capacity, std::size_t length = 451) {
  std::string b(length, ' ');
  b.replace(0, name.size(), name);
  if (length >= 451) {
    b[448] = static_cast<char>(capacity & 0xFF);
    b[449] = static_cast<char>((capacity >> 8) & 0xFF);
  }
  return b;
}

// The oversized case is 451 + 900 bytes, and the tail must not disturb the name or the capacity of
// 30. In the garbage case both capacity bytes are FF, which is -1 as a signed 16-bit number and so
// counts as 0, and the heading is the first 30 bytes, since FF is not a space to be trimmed.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCompanyFile,
    ::testing::Values(
        CompanyFileCase{"missing", "-", 0, ""}, CompanyFileCase{"empty", "", 0, ""},
        CompanyFileCase{"short", std::string("SHORT CO"), 0, "SHORT CO"},
        CompanyFileCase{"oversized", company_bytes("BIG CO", 30) + std::string(900, 'x'), 30,
                        "BIG CO"},
        CompanyFileCase{"negative capacity", company_bytes("NEG CO", -5), 0, "NEG CO"},
        CompanyFileCase{"garbage", std::string(451, '\xFF'), 0,
                        "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                        "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"}),
    testing::named_by(&CompanyFileCase::what));

TEST(TitleScreen, DrawsTheBlocksAndBarsThenHoldsTheLongPause) {
  TestOffice o;
  show_title_screen(o.s);
  // The title is read from the last recorded frame because the live screen is already cleared when
  // show_title_screen returns, as the last check shows.
  const Screen& shown = o.display.frames().back();
  EXPECT_EQ(shown.row_utf8(1), std::string(80, '_'));
  EXPECT_EQ(shown.row_colours(1), std::string(80, 'b'));
  // A block is three bytes in UTF-8, so the row is built by appending strings; the fill
  // constructor of std::string repeats single bytes.
  std::string blocks;
  for (int i = 0; i < 80; ++i) blocks += "\u2588";
  EXPECT_EQ(shown.row_utf8(2), blocks);
  EXPECT_EQ(shown.row_utf8(6).substr(22, 29), "     THE RENTORA PROGRAM     ");
  EXPECT_EQ(shown.row_colours(6),
            std::string(22, 'n') + std::string(29, 'b') + std::string(29, 'n'));
  // The column is 14 blocks wide, centred almost evenly: 32 + 14 + 34 = 80.
  std::string column;
  for (int i = 0; i < 14; ++i) column += "\u2588";
  EXPECT_EQ(shown.row_utf8(11), std::string(32, ' ') + column + std::string(34, ' '));
  EXPECT_EQ(shown.row_utf8(23).substr(4, 72),
            " ******* A Tenant Recordkeeping Program For Property Management ******* ");
  EXPECT_EQ(o.pauses.taken(), std::vector<int>{4000});
  EXPECT_EQ(o.row(1), "");  // cleared after the pause
}

// The single key "8" answers the main menu and ends the program; the title needs no key, as it
// gives way after its pause.
TEST(ProgramRun, StartsWithTheTitleAndEndsAtExitWithAllFilesClosed) {
  TestOffice o;
  o.keys.type("8");
  EXPECT_TRUE(o.run([&] { run_rentormn(o.s); }));
  EXPECT_TRUE(o.display.saw("THE RENTORA PROGRAM"));
  EXPECT_TRUE(o.display.saw("Rentora Main Menu"));
  for (int c = 1; c <= 8; ++c) EXPECT_FALSE(o.s.files.is_open(static_cast<Channel>(c)));
}

void one_tenant(TestOffice& o) {
  TenantFields mary;
  mary.TenantName = "MARY SMITH";
  o.build.property(1, mary, {});
}

// Writes the journal bytes unchanged, replacing what the file held. The stream closes on return,
// so the start-up can read the journal at once.
void put_journal(const TestOffice& o, const std::vector<std::uint8_t>& journal) {
  std::ofstream(o.dir.file(kJournalName), std::ios::binary)
      .write(reinterpret_cast<const char*>(journal.data()), static_cast<long>(journal.size()));
}

TEST(ProgramRun, AnOperationCutOffByACrashIsUndoneAndTheUserToldBeforeTheTitle) {
  TestOffice o;
  one_tenant(o);
  const auto names = o.bytes("RNNAMEFL.DAT");
  // The crash came after the name file had grown by a record.
  std::ofstream(o.dir.file("RNNAMEFL.DAT"), std::ios::binary | std::ios::app)
      << std::string(tenant::kLength, 'X');
  // The entry names the file and the length it had before the operation, so undoing it cuts off
  // the added record of X's.
  put_journal(o, encode_journal({{"RNNAMEFL.DAT", names.size(), {}}}));
  o.keys.type("8");
  EXPECT_TRUE(o.run([&] { run_rentormn(o.s); }));
  const auto notice =
      o.display.frames_with(12, std::string(22, ' ') + "AN INTERRUPTED OPERATION WAS UNDONE");
  ASSERT_EQ(notice.size(), 1u);
  // The notice's pause of 2000 comes first, ahead of the title's 4000, which shows the order on
  // the screen.
  EXPECT_EQ(o.pauses.taken().front(), 2000);
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names);
  // An emptied journal keeps the next start from undoing the same operation again.
  EXPECT_TRUE(o.bytes(kJournalName).empty());
  EXPECT_TRUE(o.display.saw("THE RENTORA PROGRAM"));
}

// A journal that others may write is not undone: the start-up says why,
// ends the program at a key, and leaves the files and the journal alone.
TEST(ProgramRun, AJournalOthersMayWriteIsNotUndoneAndTheProgramEnds) {
  TestOffice o;
  one_tenant(o);
  const auto names = o.bytes("RNNAMEFL.DAT");
  // It would empty the name file.
  const auto journal = encode_journal({{"RNNAMEFL.DAT", 0, {}}});
  put_journal(o, journal);
  // The permission is added after the journal is written, and on top of the existing ones, so the
  // file stays readable to the program.
  std::filesystem::permissions(o.dir.file(kJournalName), std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  // One key is the whole input: the run must end at the notice without asking for a main menu
  // choice.
  o.keys.type("x");
  EXPECT_TRUE(o.run([&] { run_rentormn(o.s); }));
  EXPECT_TRUE(o.display.saw(" THE INTERRUPTED OPERATION IN RENTORA.JNL WAS NOT UNDONE "));
  EXPECT_TRUE(o.display.saw("OTHER USERS MAY WRITE IT."));
  EXPECT_TRUE(o.display.saw("PRESS ANY KEY TO END THE PROGRAM"));
  EXPECT_FALSE(o.display.saw("THE RENTORA PROGRAM"));
  EXPECT_FALSE(o.display.saw("AN INTERRUPTED OPERATION WAS UNDONE"));
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names);
  EXPECT_EQ(o.bytes(kJournalName), journal);
  for (int c = 1; c <= 8; ++c) EXPECT_FALSE(o.s.files.is_open(static_cast<Channel>(c)));
}

// A data folder or data file that every user may write is told of once, at
// the start, until a key is pressed; the program then goes on as always.
TEST(ProgramRun, DataFilesOthersMayWriteAreToldOfBeforeTheTitle) {
  TestOffice o;
  o.build.tenant(1, TenantFields{});
  std::filesystem::permissions(o.dir.path(), std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(o.dir.file("RNNAMEFL.DAT"), std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  // The "x" dismisses the warning and the "8" ends the program at the main menu.
  o.keys.type("x").type("8");
  EXPECT_TRUE(o.run([&] { run_rentormn(o.s); }));
  const auto warned =
      o.display.frames_with(6, "       WARNING: OTHER USERS MAY CHANGE THE OFFICE'S RECORDS");
  ASSERT_FALSE(warned.empty());
  // The folder is listed before the file. Just the start of each row is compared, 24 and 21
  // characters.
  EXPECT_EQ(warned.back()->row_utf8(10).substr(0, 24), "         THE DATA FOLDER");
  EXPECT_EQ(warned.back()->row_utf8(11).substr(0, 21), "         RNNAMEFL.DAT");
  EXPECT_TRUE(o.display.saw("THE RENTORA PROGRAM"));
  EXPECT_TRUE(o.display.saw("Rentora Main Menu"));
}

TEST(ProgramRun, NoNoticeWithoutAJournal) {
  TestOffice o;
  o.keys.type("8");
  EXPECT_TRUE(o.run([&] { run_rentormn(o.s); }));
  EXPECT_FALSE(o.display.saw("AN INTERRUPTED OPERATION WAS UNDONE"));
}

}  // namespace
}  // namespace rentora
