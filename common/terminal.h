#pragma once
// The terminal backend: renders the screen model on a real Linux terminal
// with escape sequences (alternate screen, 16 colours, the PC characters as
// their Unicode forms) and reads its keys in raw mode. The terminal is put
// back as it was on every exit path, signals included.
#include <deque>
#include <optional>
#include <string>

#include "common/display.h"
#include "common/frame_render.h"
#include "common/keyboard.h"
#include "common/screen.h"

namespace rentora {

class Terminal : public Display, public Keyboard {
 public:
  // Takes over the terminal on standard input and output.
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
  // Waits for a resize; keys typed meanwhile are dropped with the bell.
  void wait_while_too_small();
  [[noreturn]] void terminal_gone();
  void write_out(const std::string& s);
  bool fits() const { return rows_ >= Screen::kRows && cols_ >= Screen::kCols; }

  std::string input_;
  FrameRenderer renderer_;
  bool drawn_ = false;
  int rows_ = 0;
  int cols_ = 0;
};

}  // namespace rentora
