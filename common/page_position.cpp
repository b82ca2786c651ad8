#include "common/page_position.h"

#include <cstdint>
#include <cstring>

namespace rentora {

namespace {

// True when one of the eight bytes at `p` is below 13 (a line end or a form
// feed may be among them); text characters never are.
bool may_hold_control(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
  std::uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  return ((w - 13 * kOnes) & ~w & kTopBits) != 0;
}

}  // namespace

void PagePosition::follow(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    // Only line ends and form feeds move the paper: runs of text are passed
    // over eight bytes at a time.
    if (!after_form_feed_) {
      while (end - p >= 8 && !may_hold_control(p)) p += 8;
      if (p == end) return;
    }
    switch (*p++) {
      case '\f':
        line_ = 0;
        after_form_feed_ = true;
        break;
      case '\n':
        if (after_form_feed_) {
          after_form_feed_ = false;
        } else if (++line_ == kFormLines) {
          line_ = 0;
        }
        break;
      case '\r':
        break;
      default:
        after_form_feed_ = false;  // text after the form feed prints on the new form
        break;
    }
  }
}

}  // namespace rentora
