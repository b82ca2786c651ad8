#pragma once
// The keyboard: one key at a time, without echo, either waiting or polling.
#include <deque>
#include <optional>
#include <string_view>

namespace rentora {

// Keys are PC characters (0-255); keys without a character get codes from 256.
namespace key {
inline constexpr int kEnter = 13;
inline constexpr int kBackspace = 8;
inline constexpr int kEscape = 27;
inline constexpr int kUp = 256, kDown = 257, kLeft = 258, kRight = 259;
inline constexpr int kOther = 300;  // function keys and other keys with no meaning here
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next key.
  virtual int wait_key() = 0;
  // The next key when one has been typed, else nothing.
  virtual std::optional<int> poll_key() = 0;
};

// Raised by the scripted keyboard when a dialogue waits for a key and the
// script has none left: the end of a scripted run. It is not an error of the
// system, so no error trap catches it.
struct ScriptExhausted {};

// The test form: keys come from a script. Keys scripted with `type` reach
// waiting reads only; a key scripted with `press_during_printing` reaches the
// polls of a printing loop after a given number of empty polls.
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

}  // namespace rentora
