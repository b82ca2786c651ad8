#include "common/page_position.h"

namespace rentora {

void PagePosition::follow(std::string_view bytes) {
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
