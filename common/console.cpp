/*
 * Builds typed entries out of single keys and draws the menu screens. The question, line and
 * number forms all gather their text through read_line, which echoes into the screen model and
 * presents it before each key is awaited. Entries, key reads and pauses first run the
 * before_waiting hook; poll does not, since it never waits.
 */
#include "common/console.h"

#include "common/text.h"

namespace rentora {

std::string Console::read_line() {
  std::string typed;
  waiting();
  screen_.show_cursor(true);
  for (;;) {
    display_.present(screen_);
    const int k = keyboard_.wait_key();
    if (k == key::kEnter) break;
    if (k == key::kBackspace) {
      // Backspace on an empty entry does nothing, so the prompt before it cannot be rubbed out.
      if (!typed.empty()) {
        typed.pop_back();
        screen_.backspace();
      }
    } else if (k == key::kEscape) {
      // One echoed character is taken back for each typed one, which leaves the prompt standing.
      while (!typed.empty()) {
        typed.pop_back();
        screen_.backspace();
      }
    } else if (k >= 32 && k <= 255 && k != 127) {
      // A full entry refuses further characters with the bell, but Enter, Backspace and Escape
      // still work.
      if (typed.size() >= kMaxEntry) {
        display_.bell();
        continue;
      }
      typed.push_back(static_cast<char>(k));
      screen_.print(static_cast<char>(k));
    }
  }
  screen_.show_cursor(false);
  screen_.newline();
  return typed;
}

std::string Console::question(std::string_view prompt, bool question_mark) {
  for (;;) {
    screen_.print(prompt);
    if (question_mark) screen_.print("? ");
    const std::string typed = read_line();
    if (typed.find(',') != std::string::npos) {
      screen_.print_line("Redo from start");
      continue;
    }
    return text::trim(typed);
  }
}

std::string Console::question_after(std::string_view text) {
  screen_.print(text);
  return question("", true);
}

std::string Console::line(std::string_view prompt) {
  screen_.print(prompt);
  return read_line();
}

float Console::number(std::string_view prompt, bool question_mark) {
  for (;;) {
    const std::string typed = [&] {
      screen_.print(prompt);
      if (question_mark) screen_.print("? ");
      return read_line();
    }();
    const std::string t = text::trim(typed);
    if (t.empty()) return 0.0f;
    // The comma is refused before parsing, so "1,250" is asked again while "1250" is taken. Spaces
    // alone have already returned 0.
    if (t.find(',') == std::string::npos) {
      if (auto v = text::parse_number(t)) return *v;
    }
    screen_.print_line("Redo from start");
  }
}

int Console::key() {
  waiting();
  display_.present(screen_);
  return keyboard_.wait_key();
}

std::optional<int> Console::poll() {
  // Between printed lines: the display may leave out a frame the eye would not see.
  display_.refresh(screen_);
  return keyboard_.poll_key();
}

void Console::pause(int counts) {
  waiting();
  display_.present(screen_);
  pauses_.pause(counts);
}

int key_value(int key) {
  // '7' gives 7, but '0' and a non-digit both give 0, so callers cannot tell them apart.
  return (key >= '0' && key <= '9') ? key - '0' : 0;
}

int upper_key(int key) {
  return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
}

void bar_row(Console& con, int column, std::string_view text) {
  con.at_column(column);
  con.bar();
  con.print(text);
  con.normal();
  con.newline();
}

void print_menu_block(Console& con, const MenuBlock& menu) {
  for (int i = 0; i < menu.rows_before; ++i) con.print_line();
  bar_row(con, menu.title_column, menu.title);
  for (int i = 0; i < menu.rows_after_title; ++i) con.print_line();
  for (const char* item : menu.items) {
    con.at_column(menu.item_column);
    con.print_line(item);
  }
}

void draw_menu_screen(Console& con, const MenuBlock& menu) {
  con.normal();
  con.whole_window();
  con.clear();
  print_menu_block(con, menu);
  con.print_line();
  con.print_line();
}

}  // namespace rentora
