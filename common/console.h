#pragma once
// The console forms every dialogue is built from: printing on the screen
// model, the entry forms (question, line and number entry, key read), the
// bell and the pauses. The screen is shown whenever the program waits.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/display.h"
#include "common/keyboard.h"
#include "common/screen.h"

namespace rentora {

class Console {
 public:
  // Longest typed line an entry takes.
  static constexpr std::size_t kMaxEntry = 255;

  Console(Display& display, Keyboard& keyboard, Pauses& pauses)
      : display_(display), keyboard_(keyboard), pauses_(pauses) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Screen shorthands.
  void print(std::string_view text) { screen_.print(text); }
  void newline() { screen_.newline(); }
  void print_line(std::string_view text = {}) { screen_.print_line(text); }
  void at_column(int n) { screen_.at_column(n); }
  void next_zone() { screen_.next_zone(); }
  void locate(int row, int col) { screen_.locate(row, col); }
  void clear() { screen_.clear(); }
  void normal() { screen_.normal(); }
  void bar() { screen_.bar(); }
  void set_window(int top, int bottom) { screen_.set_window(top, bottom); }
  void whole_window() { screen_.whole_window(); }

  // Question entry: the prompt, with "? " in its question form, then the
  // typed text with leading and trailing spaces removed. A comma shows
  // "Redo from start" and asks again.
  std::string question(std::string_view prompt, bool question_mark);
  // Question entry after text printed on the same row (a question with an
  // empty prompt): `text`, then "? ". After "Redo from start" the question
  // is asked again with "? " alone; the text was printed once, not asked.
  std::string question_after(std::string_view text);
  // Line entry: the prompt, then the whole typed line exactly as typed.
  std::string line(std::string_view prompt);
  // Number entry: the prompt (with or without "? "), then the typed number;
  // empty is 0, a text that is not a number shows "Redo from start".
  float number(std::string_view prompt, bool question_mark);

  // Key read without echo: waits for a key.
  int key();
  // Key read without echo: the typed key, or nothing when none is waiting.
  // The screen is refreshed, at the display's pace.
  std::optional<int> poll();

  // What is to be done before the program waits for the user (a key read, a
  // typed entry or a pause): the printer sends what it holds.
  void before_waiting(std::function<void()> f) { before_wait_ = std::move(f); }

  void bell() { display_.bell(); }
  void pause(int counts);
  // Shows the screen as it stands.
  void show() { display_.present(screen_); }

 private:
  std::string read_line();
  void waiting() {
    if (before_wait_) before_wait_();
  }

  Screen screen_;
  Display& display_;
  Keyboard& keyboard_;
  Pauses& pauses_;
  std::function<void()> before_wait_;
};

// Prints `text` at column `column` in the bar colours and ends the row.
void bar_row(Console& con, int column, std::string_view text);

// The head of a menu screen: `rows_before` empty rows, the title in bar
// colours at `title_column`, `rows_after_title` empty rows, then one item a
// row at `item_column`.
struct MenuBlock {
  int rows_before;
  int title_column;
  std::string_view title;
  int rows_after_title;
  int item_column;
  std::span<const char* const> items;
};
void print_menu_block(Console& con, const MenuBlock& menu);
// A menu of the report and miscellaneous kind: the whole window cleared in
// normal colours, the menu block, then two empty rows for its prompt.
void draw_menu_screen(Console& con, const MenuBlock& menu);

// The numeric value of a menu key: its digit, or 0 for any other key.
int key_value(int key);
// A key converted to upper case (letters a-z).
int upper_key(int key);

}  // namespace rentora
