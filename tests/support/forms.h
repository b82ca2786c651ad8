#pragma once
// The printed output cut into the office's 66-line forms, as a line counter
// over the printer file sees them: a form ends with a form feed or after its
// 66th line; the line end sent with a form feed prints no line.
#include <string>
#include <vector>

namespace rentora::testing {

struct Form {
  std::vector<std::string> lines;  // the printed lines of the form, in order
  bool fed = false;                // ended by a form feed (else by its 66th line)
  // The first line with text on it (1-66), 0 for a wholly blank form.
  int first_text_line() const;
  std::string first_text() const;
};

// Cuts text as printed(): "\n" line ends, "\f" form feeds. A form begun but
// not ended (the paper left part-way down) is the last one.
std::vector<Form> forms_of(const std::string& printed);

// Where the paper stands after `printed`: lines on the current form, 0 at
// the top of a form.
int form_line_at_end(const std::string& printed);

}  // namespace rentora::testing
