/*
 * Keeps a grid of coloured character cells with a cursor and a window of rows, and turns printing,
 * tabbing, scrolling and clearing into writes to those cells. Text goes in at the cursor, which
 * may come to rest at column 81; the wrap is made by the next character or line end. Whatever
 * writes cells also gives the row a new revision in changes_, and clear() relies on those
 * revisions to skip rows that are still blank. Rows and columns count from 1, the arrays from 0,
 * hence the "- 1" in the indexes.
 */
#include "common/screen.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common/cp437.h"
#include "common/text.h"

namespace rentora {

// Ids start at 1 and are handed out atomically, so histories made on different threads never share
// one.
std::uint64_t ScreenChanges::next_id() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// The revisions are copied but the id is new: two copies can both go on to the same revision
// number with different cells, and only the id tells them apart. The copy constructor comes
// through here too.
ScreenChanges& ScreenChanges::operator=(const ScreenChanges& other) {
  id_ = next_id();
  revision_ = other.revision_;
  rows_ = other.rows_;
  whole_clear_ = other.whole_clear_;
  clear_fg_ = other.clear_fg_;
  clear_bg_ = other.clear_bg_;
  blank_ = other.blank_;
  return *this;
}

// All rows share the one revision of the clear, so a row whose revision is still whole_clear() has
// not changed since, and a later change gives it a higher one.
void ScreenChanges::whole_screen_cleared(std::uint8_t fg, std::uint8_t bg) {
  whole_clear_ = ++revision_;
  rows_.fill(whole_clear_);
  clear_fg_ = fg;
  clear_bg_ = bg;
}

namespace {

// The rows of the cells lie one after the other, without gaps.
static_assert(sizeof(std::array<std::array<Cell, Screen::kCols>, Screen::kRows>) ==
              sizeof(Cell) * Screen::kCols * Screen::kRows);

// Fills the `bytes` bytes from `out` on (whole cells) with `cell`: sixteen
// cells (48 bytes, whole words) are laid out once and stored in turn.
void repeat_cell(unsigned char* out, std::size_t bytes, Cell cell) {
  constexpr std::size_t kRun = 16 * sizeof(Cell);
  unsigned char run[kRun];
  for (std::size_t i = 0; i < kRun; i += sizeof(Cell)) std::memcpy(run + i, &cell, sizeof cell);
  std::size_t done = 0;
  for (; done + kRun <= bytes; done += kRun) std::memcpy(out + done, run, kRun);
  // Takes the cells left after the full runs: 7 cells (21 bytes) go entirely through here, while a
  // row of 80 cells is five runs with nothing left.
  for (; done < bytes; done += sizeof(Cell)) std::memcpy(out + done, &cell, sizeof cell);
}

}  // namespace

Screen::Screen() {
  for (auto& r : cells_) r.fill(Cell{});
}

void Screen::set_colours(int fg, int bg) {
  fg_ = std::clamp(fg, 0, 15);
  bg_ = std::clamp(bg, 0, 15);
}

void Screen::set_window(int top, int bottom) {
  top_ = std::clamp(top, 1, kRows);
  // Clamped against the new top_, so the window has at least one row: (10, 4) becomes 10 to 10.
  bottom_ = std::clamp(bottom, top_, kRows);
  row_ = top_;
  col_ = 1;
}

void Screen::clear() {
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  // Rows still blank in these colours since they were last cleared keep
  // their cells; each run of the others (which lie one after the other in
  // the cells) is filled at once.
  for (int r = top_; r <= bottom_;) {
    if (changes_.row_is_blank(r, blank.fg, blank.bg)) {
      ++r;
      continue;
    }
    int end = r + 1;
    while (end <= bottom_ && !changes_.row_is_blank(end, blank.fg, blank.bg)) ++end;
    // With rows 5 to 7 to fill, this starts 4 rows into the cells and writes 3 rows, 240 cells.
    repeat_cell(reinterpret_cast<unsigned char*>(&cells_) + (r - 1) * sizeof cells_[0],
                static_cast<std::size_t>(end - r) * sizeof cells_[0], blank);
    r = end;
  }
  // A clear of the whole screen changes every row at once.
  if (top_ == 1 && bottom_ == kRows) {
    changes_.whole_screen_cleared(blank.fg, blank.bg);
  } else {
    for (int r = top_; r <= bottom_; ++r) changes_.row_changed(r);
  }
  // Must follow the revision updates above, since row_blank() records the row's revision as it is
  // now; done earlier, the mark would be outdated at once.
  for (int r = top_; r <= bottom_; ++r) changes_.row_blank(r, blank.fg, blank.bg);
  row_ = top_;
  col_ = 1;
}

// Limited to the screen, not to the window, so text can be placed on rows outside it. A pending
// wrap at column 81 is dropped.
void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void Screen::scroll_window() {
  // Goes downwards so that each row is copied up before it is overwritten itself.
  for (int r = top_; r < bottom_; ++r) {
    cells_[r - 1] = cells_[r];
    changes_.row_changed(r);
  }
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  cells_[bottom_ - 1].fill(blank);
  changes_.row_changed(bottom_);
}

void Screen::newline() {
  if (row_ >= bottom_) {
    scroll_window();
    row_ = bottom_;
  } else {
    ++row_;
  }
  col_ = 1;
}

void Screen::print(std::string_view text) {
  // The part of the text that fits on the row at a time.
  while (!text.empty()) {
    // Leaves room for at least one character, so the loop always advances. 100 characters from
    // column 71 are stored as 10, 80 and 10, with a line end before the second and third part.
    if (col_ > kCols) newline();
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kCols - col_ + 1));
    Cell* out = &cells_[row_ - 1][col_ - 1];
    const auto fg = static_cast<std::uint8_t>(fg_);
    const auto bg = static_cast<std::uint8_t>(bg_);
    for (std::size_t i = 0; i < n; ++i) out[i] = Cell{static_cast<std::uint8_t>(text[i]), fg, bg};
    changes_.row_changed(row_);
    col_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
}

void Screen::spaces_to(int col) {
  if (col_ >= col) return;
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  repeat_cell(reinterpret_cast<unsigned char*>(&cells_[row_ - 1][col_ - 1]),
              static_cast<std::size_t>(col - col_) * sizeof(Cell), blank);
  changes_.row_changed(row_);
  col_ = col;
}

void Screen::at_column(int n) {
  n = std::clamp(n, 1, kCols);
  if (col_ > n) {
    newline();
  }
  spaces_to(n);
}

void Screen::next_zone() {
  if (col_ >= 71) {
    newline();
    return;
  }
  // From column 20 this gives (19 / 14 + 1) * 14 + 1 = 29. A cursor already at a zone's start
  // moves on to the next zone.
  spaces_to(((col_ - 1) / 14 + 1) * 14 + 1);
}

// After a full row the cursor is at 81, so column 80 is erased. From column 1 it goes back to the
// end of the row above, but not past the window's first row.
void Screen::backspace() {
  if (col_ > 1) {
    --col_;
  } else if (row_ > top_) {
    --row_;
    col_ = kCols;
  } else {
    return;
  }
  cells_[row_ - 1][col_ - 1] =
      Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  changes_.row_changed(row_);
}

std::string Screen::row_text(int row) const {
  std::string out;
  out.reserve(kCols);
  for (const Cell& c : cells_[row - 1]) out.push_back(static_cast<char>(c.ch));
  return out;
}

std::string Screen::row_utf8(int row) const {
  return cp437::to_utf8(row_text(row));
}

std::string Screen::row_colours(int row) const {
  std::string out;
  for (const Cell& c : cells_[row - 1]) {
    if (c.fg == kNormalFg && c.bg == kNormalBg) {
      out.push_back('n');
    } else if (c.fg == kBarFg && c.bg == kBarBg) {
      out.push_back('b');
    } else {
      out.push_back('?');
    }
  }
  return out;
}

std::string Screen::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    // Trimmed while a cell is still one byte, before the conversion to UTF-8.
    out += cp437::to_utf8(text::trim_right(row_text(r)));
    out.push_back('\n');
  }
  return out;
}

}  // namespace rentora
