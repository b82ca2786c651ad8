#pragma once
// The keyboard: one key at a time, without echo, either waiting or polling.
#include <optional>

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

}  // namespace rentora
