#pragma once
// The test forms of the console's side of the platform seam: a display that
// only counts, keys from a script, pauses that are kept instead of waited
// for, and a clock for the screen's pace that moves only when told.
#include <chrono>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "common/display.h"
#include "common/keyboard.h"
#include "common/monotonic_clock.h"

namespace rentora {

// Counts bells and screens shown and keeps nothing else.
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

// Raised by the scripted keyboard when a dialogue waits for a key and the
// script has none left: the end of a scripted run. It is not an error of the
// system, so no error trap catches it.
struct ScriptExhausted {};

// Keys come from a script. Keys scripted with `type` reach waiting reads
// only; a key scripted with `press_during_printing` reaches the polls of a
// printing loop after a given number of empty polls.
class ScriptedKeyboard : public Keyboard {
 public:
  // Each character is one key; "\r" (or "\n") is ENTER.
  ScriptedKeyboard& type(std::string_view keys);
  // `text` followed by ENTER.
  ScriptedKeyboard& line(std::string_view text);
  ScriptedKeyboard& key(int k);
  ScriptedKeyboard& press_during_printing(int k, int after_polls = 0);

  int wait_key() override;
  std::optional<int> poll_key() override;

  bool empty() const { return script_.empty(); }
  std::size_t remaining() const { return script_.size(); }
  int waits() const { return waits_; }

 private:
  struct Scripted {
    int key;
    bool for_polls;
    int polls_before;
  };
  std::deque<Scripted> script_;
  int waits_ = 0;
};

// No wait; the pauses asked for are kept.
class RecordedPauses : public Pauses {
 public:
  void pause(int counts) override { taken_.push_back(counts); }
  const std::vector<int>& taken() const { return taken_; }

 private:
  std::vector<int> taken_;
};

// A clock that stands still until the test moves it on.
class HandClock : public MonotonicClock {
 public:
  std::chrono::steady_clock::time_point now() override { return now_; }
  void advance(std::chrono::steady_clock::duration d) { now_ += d; }

 private:
  std::chrono::steady_clock::time_point now_{};
};

}  // namespace rentora
