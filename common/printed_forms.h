#pragma once
// The printed lines of each form, followed from the bytes as the printer
// receives them: a line end ends a line, the 66th ends the form, a form feed
// ejects it (the line end sent with it prints no line). Control sequences
// (an escape and its command byte) take no place; a carriage return alone
// goes back to column 1 of the same line, where a character struck over
// another leaves the first one standing. A form feed on a fresh form ejects
// no empty sheet. A form is given on as soon as it is finished, so that only
// the form being printed is held.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rentora {

class PrintedForms {
 public:
  using Form = std::vector<std::string>;
  // Takes a finished form; 0, or an error code that stops the following.
  using Take = std::function<int(const Form&)>;

  // Follows printed bytes; each form they finish goes to `take`. 0, or the
  // first error code `take` gave.
  int follow(std::string_view printed, const Take& take);
  // The job ends: the form it left part-way printed, if any, goes to `take`.
  int end(const Take& take);
  // Back to the top of a fresh form with nothing held.
  void reset();

 private:
  int end_line(const Take& take);
  int end_form(const Take& take);

  Form form_;
  std::string line_;
  std::size_t column_ = 0;
  bool after_form_feed_ = false;
  bool in_control_ = false;  // an escape whose command byte comes next
};

}  // namespace rentora
