#pragma once
// Where the screen model is shown, and the pauses that hold a notice on it.
#include "common/screen.h"

namespace rentora {

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen as it stands (only what changed is sent): before the
  // program waits for the user, pauses or ends.
  virtual void present(const Screen& screen) = 0;
  // Shows the screen during a long job, between printed lines: a display
  // may leave out a refresh that would come sooner than the eye can follow,
  // since a later refresh or present shows what it would have shown.
  virtual void refresh(const Screen& screen) { present(screen); }
  virtual void bell() = 0;
};

// The fixed pauses: counts of 2000 (a short notice), 4000 (a longer notice or
// the title screen) and 8000.
class Pauses {
 public:
  virtual ~Pauses() = default;
  virtual void pause(int counts) = 0;
};

// The production form: 2000 counts last about one second.
class SleepPauses : public Pauses {
 public:
  void pause(int counts) override;
};

}  // namespace rentora
