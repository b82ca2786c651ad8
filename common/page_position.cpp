#include "common/page_position.h"

#include <algorithm>

namespace rentora {

void PagePosition::follow(std::string_view bytes) {
  // Most sends hold no form feed: only their line ends move the paper.
  if (!after_form_feed_ && bytes.find('\f') == std::string_view::npos) {
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
    line_ = static_cast<int>((line_ + lines) % kFormLines);
    return;
  }
  for (const char c : bytes) {
    switch (c) {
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
