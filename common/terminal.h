#pragma once
// The terminal backend: renders the screen model on a real Linux terminal
// with escape sequences (alternate screen, 16 colours, the PC characters in
// the locale's character set) and reads its keys in raw mode. The terminal
// is put back as it was on every exit path, signals included.
#include <optional>
#include <string>

#include "common/display.h"
#include "common/frame_render.h"
#include "common/input_arrival.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/terminal_charset.h"

namespace rentora {

// Raised when the user ends the program at the notice of a terminal too
// small for the screen (Q or Ctrl-C): the program unwinds to its end, the
// operation it was in undone as at any exit. It is not an error of the
// system, so no error trap catches it.
struct EndedAtTerminal {};

class Terminal : public Display, public Keyboard {
 public:
  // Takes over the terminal on standard input and output: its character set
  // from the locale, its capabilities from terminfo.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // True when standard input and output are a terminal.
  static bool available();

  void present(const Screen& screen) override;
  void bell() override;
  int wait_key() override;
  std::optional<int> poll_key() override;

 private:
  // Reads what the terminal sent; waits up to `timeout_ms` (-1: no limit).
  // Returns false on timeout. Resizes are handled while waiting.
  bool fill(int timeout_ms);
  std::optional<int> decode();
  void handle_resize();
  void draw_too_small();
  // Waits for a resize; Q or Ctrl-C typed meanwhile ends the program, any
  // other key is dropped with the bell.
  void wait_while_too_small();
  [[noreturn]] void terminal_gone();
  void write_out(const std::string& s);
  bool fits() const { return rows_ >= Screen::kRows && cols_ >= Screen::kCols; }

  std::string input_;
  TerminalCharset charset_;
  FrameRenderer renderer_;
  InputArrival arrival_;
  bool drawn_ = false;
  int rows_ = 0;
  int cols_ = 0;
};

}  // namespace rentora
