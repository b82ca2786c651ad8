/*
 * Drives a Screen through printing, cursor and window calls, then compares its rows, colours and
 * cursor position with written-out values. Each test starts from a fresh Screen, and rows and
 * columns count from 1. Text checks read a row back as UTF-8, so a column is a byte offset only
 * while the row before it is plain ASCII. The clearing test compares cell by cell instead, because
 * blanks in different colours look alike as text.
 */
#include "common/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rentora {
namespace {

std::string row(const Screen& s, int r) { return s.row_utf8(r); }
// Drops the padding at the end of the row; a row of blanks becomes the empty string.
std::string trimmed(const Screen& s, int r) {
  std::string t = s.row_utf8(r);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

TEST(ScreenWindow, SettingTheWindowHomesTheCursorAndClearingClearsOnlyIt) {
  Screen s;
  s.print_line("ABOVE");
  s.locate(25, 1);
  s.print("BELOW");
  s.set_window(11, 24);
  EXPECT_EQ(s.row(), 11);
  EXPECT_EQ(s.col(), 1);
  s.print_line("IN");
  s.clear();
  EXPECT_EQ(trimmed(s, 1), "ABOVE");
  EXPECT_EQ(trimmed(s, 11), "");
  EXPECT_EQ(trimmed(s, 25), "BELOW");
  // The printed line had moved the cursor to row 12, so row 11 shows that clearing homes it again.
  EXPECT_EQ(s.row(), 11);
}

TEST(ScreenWindow, ALineEndOnTheLastRowScrollsOnlyTheWindow) {
  Screen s;
  s.print_line("TOP");
  s.locate(25, 1);
  s.print("BOTTOM");
  s.set_window(2, 4);
  s.print_line("A");
  s.print_line("B");
  s.print("C");
  // A, B and C fill rows 2 to 4, so this line end drops A, moves B and C up and leaves row 4 free
  // for D.
  s.newline();
  s.print("D");
  EXPECT_EQ(trimmed(s, 1), "TOP");
  EXPECT_EQ(trimmed(s, 2), "B");
  EXPECT_EQ(trimmed(s, 3), "C");
  EXPECT_EQ(trimmed(s, 4), "D");
  EXPECT_EQ(trimmed(s, 25), "BOTTOM");
}

TEST(ScreenWindow, AOneRowWindowKeepsTheScreenAbove) {
  Screen s;
  s.print_line("LEDGER");
  s.set_window(25, 25);
  s.print_line("FIRST");
  s.print("SECOND");
  EXPECT_EQ(trimmed(s, 1), "LEDGER");
  EXPECT_EQ(trimmed(s, 25), "SECOND");
}

TEST(ScreenWindow, ClearingFillsWithTheCurrentBackground) {
  Screen s;
  s.bar();
  s.set_window(25, 25);
  s.clear();
  EXPECT_EQ(s.row_colours(25), std::string(80, 'b'));
  EXPECT_EQ(s.row_colours(24), std::string(80, 'n'));
}

// A clear leaves rows that are still blank from the clear before as they
// are: after any change since, in any colours, in or out of the window, the
// screen is the one a clear of a fresh screen would give.
TEST(ScreenWindow, EveryClearLeavesTheSameScreenWhateverWasOnItBefore) {
  struct Step {
    const char* what;
    std::function<void(Screen&)> before;
  };
  // The steps share one Screen and their order matters: colours and window set in one step stay in
  // force for the clears after it, until a later step changes them.
  const std::vector<Step> steps = {
      {"text on a row", [](Screen& s) { s.print_line("POSTING TO TENANT: SMITH"); }},
      {"nothing", [](Screen&) {}},
      {"the bar's colours", [](Screen& s) { s.bar(); }},
      {"back to normal", [](Screen& s) { s.normal(); }},
      {"text at the foot", [](Screen& s) { s.locate(25, 70); s.print("END"); }},
      {"a space in the bar's colours",
       [](Screen& s) {
         // The text of this row stays blank and only the colours of one cell differ, so a check
         // for blank characters alone would miss it.
         s.bar();
         s.locate(3, 5);
         s.print(" ");
         s.normal();
       }},
      {"a scrolled window",
       [](Screen& s) {
         s.set_window(20, 24);
         for (int i = 0; i < 8; ++i) s.print_line("LINE");
       }},
      {"the whole screen again", [](Screen& s) { s.whole_window(); }},
      {"a rubbed-out character",
       [](Screen& s) {
         s.print("AB");
         s.bar();
         s.backspace();
         s.normal();
       }},
  };
  Screen s;
  for (const Step& step : steps) {
    step.before(s);
    const Screen before = s;
    // The copy is cleared as well, to show that a copied Screen does not depend on the one it came
    // from.
    Screen copy = s;
    s.clear();
    copy.clear();
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c) {
        const bool in_window = r >= s.window_top() && r <= s.window_bottom();
        const Cell expected = in_window ? Cell{' ', static_cast<std::uint8_t>(s.fg()),
                                               static_cast<std::uint8_t>(s.bg())}
                                        : before.cell(r, c);
        ASSERT_EQ(s.cell(r, c), expected) << step.what << " " << r << "," << c;
        ASSERT_EQ(copy.cell(r, c), expected) << step.what << " (copy) " << r << "," << c;
      }
    }
  }
}

TEST(ScreenPrinting, WrapsAtColumnEightyWithoutAnExtraEmptyRow) {
  Screen s;
  s.print(std::string(80, '-'));
  EXPECT_EQ(s.row(), 1);
  // Column 81 means the row is full but the wrap is still pending, so the next line end goes to
  // row 2, not row 3.
  EXPECT_EQ(s.col(), 81);
  s.newline();
  s.print("X");
  EXPECT_EQ(trimmed(s, 2), "X");
  Screen t;
  t.print(std::string(85, '='));
  EXPECT_EQ(trimmed(t, 2), "=====");
  t.newline();
  t.newline();
  EXPECT_EQ(t.row(), 4);
}

TEST(ScreenPrinting, AtColumnMovesWithinTheRowOrToTheNextRow) {
  Screen s;
  s.print("NAME");
  s.at_column(28);
  s.print("PHONE");
  EXPECT_EQ(row(s, 1).substr(27, 5), "PHONE");
  EXPECT_EQ(s.col(), 33);
  s.at_column(10);  // already past column 10: next row
  s.print("Z");
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(row(s, 2).substr(9, 1), "Z");
  s.at_column(11);  // exactly at column 11: stays
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(s.col(), 11);
}

TEST(ScreenPrinting, AtColumnPadsInTheCurrentColours) {
  Screen s;
  s.bar();
  s.print("|-");
  s.at_column(50);
  s.print("|");
  EXPECT_EQ(s.row_colours(1).substr(0, 50), std::string(50, 'b'));
}

TEST(ScreenPrinting, PrintZonesAreFourteenColumnsWide) {
  Screen s;
  s.print("A");
  s.next_zone();
  EXPECT_EQ(s.col(), 15);
  s.print("1234567890123456");  // to column 31
  // Zones start at columns 1, 15, 29, 43, 57 and 71; from 31 the next is 43, and from 72 it would
  // be 85, past the edge, hence the next row.
  s.next_zone();
  EXPECT_EQ(s.col(), 43);
  s.locate(1, 72);
  s.next_zone();
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(s.col(), 1);
}

TEST(ScreenPrinting, CodePage437IsShownAsUnicode) {
  Screen s;
  s.print("\xDB\xB0\xC4");
  // Three characters of three UTF-8 bytes each make the nine bytes compared.
  EXPECT_EQ(row(s, 1).substr(0, 9), "\u2588\u2591\u2500");
}

}  // namespace
}  // namespace rentora
