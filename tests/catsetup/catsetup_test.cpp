/*
 * Runs the whole of run_catsetup on typed keys and checks the bytes left in CATSETUP.DAT and the
 * rows shown on the screen. A test of stored data gives a script that lasts to the program's end,
 * so run() returns true. A layout test lets the keys run out at a chosen prompt, gets false, and
 * reads the screen as it stood there.
 */
#include "catsetup/catsetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "common/console.h"
#include "common/layouts.h"
#include "common/record_files.h"
#include "support/case_names.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::RecordingDisplay;
using testing::TempDir;

// The order of the members matters: con is built on display, keys and pauses, fs on dir, and files
// on fs and errors, so each must be declared after what it refers to.
struct CatsetupRun : ::testing::Test {
  TempDir dir;
  RecordingDisplay display;
  ScriptedKeyboard keys;
  RecordedPauses pauses;
  Console con{display, keys, pauses};
  FaultyFileSystem fs{dir.path()};
  FatalErrors errors;
  RecordFiles files{fs, errors};

  // Runs the program to its end; false when it waited for more keys.
  bool run() {
    try {
      run_catsetup(con, files);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  std::string file_bytes() { return testing::read_file(dir.file("CATSETUP.DAT")); }
  void write_file(const std::string& bytes) {
    std::ofstream(dir.file("CATSETUP.DAT"), std::ios::binary) << bytes;
  }
};

// A company record as the office's files hold it.
std::string company_record(std::int16_t capacity = 12) {
  std::string b;
  auto field = [&](std::string t, std::size_t w) {
    t.resize(w, ' ');
    b += t;
  };
  // The four heading fields take 30 + 22 + 22 + 14 = 88 bytes, the 18 codes of 20 bytes follow up
  // to 448, and two capacity bytes and a space make 451. The offsets in the tests below rest on
  // this.
  field("OLD NAME", 30);
  field("1 OLD ST", 22);
  field("OLDTOWN, ST 00001", 22);
  field("(555) 555-0000", 14);
  for (int k = 1; k <= 18; ++k) field("CODE " + std::to_string(k), 20);
  // Stored low byte first: 25 becomes 19 00 in hexadecimal, and -3 becomes FD FF.
  const auto c = static_cast<std::uint16_t>(capacity);
  b += static_cast<char>(c & 0xFF);
  b += static_cast<char>(c >> 8);
  b += ' ';
  return b;
}

// The script answers the mode question, the four heading fields, the question whether to go on to
// the ledger codes, and the 18 codes. The capacity goes from 12 to 25 although nothing was typed
// for it.
TEST_F(CatsetupRun, EnterAloneOnEveryPromptKeepsTheRecordAndStoresCapacity25) {
  write_file(company_record());
  keys.line("N").line("").line("").line("").line("").line("Y");
  for (int i = 0; i < 18; ++i) keys.line("");
  ASSERT_TRUE(run());
  EXPECT_EQ(file_bytes(), company_record(25));
}

TEST_F(CatsetupRun, TheCompanyScreenNeverLowersAStoredCapacity) {
  struct Case {
    std::int16_t stored;
    std::int16_t written;
  };
  const Case cases[] = {{0, 25}, {-3, 25}, {24, 25}, {25, 25}, {26, 26}, {60, 60}, {32767, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    write_file(company_record(c.stored));
    // The keyboard is shared by the cases, so a run must use up its six lines, or the rest would
    // answer the next case's questions.
    keys.line("N").line("").line("").line("").line("").line("N");
    ASSERT_TRUE(run());
    EXPECT_EQ(file_bytes(), company_record(c.written));
  }
}

TEST_F(CatsetupRun, CompanyScreenLayout) {
  write_file(company_record());
  // The keys end after the name, so the last frame shows the street address prompt still waiting.
  keys.line("n").line("ACME RENTALS");
  EXPECT_FALSE(run());
  const Screen& s = display.frames().back();
  EXPECT_EQ(display.row(1), "Type new entries or press `Enter' to keep current entry");
  EXPECT_EQ(s.row_colours(1).substr(0, 55), std::string(55, 'b'));
  EXPECT_EQ(display.row(4), std::string(38, ' ') + std::string(30, '*'));
  EXPECT_EQ(display.row(5), std::string(23, ' ') + "CURRENT ENTRY: OLD NAME");
  // The prompt fills 38 columns with its last space, so the typed name begins under the first
  // asterisk of row 4.
  EXPECT_EQ(display.row(6), "  ENTER COMPANY NAME UNDER ASTERICKS: ACME RENTALS");
  EXPECT_EQ(display.row(9), "        ENTER COMPANY STREET ADDRESS:");
  EXPECT_EQ(display.row(8), std::string(23, ' ') + "CURRENT ENTRY: 1 OLD ST");
}

TEST_F(CatsetupRun, TheModeQuestionAsksAgainOnRow1UntilYOrN) {
  // Neither a whole word nor an empty line is taken as an answer. Row 2 stays empty because the
  // question is put on row 1 again.
  keys.line("YES").line("").line("maybe");
  EXPECT_FALSE(run());
  EXPECT_TRUE(display.saw_row(
      1, "Do you wish to skip COMPANY INFORMATION and edit LEDGER CODES only (Y/N)? YES"));
  EXPECT_EQ(display.frames().back().row_colours(1).substr(0, 10), std::string(10, 'b'));
  EXPECT_EQ(display.row(2), "");
}

// Each field takes an answer of exactly its width and asks again, with its
// lines printed again below, for one character more.
struct WidthCase {
  int field;  // position in the company screen, 0-3
  std::size_t width;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one in CatsetupRun.
class CompanyFieldWidths : public CatsetupRun, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(CompanyFieldWidths, ExactWidthIsStoredOneMoreIsAskedAgain) {
  const WidthCase& c = GetParam();
  keys.line("N");
  for (int f = 0; f < 4; ++f) {
    // The field under test gets two lines, first the one that is a character too long; the other
    // fields get ENTER.
    if (f == c.field) keys.line(std::string(c.width + 1, 'X'));
    keys.line(f == c.field ? std::string(c.width, 'W') : "");
  }
  keys.line("N");
  ASSERT_TRUE(run());
  const std::string b = file_bytes();
  ASSERT_EQ(b.size(), 451u);
  // Running sums of the widths: 30, 30 + 22 = 52, 52 + 22 = 74.
  const std::size_t offsets[4] = {0, 30, 52, 74};
  EXPECT_EQ(b.substr(offsets[c.field], c.width), std::string(c.width, 'W'));
  // The re-asked group stands directly below the refused one.
  EXPECT_TRUE(display.saw_row(7 + 3 * c.field, std::string(38, ' ') + std::string(c.width, '*')));
  // A group takes three rows, asterisks, current entry and prompt, the first starting on row 4.
  // For field 2 the refused group starts on row 10, the new one on row 13, and its answer is on
  // row 15.
  EXPECT_TRUE(display.frames_with(9 + 3 * c.field, std::string(38, ' ') + std::string(c.width, 'W'))
                  .empty());
  // There was no file before this run, so the company screen itself supplied the capacity and the
  // closing space.
  EXPECT_EQ(b[448], 25);
  EXPECT_EQ(b[449], 0);
  EXPECT_EQ(b[450], ' ');
}

INSTANTIATE_TEST_SUITE_P(Fields, CompanyFieldWidths,
                         ::testing::Values(WidthCase{0, 30}, WidthCase{1, 22}, WidthCase{2, 22},
                                           WidthCase{3, 14}),
                         [](const auto& i) {
                           return testing::case_name_of("field", i.param.field, "width",
                                                        i.param.width);
                         });

TEST_F(CatsetupRun, LedgerCodesOnlyKeepsTheHeadingAndCapacity) {
  write_file(company_record());
  keys.line("y").line("RENT PAYMENT");
  for (int i = 0; i < 8; ++i) keys.line("");
  // 21 characters are one too many for a code, so this line is refused and the next one fills the
  // same category, the tenth code.
  keys.line(std::string(21, 'Z')).line("RENT CHARGED");
  for (int i = 0; i < 8; ++i) keys.line("");
  ASSERT_TRUE(run());
  std::string expected = company_record();
  expected.replace(88, 20, "RENT PAYMENT        ");
  // The first expense category is the tenth code, at 88 + 180 = 268. The capacity stays 12, as
  // this path does not raise it.
  expected.replace(88 + 9 * 20, 20, "RENT CHARGED        ");
  EXPECT_EQ(file_bytes(), expected);
}

TEST_F(CatsetupRun, LedgerCodeScreenLayout) {
  write_file(company_record());
  keys.line("Y");
  // Nine answers pass the income categories and the one after the loop passes expense category 1,
  // so the program waits at expense category 2.
  for (int i = 0; i < 9; ++i) keys.line("");
  keys.line("");
  EXPECT_FALSE(run());
  const Screen& s = display.frames().back();
  EXPECT_EQ(s.row_utf8(1).substr(0, 73),
            "  - You may enter up to 9 INCOME and 9 EXPENSE categories.               ");
  EXPECT_EQ(s.row_colours(5).substr(0, 73), std::string(73, 'b'));
  EXPECT_EQ(s.row_colours(5).substr(73), std::string(7, 'n'));
  EXPECT_EQ(display.row(7), std::string(51, ' ') + std::string(20, '*'));
  EXPECT_EQ(display.row(8), "(CODE 10             ) ENTER EXPENSE CATEGORY 1 :?");
  EXPECT_EQ(display.row(10), "(CODE 11             ) ENTER EXPENSE CATEGORY 2 :?");
  // An income prompt, seen before the window was cleared.
  EXPECT_TRUE(display.saw_row(8, "(CODE 1              )  ENTER INCOME CATEGORY 1 :?"));
}

TEST_F(CatsetupRun, AFirstRunWithoutAFileStoresZerosBackAndCapacityOnlyFromTheCompanyScreen) {
  keys.line("Y");
  for (int i = 0; i < 18; ++i) keys.line("");
  ASSERT_TRUE(run());
  // Unanswered codes keep their zero bytes and are not padded with spaces; the capacity and the
  // last byte stay zero too.
  EXPECT_EQ(file_bytes(), std::string(451, '\0'));
}

TEST_F(CatsetupRun, AFailedWriteEndsTheRunWithTheErrorAndKeepsTheFile) {
  write_file(company_record());
  fs.fill_disk_after(0);
  // The keys end after the fourth field, so the error must come from a write made before the next
  // question. Otherwise run() would return false and nothing would be thrown.
  keys.line("N").line("NEW").line("").line("").line("");
  EXPECT_THROW(run(), FatalError);
  EXPECT_EQ(file_bytes(), company_record());
}

}  // namespace
}  // namespace rentora
