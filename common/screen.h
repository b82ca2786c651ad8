#pragma once
// The 80 x 25 text screen as the system sees it: cells of PC characters with
// foreground and background colours, a cursor and a text window of whole
// rows. Every console rule lives here (wrapping at column 80, scrolling only
// the window, "at column n", print zones); terminals only render the result.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rentora {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 15;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// What changed on a screen since a given moment, for the terminal backend:
// every change of a row's cells gives the row a new revision number, and a
// clear of the whole screen is remembered with its colours. A copy of a
// screen starts a history of its own (revisions are compared only within one
// screen), and the history is no part of what a screen shows.
class ScreenChanges {
 public:
  ScreenChanges() : id_(next_id()) {}
  ScreenChanges(const ScreenChanges& other) { *this = other; }
  ScreenChanges& operator=(const ScreenChanges& other);
  bool operator==(const ScreenChanges&) const { return true; }

  void row_changed(int row) { rows_[static_cast<std::size_t>(row - 1)] = ++revision_; }
  void whole_screen_cleared(std::uint8_t fg, std::uint8_t bg);

  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }
  std::uint64_t row(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
  std::uint64_t whole_clear() const { return whole_clear_; }
  std::uint8_t clear_fg() const { return clear_fg_; }
  std::uint8_t clear_bg() const { return clear_bg_; }
  // The row holds only spaces in the colours fg on bg, as of its revision
  // now; any later change of the row ends that.
  void row_blank(int row, std::uint8_t fg, std::uint8_t bg) {
    blank_[static_cast<std::size_t>(row - 1)] = {rows_[static_cast<std::size_t>(row - 1)], fg, bg};
  }
  bool row_is_blank(int row, std::uint8_t fg, std::uint8_t bg) const {
    const Blank& b = blank_[static_cast<std::size_t>(row - 1)];
    return b.revision == rows_[static_cast<std::size_t>(row - 1)] && b.fg == fg && b.bg == bg;
  }

 private:
  static std::uint64_t next_id();
  struct Blank {
    std::uint64_t revision = ~std::uint64_t{0};  // none yet
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
  };

  std::uint64_t id_ = 0;
  std::uint64_t revision_ = 0;
  std::array<std::uint64_t, 25> rows_{};
  std::uint64_t whole_clear_ = 0;
  std::uint8_t clear_fg_ = 15;
  std::uint8_t clear_bg_ = 0;
  std::array<Blank, 25> blank_{};
};

// The two colour pairs of the system.
inline constexpr int kNormalFg = 15, kNormalBg = 0;  // bright white on black
inline constexpr int kBarFg = 0, kBarBg = 3;         // black on cyan

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  void set_colours(int fg, int bg);
  void normal() { set_colours(kNormalFg, kNormalBg); }
  void bar() { set_colours(kBarFg, kBarBg); }
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  // The text window: rows top..bottom. Setting it homes the cursor to its
  // first row, column 1.
  void set_window(int top, int bottom);
  void whole_window() { set_window(1, kRows); }
  int window_top() const { return top_; }
  int window_bottom() const { return bottom_; }

  // Clears the window's rows in the current colours; cursor to its first row.
  void clear();

  // Cursor to (row, column); columns 1-80.
  void locate(int row, int col);
  int row() const { return row_; }
  // The column of the next character; 81 after a full row, until the next
  // character or line end moves to the next row.
  int col() const { return col_; }

  // Prints PC-character text at the cursor, wrapping after column 80.
  void print(std::string_view text);
  void print(char c) { print(std::string_view(&c, 1)); }
  // A line end: column 1 of the next row; on the window's last row the window
  // scrolls up. Directly after a full row it only completes that row's wrap.
  void newline();
  void print_line(std::string_view text) {
    print(text);
    newline();
  }
  // "At column n": spaces up to column n of this row, or of the next row when
  // the cursor is already past column n.
  void at_column(int n);
  // The next of the print zones at columns 1, 15, 29, 43, 57, 71.
  void next_zone();
  // Erases the character before the cursor (line-entry editing).
  void backspace();

  const Cell& cell(int row, int col) const { return cells_[row - 1][col - 1]; }
  // The 80 characters of a row (PC character set) and their UTF-8 form.
  std::string row_text(int row) const;
  std::string row_utf8(int row) const;
  // One letter per cell: 'n' normal colours, 'b' cyan bar colours, '?' other.
  std::string row_colours(int row) const;
  // The whole screen as 25 UTF-8 lines with trailing spaces removed.
  std::string dump() const;

  // Whether the cursor should be shown (during entries).
  bool cursor_visible() const { return cursor_visible_; }
  void show_cursor(bool visible) { cursor_visible_ = visible; }

  // What changed, for the terminal backend.
  const ScreenChanges& changes() const { return changes_; }

  bool operator==(const Screen&) const = default;

 private:
  friend class FrameRenderer;

  // Spaces from the cursor up to column `col` of its row (nothing when it is there or past it).
  void spaces_to(int col);
  void scroll_window();

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int fg_ = kNormalFg;
  int bg_ = kNormalBg;
  int top_ = 1;
  int bottom_ = kRows;
  int row_ = 1;
  int col_ = 1;
  bool cursor_visible_ = false;
  ScreenChanges changes_;
};

}  // namespace rentora
