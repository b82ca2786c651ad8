/*
 * Replays printed text character by character, dealing its lines out to forms; the paper position
 * is read off the last form, so both follow the same rules for feeds and full forms.
 */
#include "support/forms.h"

namespace rentora::testing {

int Form::first_text_line() const {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(' ') != std::string::npos) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string Form::first_text() const {
  const int n = first_text_line();
  return n == 0 ? std::string() : lines[static_cast<std::size_t>(n) - 1];
}

std::vector<Form> forms_of(const std::string& printed) {
  std::vector<Form> forms;
  Form form;
  std::string line;
  bool after_feed = false;
  bool open = false;  // the current form has something on it
  for (const char c : printed) {
    if (c == '\f') {
      if (!line.empty()) form.lines.push_back(line);
      line.clear();
      form.fed = true;
      forms.push_back(form);
      form = Form{};
      open = false;
      after_feed = true;
      continue;
    }
    if (c == '\n') {
      // The line end sent right after a form feed would otherwise count as a blank first line of
      // the next form.
      if (after_feed && line.empty()) {
        after_feed = false;
        continue;
      }
      after_feed = false;
      form.lines.push_back(line);
      line.clear();
      open = true;
      if (form.lines.size() == 66) {
        forms.push_back(form);
        form = Form{};
        open = false;
      }
      continue;
    }
    after_feed = false;
    line.push_back(c);
    open = true;
  }
  if (!line.empty()) form.lines.push_back(line);
  // After a feed or a 66th line nothing is open, so no empty form is added.
  if (open) forms.push_back(form);
  return forms;
}

int form_line_at_end(const std::string& printed) {
  const auto forms = forms_of(printed);
  // A fed or full last form leaves the paper at the top; "A\nB" gives 2, its unfinished line
  // counted.
  if (forms.empty() || forms.back().fed || forms.back().lines.size() == 66) return 0;
  return static_cast<int>(forms.back().lines.size());
}

}  // namespace rentora::testing
