#pragma once
// The bytes that bring a terminal from the frame it shows to the screen
// model: cursor moves, colours and the PC characters in the terminal's
// character set. The terminal backend sends them; benchmarks and tests count
// them.
//
// Only rows that changed since the last frame are compared, and only cells
// that differ are sent; the cursor and the colours the terminal already has
// are not sent again, so a frame that changes nothing is empty. After a clear
// of the whole screen a frame that differs starts with the terminal's erase
// display, in the clearing colours, so that every cell is repainted (a
// glyph's pixels spilled into a neighbour cell do not stay behind). A
// terminal without background colour erase fills what it erases with its
// own default background, so there every cell is sent instead, spaces in
// their colours included.
#include <cstdint>
#include <string>

#include "common/screen.h"
#include "common/terminal_charset.h"

namespace rentora {

class FrameRenderer {
 public:
  explicit FrameRenderer(const TerminalCharset& charset = TerminalCharset::utf8(),
                         bool background_colour_erase = true)
      : charset_(charset), background_colour_erase_(background_colour_erase) {}

  // What to send so that the terminal shows `screen`; empty when it already does.
  const std::string& frame(const Screen& screen);
  // The terminal lost what it showed (a resize, a notice of its own): the
  // next frame is drawn whole.
  void forget() { drawn_ = false; }
  // The screen of the last frame.
  const Screen& last() const { return shown_; }

 private:
  void draw_all(const Screen& screen);
  void erase_display(std::uint8_t fg, std::uint8_t bg);
  // Sends the cells of row r that differ from what the terminal shows.
  void send_row(const Screen& screen, int r);
  void move_to(int row, int col);
  void colours(int fg, int bg);

  const TerminalCharset& charset_;
  bool background_colour_erase_;
  std::string out_;
  Screen shown_;  // what the terminal shows now
  bool drawn_ = false;
  // The last screen rendered and its revision.
  std::uint64_t id_ = 0;
  std::uint64_t revision_ = 0;
  // The terminal's cursor, colours and cursor visibility; -1 when unknown.
  int at_row_ = -1, at_col_ = -1;
  int fg_ = -1, bg_ = -1;
  int cursor_shown_ = -1;
};

}  // namespace rentora
