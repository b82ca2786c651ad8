// The real programs in a pseudo-terminal: start-up, the main menu, exit, and
// a CATSETUP run, read back from the screen and the data files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "support/harness.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::TempDir;

TEST(EndToEnd, RentormnShowsTheTitleAndTheMainMenuAndExits) {
  TempDir dir;
  PtySession p(RENTORMN_BINARY, dir.path());
  ASSERT_TRUE(p.wait_for("THE RENTORA PROGRAM")) << p.screen();
  EXPECT_NE(p.row(2).find("\u2588\u2588\u2588"), std::string::npos);
  ASSERT_TRUE(p.wait_for("Rentora Main Menu")) << p.screen();
  // A key without a function beeps and redraws the same menu: the terminal
  // gets the bell and nothing else. Output arrives in order, so once a
  // bell is in, so is everything sent before it.
  const auto bells_after = [&p](std::size_t from, int n) {
    return p.wait_until([&p, from, n] {
      return std::count(p.output().begin() + static_cast<std::ptrdiff_t>(from), p.output().end(),
                        '\a') >= n;
    });
  };
  p.type("9");
  ASSERT_TRUE(bells_after(0, 1)) << p.screen();
  EXPECT_EQ(p.row(14), std::string(25, ' ') + "8   Exit Program");
  const std::size_t before = p.output().size();
  p.type("x9");
  ASSERT_TRUE(bells_after(before, 2)) << p.screen();
  EXPECT_EQ(p.output().substr(before), "\a\a");
  p.type("8");
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  // Without CATSETUP.DAT the program created it empty.
  EXPECT_EQ(read_file(dir.file("CATSETUP.DAT")), "");
  // The terminal is given back: the alternate screen left, the cursor shown.
  EXPECT_NE(p.output().rfind("\x1b[?1049l"), std::string::npos);
}

// A key typed at an entry sends the terminal that character (at most a few
// bytes), and taking it back with Backspace little more.
TEST(EndToEnd, AKeyTypedAtAnEntrySendsOnlyThatCell) {
  TempDir dir;
  PtySession p(RENTORMN_BINARY, dir.path());
  ASSERT_TRUE(p.wait_for("Rentora Main Menu")) << p.screen();
  p.type("3");
  ASSERT_TRUE(p.wait_for("Select Report To Run")) << p.screen();
  p.type("2");
  ASSERT_TRUE(p.wait_for("Select Sort Type 1-5")) << p.screen();
  p.type("1");
  ASSERT_TRUE(p.wait_for("ENTER REPORT DATE (MM-DD-YY) >")) << p.screen();
  // Each key, then what the screen shows once it is answered. What a key
  // sent is what arrived from the screen before it to the screen after it:
  // output arrives in order, so the prompt's drawing is all in once the
  // first key shows, and whatever a key sends after its cell comes before
  // the next key's cell. The first key is only that mark.
  struct Case {
    const char* keys;
    const char* shown;
  };
  std::size_t before = 0;
  for (const Case& c :
       {Case{"1", "> 1\n"}, Case{"2", "> 12\n"}, Case{"\x7f", "> 1\n"}, Case{"3", "> 13\n"}}) {
    p.type(c.keys);
    ASSERT_TRUE(p.wait_for(std::string("(MM-DD-YY) ") + c.shown)) << p.screen();
    const std::string sent = p.output().substr(before);
    if (before > 0) {
      EXPECT_LE(sent.size(), 8u) << "key " << c.keys << " sent " << sent.size() << " bytes";
    }
    before = p.output().size();
  }
}

TEST(EndToEnd, RentormnWaitsOnATooSmallTerminalAndRefusesTheKeysTypedMeanwhile) {
  TempDir dir;
  PtySession p(RENTORMN_BINARY, dir.path(), {}, 20, 60);
  ASSERT_TRUE(p.wait_for("please make it larger")) << p.screen();
  // A key typed at the notice rings the bell and never reaches the screen
  // behind it: the main menu does not open the ledgers afterwards.
  const std::size_t before = p.output().size();
  p.type("2");
  EXPECT_TRUE(p.wait_until([&] { return p.output().find('\a', before) != std::string::npos; }))
      << "no bell for the key";
  p.resize(25, 80);
  ASSERT_TRUE(p.wait_for("Rentora Main Menu")) << p.screen();
  // Keys are read in order: had the "2" been kept, the ledgers would take
  // this "3" and the report menu would never show.
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "3"}, {"Select Report To Run", "7"}}));
  EXPECT_EQ(p.screen().find("Tenant Ledger Search Menu"), std::string::npos) << p.screen();
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "8"}}));
  EXPECT_EQ(p.wait_exit(), 0);
}

TEST(EndToEnd, CatsetupStoresTheCompanyHeadingTypedAtIt) {
  TempDir dir;
  PtySession p(CATSETUP_BINARY, dir.path());
  // Typed UTF-8 reaches the file as the PC character; arrow keys and a
  // mistyped letter taken back with Backspace leave no trace.
  ASSERT_TRUE(
      p.answer({{"edit LEDGER CODES only (Y/N)?", "n\r"},
                {"ENTER COMPANY NAME UNDER ASTERICKS:",
                 "ACME RENTALS CAF\u00C9\x1b[Ax\x7f\r1 MAIN ST\rTOWN ST 12345\r(555) 555-1234\r"},
                {"Do you wish to enter LEDGER CODES (Y/N)?", "N\r"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  const std::string b = read_file(dir.file("CATSETUP.DAT"));
  ASSERT_EQ(b.size(), 451u);
  EXPECT_EQ(b.substr(0, 30), "ACME RENTALS CAF\x90" + std::string(13, ' '));
  EXPECT_EQ(b.substr(74, 14), "(555) 555-1234");
  EXPECT_EQ(b[448], 25);
}

TEST(EndToEnd, ProgramsRefuseToRunWithoutATerminal) {
  for (const char* program : {RENTORMN_BINARY, CATSETUP_BINARY}) {
    const std::string command = std::string(program) + " </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_NE(WEXITSTATUS(status), 0) << program;
  }
}

}  // namespace
}  // namespace rentora
