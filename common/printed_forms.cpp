/*
 * Rebuilds the text of printed forms from bytes that may arrive cut at any point, as the open
 * line, column and pending escape are kept between calls. Characters fill a line, lines fill a
 * form, and a finished form goes to the callback, whose error code stops the following.
 */
#include "common/printed_forms.h"

#include "common/page_position.h"

namespace rentora {

int PrintedForms::end_line(const Take& take) {
  form_.push_back(std::move(line_));
  line_.clear();
  column_ = 0;
  if (form_.size() == static_cast<std::size_t>(PagePosition::kFormLines)) return end_form(take);
  return 0;
}

int PrintedForms::end_form(const Take& take) {
  const int code = take(form_);
  // Cleared even when the take failed, so the same form is never given twice.
  form_.clear();
  return code;
}

int PrintedForms::follow(std::string_view printed, const Take& take) {
  for (const char c : printed) {
    if (in_control_) {
      in_control_ = false;  // the command byte
      continue;
    }
    int code = 0;
    switch (c) {
      case '\x1B':
        in_control_ = true;
        break;
      case '\r':
        column_ = 0;
        break;
      case '\n':
        // In "\f\r\n" this line feed is swallowed; a second one adds a blank line.
        if (after_form_feed_ && line_.empty()) {
          after_form_feed_ = false;
        } else {
          code = end_line(take);
        }
        break;
      case '\f':
        // Text on the line before the form feed prints on the form it ejects.
        if (!line_.empty()) code = end_line(take);
        // With 65 lines held, the open line was the 66th and end_line already gave the form on.
        if (code == 0 && !form_.empty()) code = end_form(take);
        column_ = 0;
        after_form_feed_ = true;
        break;
      default:
        after_form_feed_ = false;
        if (line_.size() <= column_) line_.resize(column_ + 1, ' ');
        if (line_[column_] == ' ') line_[column_] = c;
        ++column_;
        break;
    }
    if (code != 0) return code;
  }
  return 0;
}

int PrintedForms::end(const Take& take) {
  int code = 0;
  if (!line_.empty()) code = end_line(take);
  if (code == 0 && !form_.empty()) code = end_form(take);
  reset();
  return code;
}

void PrintedForms::reset() {
  form_.clear();
  line_.clear();
  column_ = 0;
  after_form_feed_ = false;
  in_control_ = false;
}

}  // namespace rentora
