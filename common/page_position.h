#pragma once
// Where the printer stands on its form: the physical line of the page,
// followed from the line ends and form feeds actually sent. The office's
// forms are 66 lines long (11 inches at 6 lines an inch); a print job starts
// at the top of a form.
#include <cstddef>
#include <string_view>

namespace rentora {

// The line ends ("\n") among `bytes`.
std::size_t line_ends_in(std::string_view bytes);

class PagePosition {
 public:
  static constexpr int kFormLines = 66;

  // Follows bytes as the printer received them. A line end ends a line; the
  // 66th ends the form. A form feed ejects the form, and the line end sent
  // with it (a form feed is a line of its own) prints no line.
  void follow(std::string_view bytes);
  // Lines printed on the current form: 0 at the top of a form.
  int line() const { return line_; }
  bool at_top() const { return line_ == 0; }
  // Lines left on the current form (66 at the top).
  int lines_left() const { return kFormLines - line_; }
  // A new job: the paper stands at the top of a form.
  void top_of_form() {
    line_ = 0;
    after_form_feed_ = false;
  }

 private:
  int line_ = 0;
  bool after_form_feed_ = false;
};

}  // namespace rentora
