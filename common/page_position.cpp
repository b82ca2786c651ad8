#include "common/page_position.h"

#include <cstring>

namespace rentora {

void PagePosition::follow(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    // Only line ends and form feeds move the paper: the text up to the next
    // line end is looked at whole, character by character only when it holds
    // a form feed.
    const auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* const stop = nl ? nl : end;
    const auto span = static_cast<std::size_t>(stop - p);
    if (std::memchr(p, '\f', span) != nullptr) {
      for (; p < stop; ++p) {
        if (*p == '\f') {
          line_ = 0;
          after_form_feed_ = true;
        } else if (*p != '\r') {
          after_form_feed_ = false;  // text after the form feed prints on the new form
        }
      }
    } else if (after_form_feed_) {
      for (; p < stop; ++p) {
        if (*p != '\r') {
          after_form_feed_ = false;
          break;
        }
      }
    }
    if (!nl) return;
    if (after_form_feed_) {
      after_form_feed_ = false;
    } else if (++line_ == kFormLines) {
      line_ = 0;
    }
    p = nl + 1;
  }
}

}  // namespace rentora
