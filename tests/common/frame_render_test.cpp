#include "common/frame_render.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rentora {
namespace {

// A screen as the dialogues draw it: text in both colour pairs, the cursor
// after a prompt on row 25.
void draw(Screen& s) {
  s.normal();
  s.whole_window();
  s.clear();
  for (int r = 1; r <= 24; ++r) {
    s.locate(r, 1);
    if (r == 1) s.bar();
    s.print("  7  12-01-26   -$450.00   RENT CHARGED");
    s.normal();
  }
  s.set_window(25, 25);
  s.print("ENTER REMARK > ");
  s.show_cursor(true);
}

Screen prompted() {
  Screen s;
  draw(s);
  return s;
}

// What the next frame sends after `change`, once the screen has been shown.
std::string sent_after(const std::function<void(Screen&)>& change) {
  Screen s = prompted();
  FrameRenderer r;
  r.frame(s);
  change(s);
  return r.frame(s);
}

TEST(FrameRenderer, SendsOnlyWhatChangedSinceTheLastFrame) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> change;
    std::string sent;
  };
  const Case cases[] = {
      {"nothing changed", [](Screen&) {}, ""},
      {"a typed character", [](Screen& s) { s.print("A"); }, "A"},
      {"two typed characters", [](Screen& s) { s.print("AB"); }, "AB"},
      {"a character taken back",
       [](Screen& s) {
         s.print("A");
         s.backspace();
       },
       ""},
      {"the cursor back one column over a blank", [](Screen& s) { s.backspace(); }, "\b"},
      {"the cursor hidden", [](Screen& s) { s.show_cursor(false); }, "\x1b[?25l"},
      {"the same text printed again",
       [](Screen& s) {
         s.locate(3, 1);
         s.print("  7");
         s.locate(25, 16);
       },
       ""},
      {"the whole screen cleared and drawn again the same", draw, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sent_after(c.change), c.sent) << c.what;
}

TEST(FrameRenderer, ATypedCharacterErasedIsABackspaceASpaceAndABackspace) {
  Screen s = prompted();
  FrameRenderer r;
  r.frame(s);
  s.print("A");
  EXPECT_EQ(r.frame(s), "A");
  s.backspace();
  EXPECT_EQ(r.frame(s), "\b \b");
}

// After a clear of the whole screen a changed frame begins with the erase
// display in the clearing colours, then sends only what is not blank.
TEST(FrameRenderer, AChangedScreenAfterAWholeClearStartsWithTheEraseDisplay) {
  struct Case {
    const char* what;
    void (*colours)(Screen&);
    std::string sent;
  };
  const Case cases[] = {
      {"normal colours (already set)", [](Screen& s) { s.normal(); }, "\x1b[2J\x1b[4;23HMENU"},
      {"bar colours", [](Screen& s) { s.bar(); }, "\x1b[0;30;46m\x1b[2J\x1b[4;23HMENU"},
  };
  for (const Case& c : cases) {
    const std::string sent = sent_after([&](Screen& s) {
      s.whole_window();
      c.colours(s);
      s.clear();
      s.locate(4, 23);
      s.print("MENU");
    });
    EXPECT_EQ(sent, c.sent) << c.what;
  }
  // A clear of a window of rows is not a whole-screen clear.
  const std::string window = sent_after([](Screen& s) { s.clear(); });
  EXPECT_EQ(window.find("\x1b[2J"), std::string::npos);
}

// The characters a frame shows: what is left without its escape sequences.
std::string shown_text(const std::string& frame) {
  std::string text;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (frame[i] == '\x1b') {
      while (++i < frame.size() && !(frame[i] >= 0x40 && frame[i] <= 0x7E && frame[i] != '[')) {
      }
    } else {
      text.push_back(frame[i]);
    }
  }
  return text;
}

// A terminal without background colour erase fills an erase with its own
// default background: a whole clear then sends every cell in its colours,
// and nothing is erased in a colour of the screen.
TEST(FrameRenderer, WithoutBackgroundColourEraseAWholeClearSendsEveryCell) {
  Screen s = prompted();
  FrameRenderer r(TerminalCharset::utf8(), false);
  r.frame(s);
  s.whole_window();
  s.bar();
  s.clear();
  s.locate(4, 23);
  s.print("MENU");
  const std::string sent = r.frame(s);
  EXPECT_EQ(sent.rfind("\x1b[0m\x1b[2J", 0), 0u) << "an erase only in the default colours";
  EXPECT_EQ(sent.find("\x1b[2J", 5), std::string::npos);
  const std::string text = shown_text(sent);
  EXPECT_EQ(text.size(), static_cast<std::size_t>(Screen::kRows * Screen::kCols));
  EXPECT_EQ(text.substr(3 * 80 + 22, 4), "MENU");
  // A window cleared in other colours sends its spaces, as any change does.
  s.set_window(25, 25);
  s.normal();
  s.clear();
  EXPECT_EQ(shown_text(r.frame(s)), std::string(80, ' '));
}

TEST(FrameRenderer, SendsEachCharacterInTheTerminalsCharacterSet) {
  const TerminalCharset latin1("ISO-8859-1");
  Screen s;
  s.print(
      "\xDB\x82\xC4"
      "A");
  FrameRenderer r(latin1);
  EXPECT_EQ(shown_text(r.frame(s)).substr(0, 4), "#\xE9-A");
  FrameRenderer utf8;
  EXPECT_EQ(shown_text(utf8.frame(s)).substr(0, 9), "\u2588\u00E9\u2500A");
}

TEST(FrameRenderer, AfterForgettingOrForAnotherScreenTheTerminalGetsTheWholeScreen) {
  Screen s = prompted();
  FrameRenderer r;
  r.frame(s);
  r.forget();
  const std::string all = r.frame(s);
  EXPECT_EQ(all.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_NE(all.find("RENT CHARGED"), std::string::npos);
  // A copy changed on its own is compared cell by cell with what is shown.
  Screen other = s;
  other.locate(10, 1);
  other.print("X");
  other.locate(25, 16);
  EXPECT_EQ(r.frame(other), "\x1b[10;1HX\x1b[25;16H");
  EXPECT_EQ(r.frame(s), "\x1b[10;1H \x1b[25;16H");
}

}  // namespace
}  // namespace rentora
