#include "common/frame_render.h"

#include <algorithm>

#include "common/cp437.h"

namespace rentora {
namespace {

// ANSI colour numbers for the 16 PC colours (PC order: black, blue, green,
// cyan, red, magenta, brown, grey, then their bright forms).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_sgr(std::string& out, int fg, int bg) {
  out += "\x1b[0;";
  out += std::to_string(fg < 8 ? 30 + kAnsi[fg] : 90 + kAnsi[fg - 8]);
  out += ';';
  out += std::to_string(bg < 8 ? 40 + kAnsi[bg] : 100 + kAnsi[bg - 8]);
  out += 'm';
}

void append_move(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

}  // namespace

void FrameRenderer::draw_all(const Screen& screen) {
  out_ += "\x1b[0m\x1b[2J";
  int fg = -1, bg = -1;
  for (int r = 1; r <= Screen::kRows; ++r) {
    append_move(out_, r, 1);
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = screen.cell(r, c);
      if (cell.fg != fg || cell.bg != bg) {
        append_sgr(out_, cell.fg, cell.bg);
        fg = cell.fg;
        bg = cell.bg;
      }
      cp437::append_utf8(out_, cp437::to_unicode(cell.ch));
    }
  }
  shown_ = screen;
  drawn_ = true;
}

const std::string& FrameRenderer::frame(const Screen& screen) {
  out_.clear();
  if (!drawn_) draw_all(screen);
  int fg = -1, bg = -1;
  int at_row = -1, at_col = -1;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = screen.cell(r, c);
      if (cell == shown_.cell(r, c)) continue;
      if (r != at_row || c != at_col) append_move(out_, r, c);
      if (cell.fg != fg || cell.bg != bg) {
        append_sgr(out_, cell.fg, cell.bg);
        fg = cell.fg;
        bg = cell.bg;
      }
      cp437::append_utf8(out_, cp437::to_unicode(cell.ch));
      at_row = r;
      at_col = c + 1;
    }
  }
  shown_ = screen;
  const int col = std::min(screen.col(), Screen::kCols);
  append_move(out_, screen.row(), col);
  out_ += screen.cursor_visible() ? "\x1b[?25h" : "\x1b[?25l";
  return out_;
}

}  // namespace rentora
