#pragma once
// The bytes that bring a terminal from the frame it shows to the screen
// model: cursor moves, colours and the PC characters as UTF-8. The terminal
// backend sends them; benchmarks and tests count them.
#include <string>

#include "common/screen.h"

namespace rentora {

class FrameRenderer {
 public:
  // What to send so that the terminal shows `screen`; empty when it already does.
  const std::string& frame(const Screen& screen);
  // The terminal lost what it showed (a resize, a notice of its own): the
  // next frame is drawn whole.
  void forget() { drawn_ = false; }
  // The screen of the last frame.
  const Screen& last() const { return shown_; }

 private:
  void draw_all(const Screen& screen);

  std::string out_;
  Screen shown_;  // what the terminal shows now
  bool drawn_ = false;
};

}  // namespace rentora
