#include "rentormn/report_common/surname_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"

namespace rentora {
namespace {

// A 25-character name field as stored.
std::string field(const std::string& name) {
  return text::fit(name, 25);
}

struct KeyCase {
  std::string name;
  std::string key;
};

TEST(SurnameKey, TableOfNames) {
  const std::vector<KeyCase> cases = {
      // The last word and the space after it.
      {"MARY SMITH", "SMITH "},
      {"JOHN SMITHSON", "SMITHSON "},
      {"CHER", "CHER "},
      {"JOHN Q. PUBLIC", "PUBLIC "},
      // A last word that ends at the field's end is taken alone.
      {"ANN " + std::string(21, 'W'), std::string(21, 'W')},
      {std::string(25, 'X'), std::string(25, 'X')},
      // "+" after the first word with no space before it: the whole field.
      {"SMITH+JOHN", field("SMITH+JOHN")},
      {"AL+BO+CY", field("AL+BO+CY")},
      // "+" after a later word: that word.
      {"JOHN SMITH+ JR", "SMITH"},
      {"AL BO+CY+DE", "BO"},
      {"VAN+DYKE, DICK", field("VAN+DYKE, DICK")},
      {"DICK VAN+ DYKE", "VAN"},
      // "+" after a space: an empty key.
      {"JOHN +SMITH", ""},
      // "+" first: everything after it, trailing spaces included.
      {"+SMITH JOHN", field("SMITH JOHN").substr(0, 24)},
      // Vacant properties all share one key.
      {"VACANT", "VACANT"},
      {"VACANT - FOR SALE", "VACANT"},
      {"VACANT+X", "VACANT"},
      // No word at all.
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(surname_key(field(c.name)), c.key) << "name: \"" << c.name << "\"";
  }
}

// The last word found wherever it ends in the field, and in names shorter
// and longer than the field.
TEST(SurnameKey, TheLastWordWhereverItEnds) {
  for (std::size_t end = 3; end <= 40; ++end) {
    const std::string name = "A " + std::string(end - 2, 'W');
    const std::string word(end - 2, 'W');
    for (const std::size_t width : {end, end + 1, std::size_t{25}, std::size_t{40}}) {
      if (width < end) continue;
      const std::string stored = text::fit(name, width);
      EXPECT_EQ(surname_key(stored), width > end ? word + " " : word) << end << " " << width;
    }
  }
}

TEST(SurnameKey, KeysSortSmithThenTheMarkedFieldThenSmithson) {
  const std::string smith = surname_key(field("MARY SMITH"));
  const std::string marked = surname_key(field("SMITH+JOHN"));
  const std::string smithson = surname_key(field("JOHN SMITHSON"));
  EXPECT_TRUE(text::less(smith, marked));
  EXPECT_TRUE(text::less(marked, smithson));
}

}  // namespace
}  // namespace rentora
