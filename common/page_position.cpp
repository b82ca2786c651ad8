#include "common/page_position.h"

#include <cstring>

namespace rentora {

void PagePosition::follow(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  // Most sends hold no form feed: only their line ends move the paper, and
  // the library's byte search finds them.
  if (!after_form_feed_ && std::memchr(p, '\f', bytes.size()) == nullptr) {
    while (p < end) {
      const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      if (found == nullptr) return;
      if (++line_ == kFormLines) line_ = 0;
      p = static_cast<const char*>(found) + 1;
    }
    return;
  }
  while (p < end) {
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
