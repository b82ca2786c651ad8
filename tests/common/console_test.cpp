/*
 * Checks the console's entries, key reads and pauses without a real terminal. Each test queues its
 * keystrokes first, then calls the console, which takes them in order and echoes entries to an
 * in-memory screen. The tests compare both the returned value and the screen rows, since a refused
 * entry leaves its traces there.
 */
#include "common/console.h"

#include <gtest/gtest.h>

#include "common/display.h"
#include "common/keyboard.h"
#include "support/console_forms.h"

namespace rentora {
namespace {

struct ConsoleFixture : ::testing::Test {
  NullDisplay display;
  ScriptedKeyboard keys;
  RecordedPauses pauses;
  // Built from references to the three members above, so it has to be declared after them.
  Console con{display, keys, pauses};
  std::string row(int r) {
    std::string t = con.screen().row_utf8(r);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

TEST_F(ConsoleFixture, QuestionEntryTrimsAndRefusesACommaWithRedoFromStart) {
  keys.line("SMITH, JOHN").line("  smith  ");
  EXPECT_EQ(con.question("NAME", true), "smith");
  EXPECT_EQ(row(1), "NAME? SMITH, JOHN");
  EXPECT_EQ(row(2), "Redo from start");
  // Two spaces before the name are the typed ones, echoed although the returned value is trimmed.
  EXPECT_EQ(row(3), "NAME?   smith");
  EXPECT_EQ(con.screen().row(), 4);
}

TEST_F(ConsoleFixture, QuestionEntryWithoutTheQuestionForm) {
  keys.line("Y");
  EXPECT_EQ(con.question("ENTER > ", false), "Y");
  EXPECT_EQ(row(1), "ENTER > Y");
}

TEST_F(ConsoleFixture, LineEntryKeepsCommasAndSpaces) {
  keys.line(" 12 MAIN ST, APT 4 ");
  EXPECT_EQ(con.line("ADDRESS > "), " 12 MAIN ST, APT 4 ");
}

TEST_F(ConsoleFixture, NumberEntry) {
  keys.line("").line("abc").line("1,5").line("-45.5");
  EXPECT_EQ(con.number("AMOUNT", true), 0.0f);
  // This one call uses up three answers: abc and 1,5 are refused on rows 2 to 5, and -45.5 is
  // accepted on row 6.
  EXPECT_EQ(con.number("AMOUNT", true), -45.5f);
  EXPECT_EQ(row(2), "AMOUNT? abc");
  EXPECT_EQ(row(3), "Redo from start");
  EXPECT_EQ(row(5), "Redo from start");
  EXPECT_EQ(row(6), "AMOUNT? -45.5");
}

TEST_F(ConsoleFixture, BackspaceAndEscapeEditTheTypedLine) {
  keys.type("ABX");
  keys.key(key::kBackspace);
  keys.type("C");
  // The empty line adds no characters and only ends the entry typed so far.
  keys.line("");
  EXPECT_EQ(con.line("> "), "ABC");
  EXPECT_EQ(row(1), "> ABC");
  keys.type("WRONG");
  keys.key(key::kEscape);
  keys.line("OK");
  EXPECT_EQ(con.line("> "), "OK");
  EXPECT_EQ(row(2), "> OK");
}

TEST_F(ConsoleFixture, AnEntryStopsTakingCharactersAtItsLimit) {
  keys.type(std::string(300, 'A')).line("");
  EXPECT_EQ(con.line("").size(), Console::kMaxEntry);
}

TEST_F(ConsoleFixture, KeyReadsDoNotEcho) {
  keys.type("q");
  EXPECT_EQ(upper_key(con.key()), 'Q');
  EXPECT_EQ(row(1), "");
  // With the one key used up, a poll returns empty, where a key read would throw ScriptExhausted.
  EXPECT_EQ(con.poll(), std::nullopt);
  EXPECT_EQ(key_value('7'), 7);
  EXPECT_EQ(key_value('x'), 0);
}

TEST_F(ConsoleFixture, ARunOutOfKeysEndsTheScript) {
  EXPECT_THROW(con.key(), ScriptExhausted);
}

TEST_F(ConsoleFixture, PausesAreCountedNotWaited) {
  con.pause(2000);
  con.pause(4000);
  EXPECT_EQ(pauses.taken(), (std::vector<int>{2000, 4000}));
}

}  // namespace
}  // namespace rentora
