// The real programs on terminals outside the usual: too small for the
// screen, in a locale that is not UTF-8, without background colour erase,
// and a long job's screen paced to the eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "rentormn/ledger/automatic_posting.h"
#include "support/harness.h"
#include "support/posting_steps.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::TempDir;
using testing::TestOffice;

constexpr char kLeave[] = "\x1b[0m\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The rows with text, joined by spaces.
std::string words_on(const PtySession& p, int rows) {
  std::string words;
  for (int r = 1; r <= rows; ++r) {
    if (p.row(r).empty()) continue;
    if (!words.empty()) words += ' ';
    words += p.row(r);
  }
  return words;
}

// ---- A terminal too small for the screen --------------------------------------

TEST(TooSmallTerminal, QOrCtrlCAtTheNoticeEndsTheProgramWithTheTerminalGivenBack) {
  struct Case {
    const char* what;
    const char* program;
    bool small_from_the_start;
    const char* keys;
  };
  for (const Case& c : {Case{"q at start-up", RENTORMN_BINARY, true, "q"},
                        Case{"Q at start-up", RENTORMN_BINARY, true, "Q"},
                        Case{"Ctrl-C at start-up", RENTORMN_BINARY, true, "\x03"},
                        Case{"Ctrl-C after a resize at the menu", RENTORMN_BINARY, false, "\x03"},
                        Case{"Q in CATSETUP", CATSETUP_BINARY, true, "Q"}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PtySession p(c.program, dir.path(), {}, c.small_from_the_start ? 24 : 25, 80);
    if (!c.small_from_the_start) {
      ASSERT_TRUE(p.wait_for("Rentora Main Menu")) << p.screen();
      p.resize(24, 80);
    }
    ASSERT_TRUE(p.wait_for("Or press Q (or Ctrl-C) to end the program.")) << p.screen();
    p.type(c.keys);
    EXPECT_EQ(p.wait_exit(), 0) << p.screen();
    EXPECT_TRUE(ends_with(p.output(), kLeave)) << "the terminal is not given back";
  }
}

TEST(TooSmallTerminal, TheNoticeIsWrappedToTheWidthThereIs) {
  TempDir dir;
  PtySession p(RENTORMN_BINARY, dir.path(), {}, 12, 30);
  ASSERT_TRUE(p.wait_for("(or Ctrl-C)")) << p.screen();
  EXPECT_EQ(words_on(p, 12),
            "Rentora needs a terminal of at least 80 columns and 25 rows. This one has 30 "
            "columns and 12 rows: please make it larger. Or press Q (or Ctrl-C) to end the "
            "program.")
      << p.screen();
  p.resize(25, 80);
  ASSERT_TRUE(p.wait_for("Rentora Main Menu", std::chrono::seconds(15))) << p.screen();
  p.type("8");
  EXPECT_EQ(p.wait_exit(), 0);
}

// ---- The locale's character set -------------------------------------------------

// A Latin-1 locale made for the test, since few machines carry one.
struct Latin1Locale {
  TempDir dir;
  Latin1Locale() {
    const std::string command =
        "localedef -i en_US -f ISO-8859-1 '" + dir.path() + "/en_US.ISO-8859-1' >/dev/null 2>&1";
    made = std::system(command.c_str()) == 0;
    // glibc's newlocale does not free the list it makes of LOCPATH: the
    // sanitizer build's leak check is told so.
    std::ofstream(dir.file("leaks.supp")) << "leak:__argz_add_sep\n";
  }
  std::vector<std::string> env() const {
    return {"LOCPATH=" + dir.path(), "LANG=en_US.ISO-8859-1",
            "LSAN_OPTIONS=suppressions=" + dir.file("leaks.supp")};
  }
  bool made = false;
};

struct LocaleCharacterSet : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(latin1.made) << "localedef could not make an ISO-8859-1 locale";
  }
  Latin1Locale latin1;
};

// Every byte sent to a terminal of a single-byte set is one of its
// characters: the blocks of the title screen are plain stand-ins, and no
// byte of 0x80-0x9F (control codes to it) arrives.
TEST_F(LocaleCharacterSet, ATerminalOfASingleByteSetGetsItsOwnBytesAndPlainStandIns) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    bool ascii;
  };
  for (const Case& c :
       {Case{"LANG=C", {"LANG=C"}, true}, Case{"LC_ALL=POSIX", {"LC_ALL=POSIX"}, true},
        Case{"Latin-1", latin1.env(), false}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PtySession p(RENTORMN_BINARY, dir.path(), c.env);
    p.set_utf8(false);
    ASSERT_TRUE(p.wait_for("THE RENTORA PROGRAM")) << p.screen();
    EXPECT_EQ(p.row(2), std::string(80, '#'));
    EXPECT_EQ(p.row(11), std::string(32, ' ') + std::string(14, '#'));
    ASSERT_TRUE(p.wait_for("Rentora Main Menu")) << p.screen();
    p.type("8");
    EXPECT_EQ(p.wait_exit(), 0);
    EXPECT_EQ(p.control_bytes_c1(), 0);
    if (c.ascii) {
      for (char b : p.output()) ASSERT_LT(static_cast<unsigned char>(b), 0x80u);
    }
  }
}

// Typed characters in the terminal's set reach the file as PC characters;
// those code page 437 lacks as their transliteration (Í as I).
TEST_F(LocaleCharacterSet, TypedCharactersAreReadInTheLocalesSetAndTransliterated) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    bool utf8;
    std::string name;  // as typed
  };
  for (const Case& c : {Case{"UTF-8", {}, true, "GARC\u00CDA CAF\u00C9 \u0141\u00D3D\u0179"},
                        Case{"Latin-1", latin1.env(), false,
                             "GARC\xCD"
                             "A CAF\xC9 L\xD3"
                             "DZ"}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PtySession p(CATSETUP_BINARY, dir.path(), c.env);
    p.set_utf8(c.utf8);
    ASSERT_TRUE(p.answer({{"edit LEDGER CODES only (Y/N)?", "n\r"},
                          {"ENTER COMPANY NAME UNDER ASTERICKS:",
                           c.name + "\r1 MAIN ST\rTOWN ST 12345\r(555) 555-1234\r"},
                          {"Do you wish to enter LEDGER CODES (Y/N)?", "N\r"}}));
    EXPECT_EQ(p.wait_exit(), 0) << p.screen();
    const std::string b = read_file(dir.file("CATSETUP.DAT"));
    ASSERT_EQ(b.size(), 451u);
    EXPECT_EQ(b.substr(0, 30), "GARCIA CAF\x90 LODZ" + std::string(14, ' '));
  }
}

// ---- Terminals without background colour erase ----------------------------------

// GNU screen without defbce, or a terminal whose type is not known: what an
// erase clears shows the terminal's own background, so every cell of the
// menu must have been sent in its colours.
TEST(BackgroundColourErase, WithoutItEveryCellIsSentInItsColours) {
  for (const char* term : {"TERM=screen", "TERM=no-such-terminal", "TERM="}) {
    SCOPED_TRACE(term);
    TempDir dir;
    PtySession p(RENTORMN_BINARY, dir.path(), {term});
    p.set_background_colour_erase(false);
    ASSERT_TRUE(p.wait_for("Rentora Main Menu")) << p.screen();
    // A key without a function rings the bell; output arrives in order, so
    // once the bell is in, the whole menu is.
    p.type("9");
    ASSERT_TRUE(p.wait_until([&p] { return p.output().find('\a') != std::string::npos; }));
    int defaults = 0;
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) defaults += p.background(r, col) < 0 ? 1 : 0;
    }
    EXPECT_EQ(defaults, 0) << "cells left in the terminal's own background";
    EXPECT_EQ(p.background(4, 30), 6) << "the title bar in cyan";
    EXPECT_EQ(p.background(10, 30), 0) << "the menu in black";
    p.type("8");
    EXPECT_EQ(p.wait_exit(), 0);
  }
}

// ---- A long job's screen ---------------------------------------------------------

// An automatic posting of a few hundred properties: the screens the real
// program shows when it waits are those of the same dialogue run in the
// test, where every frame is drawn.
TEST(PacedScreen, ALongJobOnTheRealProgramEndsOnTheSameScreens) {
  const auto make_office = [](const std::string& dir) {
    const std::string command = std::string(SAMPLE_OFFICE_BINARY) +
                                " --capacity 300 --full --lines 5 '" + dir + "' >/dev/null";
    return std::system(command.c_str()) == 0;
  };
  TestOffice o{TestOffice::NoCompany{}};
  ASSERT_TRUE(make_office(o.dir.path()));
  o.load_settings();
  o.keys.line("").line("12-01-26").line("10").line("2").line("").line("").line("");
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  const auto posted = o.display.frames_with(1, "ALL LEDGERS POSTED");
  ASSERT_EQ(posted.size(), 1u);

  TempDir dir;
  ASSERT_TRUE(make_office(dir.path()));
  PtySession p(RENTORMN_BINARY, dir.path());
  std::vector<PtySession::Step> steps = testing::automatic_posting_steps();
  steps.push_back({"ENTER REPORT DATE (MM-DD-YY) >", "\r"});
  ASSERT_TRUE(p.answer(steps));
  // The notice stays for the program's pause (1 s) before the main menu;
  // its screen is whole once the last of its frame is in.
  const std::string expected = posted.front()->dump();
  EXPECT_TRUE(p.wait_until([&] { return p.screen() == expected; })) << p.screen();
  ASSERT_TRUE(p.wait_for("Rentora Main Menu")) << p.screen();
  p.type("8");
  EXPECT_EQ(p.wait_exit(), 0);
}

}  // namespace
}  // namespace rentora
