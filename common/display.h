#pragma once
// Where the screen model is shown, and the pauses that hold a notice on it.
#include <vector>

#include "common/screen.h"

namespace rentora {

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen as it stands (only what changed is sent).
  virtual void present(const Screen& screen) = 0;
  virtual void bell() = 0;
};

// The test form: counts bells and keeps nothing else.
class NullDisplay : public Display {
 public:
  void present(const Screen&) override { ++presents_; }
  void bell() override { ++bells_; }
  int bells() const { return bells_; }
  int presents() const { return presents_; }

 private:
  int bells_ = 0;
  int presents_ = 0;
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

// The test form: no wait; the pauses asked for are kept.
class RecordedPauses : public Pauses {
 public:
  void pause(int counts) override { taken_.push_back(counts); }
  const std::vector<int>& taken() const { return taken_; }

 private:
  std::vector<int> taken_;
};

}  // namespace rentora
