/*
 * Waiting reads and polls draw on one queue of scripted keys, so the order of scripting is the
 * order of delivery.
 */
#include "support/console_forms.h"

namespace rentora {

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view keys) {
  for (char c : keys) {
    // The cast keeps characters above 127 from becoming negative key codes.
    const int k = (c == '\n' || c == '\r') ? key::kEnter : static_cast<unsigned char>(c);
    script_.push_back({k, false, 0});
  }
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::line(std::string_view text) {
  type(text);
  return key(key::kEnter);
}

ScriptedKeyboard& ScriptedKeyboard::key(int k) {
  script_.push_back({k, false, 0});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press_during_printing(int k, int after_polls) {
  script_.push_back({k, true, after_polls});
  return *this;
}

int ScriptedKeyboard::wait_key() {
  ++waits_;
  if (script_.empty()) throw ScriptExhausted{};
  const int k = script_.front().key;
  script_.pop_front();
  return k;
}

std::optional<int> ScriptedKeyboard::poll_key() {
  // A key meant for waiting reads hides any poll key behind it until wait_key takes it.
  if (script_.empty() || !script_.front().for_polls) return std::nullopt;
  // With 2 the first two polls find nothing and the third gets the key.
  if (script_.front().polls_before > 0) {
    --script_.front().polls_before;
    return std::nullopt;
  }
  const int k = script_.front().key;
  script_.pop_front();
  return k;
}

}  // namespace rentora
