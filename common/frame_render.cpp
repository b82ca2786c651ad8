#include "common/frame_render.h"

#include <algorithm>
#include <cstring>

namespace rentora {
namespace {

// ANSI colour numbers for the 16 PC colours (PC order: black, blue, green,
// cyan, red, magenta, brown, grey, then their bright forms).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

static_assert(sizeof(Cell) == 3, "cells are compared as bytes");

template <class Row>
bool same(const Row& a, const Row& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

bool same(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg;
}

void append_number(std::string& out, int n) {
  if (n >= 100) out.push_back(static_cast<char>('0' + n / 100));
  if (n >= 10) out.push_back(static_cast<char>('0' + n / 10 % 10));
  out.push_back(static_cast<char>('0' + n % 10));
}

}  // namespace

void FrameRenderer::colours(int fg, int bg) {
  if (fg == fg_ && bg == bg_) return;
  out_ += "\x1b[0;";
  append_number(out_, fg < 8 ? 30 + kAnsi[fg] : 90 + kAnsi[fg - 8]);
  out_ += ';';
  append_number(out_, bg < 8 ? 40 + kAnsi[bg] : 100 + kAnsi[bg - 8]);
  out_ += 'm';
  fg_ = fg;
  bg_ = bg;
}

void FrameRenderer::move_to(int row, int col) {
  if (row == at_row_ && col == at_col_) return;
  if (row == at_row_ && col == at_col_ - 1) {
    out_ += '\b';
  } else {
    out_ += "\x1b[";
    append_number(out_, row);
    out_ += ';';
    append_number(out_, col);
    out_ += 'H';
  }
  at_row_ = row;
  at_col_ = col;
}

void FrameRenderer::erase_display(std::uint8_t fg, std::uint8_t bg) {
  // The erase fills with the background colour set before it.
  colours(fg, bg);
  out_ += "\x1b[2J";
  const Cell blank{' ', fg, bg};
  for (auto& row : shown_.cells_) row.fill(blank);
}

void FrameRenderer::draw_all(const Screen& screen) {
  // The terminal may hold anything: every cell is sent.
  out_ += "\x1b[0m\x1b[2J";
  fg_ = bg_ = -1;
  at_row_ = at_col_ = -1;
  cursor_shown_ = -1;
  for (int r = 1; r <= Screen::kRows; ++r) {
    move_to(r, 1);
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = screen.cell(r, c);
      colours(cell.fg, cell.bg);
      charset_.append(out_, cell.ch);
    }
    at_row_ = at_col_ = -1;  // autowrap is off: the cursor stays in column 80
  }
  shown_.cells_ = screen.cells_;
  drawn_ = true;
}

void FrameRenderer::send_row(const Screen& screen, int r) {
  const auto& want = screen.cells_[static_cast<std::size_t>(r - 1)];
  auto& have = shown_.cells_[static_cast<std::size_t>(r - 1)];
  if (same(want, have)) return;
  for (int c = 1; c <= Screen::kCols; ++c) {
    const Cell& cell = want[static_cast<std::size_t>(c - 1)];
    if (same(cell, have[static_cast<std::size_t>(c - 1)])) continue;
    move_to(r, c);
    colours(cell.fg, cell.bg);
    charset_.append(out_, cell.ch);
    // Autowrap is off: after column 80 the cursor stays where it was.
    at_col_ = c < Screen::kCols ? c + 1 : -1;
  }
  have = want;
}

const std::string& FrameRenderer::frame(const Screen& screen) {
  out_.clear();
  const ScreenChanges& changes = screen.changes();
  const int visible = screen.cursor_visible() ? 1 : 0;
  // A screen unchanged since the last frame, with its cursor where the
  // terminal has it, sends nothing and changes nothing here (the
  // printing-interrupt check presents the screen between report lines).
  if (drawn_ && changes.id() == id_ && changes.revision() == revision_ && screen.row() == at_row_ &&
      std::min(screen.col(), Screen::kCols) == at_col_ && visible == cursor_shown_ &&
      screen.row_ == shown_.row_ && screen.col_ == shown_.col_ &&
      screen.cursor_visible_ == shown_.cursor_visible_ && screen.top_ == shown_.top_ &&
      screen.bottom_ == shown_.bottom_ && screen.fg_ == shown_.fg_ && screen.bg_ == shown_.bg_) {
    return out_;
  }
  if (!drawn_) {
    draw_all(screen);
  } else if (changes.id() != id_) {
    // Another screen (or a copy): every row is compared.
    for (int r = 1; r <= Screen::kRows; ++r) send_row(screen, r);
  } else if (changes.revision() != revision_) {
    if (changes.whole_clear() > revision_) {
      if (!same(screen.cells_, shown_.cells_)) {
        if (background_colour_erase_) {
          erase_display(changes.clear_fg(), changes.clear_bg());
          for (int r = 1; r <= Screen::kRows; ++r) send_row(screen, r);
        } else {
          // An erase would leave the terminal's own background behind.
          draw_all(screen);
        }
      }
    } else {
      for (int r = 1; r <= Screen::kRows; ++r) {
        if (changes.row(r) > revision_) send_row(screen, r);
      }
    }
  }
  id_ = changes.id();
  revision_ = changes.revision();

  const int row = screen.row();
  const int col = std::min(screen.col(), Screen::kCols);
  move_to(row, col);
  if (visible != cursor_shown_) {
    out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = visible;
  }
  shown_.row_ = screen.row_;
  shown_.col_ = screen.col_;
  shown_.cursor_visible_ = screen.cursor_visible_;
  shown_.top_ = screen.top_;
  shown_.bottom_ = screen.bottom_;
  shown_.fg_ = screen.fg_;
  shown_.bg_ = screen.bg_;
  return out_;
}

}  // namespace rentora
