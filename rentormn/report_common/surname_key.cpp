#include "rentormn/report_common/surname_key.h"

#include "common/tenant_markers.h"

namespace rentora {

std::string surname_key(std::string_view name) {
  if (tenant::is_vacant_name(name)) return "VACANT";

  // The "+" marks the word to sort by when it is not the last one.
  const std::size_t plus = name.find('+');
  if (plus != std::string_view::npos) {
    if (plus == 0) return std::string(name.substr(1));
    std::size_t j = plus;  // walks back over the word before the "+"
    while (j > 0 && name[j - 1] != ' ') --j;
    if (j == 0) return std::string(name);  // no space before the "+": the whole field
    return std::string(name.substr(j, plus - j));
  }

  // The last word, with the character that follows it in the field.
  const std::size_t last = name.find_last_not_of(' ');
  if (last == std::string_view::npos) return {};
  const std::size_t end = last + 1;  // one past the last character of the word
  std::size_t begin = end;
  while (begin > 0 && name[begin - 1] != ' ') --begin;
  return std::string(name.substr(begin, end - begin + 1));
}

}  // namespace rentora
