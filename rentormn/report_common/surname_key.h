#pragma once
// The surname sort key of a name field, used by the sorted runs over tenant
// and owner names.
#include <string>
#include <string_view>

namespace rentora {

// The key of a name field at its full stored width (trailing spaces included):
//   - "VACANT" for a name beginning with "VACANT";
//   - with a "+" in the name, the word written directly before the first "+"
//     (empty when a space precedes the "+"), everything after it when the
//     name begins with "+", or the whole field when the "+" ends the first
//     word;
//   - otherwise the last word followed by the one character after it (a
//     space, unless the word fills the field to its end).
// A name of spaces only has an empty key.
std::string surname_key(std::string_view name);

}  // namespace rentora
