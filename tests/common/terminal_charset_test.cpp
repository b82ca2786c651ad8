#include "common/terminal_charset.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/cp437.h"

namespace rentora {
namespace {

std::string utf8_of(std::uint8_t c) {
  std::string s;
  cp437::append_utf8(s, cp437::to_unicode(c));
  return s;
}

TEST(TerminalCharset, Utf8ShowsEveryPcCharacterAsItsUnicodeForm) {
  const TerminalCharset& set = TerminalCharset::utf8();
  EXPECT_TRUE(set.is_utf8());
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(set.shown(static_cast<std::uint8_t>(c)), utf8_of(static_cast<std::uint8_t>(c))) << c;
  }
}

// A set without blocks and box lines: every PC character is one byte that a
// terminal shows as a character, never a control code of 0x80-0x9F.
TEST(TerminalCharset, SingleByteSetsShowEveryCharacterAsOnePlainByte) {
  for (const char* name : {"ISO-8859-1", "ANSI_X3.4-1968", "ISO-8859-15", "KOI8-R"}) {
    const TerminalCharset set(name);
    EXPECT_FALSE(set.is_utf8()) << name;
    for (int c = 0; c < 256; ++c) {
      const std::string_view shown = set.shown(static_cast<std::uint8_t>(c));
      ASSERT_EQ(shown.size(), 1u) << name << " " << c;
      const auto b = static_cast<unsigned char>(shown[0]);
      EXPECT_TRUE(b >= 0x20 && b != 0x7F && !(b >= 0x80 && b <= 0x9F)) << name << " " << c;
    }
  }
}

TEST(TerminalCharset, CharactersTheSetLacksHavePlainStandIns) {
  struct Case {
    const char* set;
    std::uint8_t pc;
    const char* shown;
  };
  for (const Case& c : {
           Case{"ISO-8859-1", 0xDB, "#"},      // full block
           Case{"ISO-8859-1", 0xB1, "#"},      // shade
           Case{"ISO-8859-1", 0xC4, "-"},      // box line across
           Case{"ISO-8859-1", 0xCD, "="},      // double line across
           Case{"ISO-8859-1", 0xB3, "|"},      // box line down
           Case{"ISO-8859-1", 0xC9, "+"},      // double corner
           Case{"ISO-8859-1", 0xC5, "+"},      // crossing
           Case{"ISO-8859-1", 0x82, "\xE9"},   // é, which Latin-1 has
           Case{"ISO-8859-1", 0x90, "\xC9"},   // É
           Case{"ISO-8859-1", 0xF8, "\xB0"},   // degree sign
           Case{"ANSI_X3.4-1968", 0x82, "e"},  // é transliterated
           Case{"ANSI_X3.4-1968", 0x90, "E"},  // É
           Case{"ANSI_X3.4-1968", 0xDB, "#"},  // full block
           Case{"ANSI_X3.4-1968", 0xE0, "?"},  // alpha: nothing plain stands for it
           Case{"ANSI_X3.4-1968", 'A', "A"}, Case{"ANSI_X3.4-1968", 0, " "},
           Case{"KOI8-R", 0xC4, "-"},     // its own line across is the C1 byte 0x80
           Case{"KOI8-R", 0xCD, "\xA0"},  // its double line across is not
       }) {
    EXPECT_EQ(TerminalCharset(c.set).shown(c.pc), c.shown) << c.set << " " << int{c.pc};
  }
}

TEST(TerminalCharset, ASetTheSystemCannotConvertIsTakenAsAscii) {
  const TerminalCharset set("NO-SUCH-SET");
  EXPECT_EQ(set.codeset(), "ANSI_X3.4-1968");
  EXPECT_EQ(set.shown(0xDB), "#");
}

// Typed characters in the terminal's set: those of code page 437 are taken
// as they are, others as their transliteration, and only what has neither
// is dropped.
TEST(TerminalCharset, TypedCharactersBecomePcTextTransliteratedWhereNeeded) {
  struct Case {
    const char* set;
    const char* typed;
    std::size_t length;
    const char* pc;
  };
  for (const Case& c : {
           Case{"UTF-8", "\xC3\x89", 2, "\x90"},      // É
           Case{"UTF-8", "\xC3\x8D", 2, "I"},         // Í, which code page 437 lacks
           Case{"UTF-8", "\xC5\x81x", 2, "L"},        // Ł, with a key after it
           Case{"UTF-8", "\xE2\x82\xAC", 3, "EUR"},   // €
           Case{"UTF-8", "\xE2\x94\x80", 3, "\xC4"},  // a box line
           Case{"UTF-8", "\xE4\xB8\xAD", 3, ""},      // a letter with no plain form
           Case{"UTF-8", "\xC3", 0, ""},              // not complete yet
           Case{"UTF-8", "\xE2\x82", 0, ""},
           Case{"UTF-8", "\x80", 1, ""},  // not UTF-8
           Case{"UTF-8",
                "\xC3"
                "A",
                1, ""},
           Case{"ISO-8859-1", "\xC9", 1, "\x90"},  // É
           Case{"ISO-8859-1", "\xCD", 1, "I"},     // Í
           Case{"ISO-8859-1", "\xE9", 1, "\x82"},  // é
           Case{"ISO-8859-1", "\x85", 1, ""},      // a control code
           Case{"ANSI_X3.4-1968", "\xC3", 1, ""},
       }) {
    const TerminalCharset::Typed t = TerminalCharset(c.set).typed(c.typed);
    EXPECT_EQ(t.length, c.length) << c.set << " " << c.typed;
    EXPECT_EQ(t.pc, c.pc) << c.set << " " << c.typed;
  }
}

// The locale's set, as the program asks for it at start; the test's own
// locale is put back afterwards.
class LocaleCodeset : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    ::setlocale(LC_CTYPE, "C");
  }
  void set(const char* lang) {
    for (const char* name : {"LC_ALL", "LC_CTYPE"}) ::unsetenv(name);
    ::setenv("LANG", lang, 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LocaleCodeset, IsTheLocalesOwnOrUtf8WhenAMissingLocaleSaysSo) {
  set("C");
  EXPECT_EQ(TerminalCharset::locale_codeset(), "ANSI_X3.4-1968");
  set("C.UTF-8");
  EXPECT_EQ(TerminalCharset::locale_codeset(), "UTF-8");
  set("xx_NOWHERE.utf8");
  EXPECT_EQ(TerminalCharset::locale_codeset(), "UTF-8");
  set("xx_NOWHERE.ISO-8859-1@euro");
  EXPECT_EQ(TerminalCharset::locale_codeset(), "ISO-8859-1");
  set("xx_NOWHERE");
  EXPECT_EQ(TerminalCharset::locale_codeset(), "ANSI_X3.4-1968");
}

}  // namespace
}  // namespace rentora
