/*
 * Drives the two range dialogues, one for property numbers and one for addresses or names, by
 * queueing typed lines and then running the entry on a test office. The results are read from the
 * report state the entries fill and from the screen. Table tests cover which answers are accepted,
 * refused or replaced by a default; the screen tests fix the rows on which the prompts stand. An
 * empty key queue at the end of a table case shows that each typed line was asked for, so a
 * refused answer can't pass as an accepted one.
 */
#include "rentormn/report_common/range_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TestOffice;

struct PropertyRangeCase {
  const char* what;
  std::vector<std::string> typed;
  int start;
  int end;
  bool reversed;  // "NUMBERS ARE REVERSED" was shown
};

class PropertyRangeEntry : public ::testing::TestWithParam<PropertyRangeCase> {};

// With capacity 25, the out-of-range case goes: 26 and -1 are refused, 2 becomes the start, 30 and
// abc are refused, and ENTER gives 25. Had abc been read as zero, it would have meant the last
// property and left the final ENTER in the queue.
TEST_P(PropertyRangeEntry, AsksUntilBothNumbersAreInRangeAndInOrder) {
  const PropertyRangeCase& c = GetParam();
  TestOffice o;  // capacity 25
  for (const std::string& t : c.typed) o.keys.line(t);
  ASSERT_TRUE(o.run([&] { property_range_entry(o.s); })) << c.what;
  EXPECT_TRUE(o.keys.empty()) << c.what;
  EXPECT_EQ(o.s.report.StartPropertyNumber, c.start) << c.what;
  EXPECT_EQ(o.s.report.EndPropertyNumber, c.end) << c.what;
  EXPECT_EQ(o.display.saw("NUMBERS ARE REVERSED"), c.reversed) << c.what;
}

// After a reversed pair both numbers are asked again, not just the ending one: 9 and 3 bring the
// notice, then 3 and 9 are taken as a new start and end.
INSTANTIATE_TEST_SUITE_P(
    Answers, PropertyRangeEntry,
    ::testing::Values(
        PropertyRangeCase{"enter for both: first to last", {"", ""}, 1, 25, false},
        PropertyRangeCase{"zero for both: first to last", {"0", "0"}, 1, 25, false},
        PropertyRangeCase{"typed numbers", {"3", "9"}, 3, 9, false},
        PropertyRangeCase{"one property", {"25", "25"}, 25, 25, false},
        PropertyRangeCase{
            "out of range asked again", {"26", "-1", "2", "30", "abc", ""}, 2, 25, false},
        PropertyRangeCase{"reversed starts again", {"9", "3", "3", "9"}, 3, 9, true},
        PropertyRangeCase{
            "a fraction stands for its nearest number", {"2.6", "7.4"}, 3, 7, false}),
    testing::named_by(&PropertyRangeCase::what));

TEST(PropertyRangeEntryScreen, EachPromptFollowsAnEmptyRow) {
  TestOffice o;
  o.keys.line("3").line("9");
  ASSERT_TRUE(o.run([&] { property_range_entry(o.s); }));
  EXPECT_EQ(o.row(1), "");
  EXPECT_EQ(o.row(2), "ENTER STARTING P# OR `ENTER' FOR FIRST ONE? 3");
  EXPECT_EQ(o.row(3), "");
  EXPECT_EQ(o.row(4), "ENTER ENDING P# OR `ENTER' FOR LAST ONE? 9");
}

TEST(PropertyRangeEntryScreen, WithoutACapacityNothingIsAskedAndTheRangeIsEmpty) {
  TestOffice o{0};
  ASSERT_TRUE(o.run([&] { property_range_entry(o.s); }));
  // A start above the end is how an empty range is expressed, so only the order of the two numbers
  // is checked here, not their values.
  EXPECT_GT(o.s.report.StartPropertyNumber, o.s.report.EndPropertyNumber);
  EXPECT_EQ(o.row(2), "");
}

// Sort type 2 asks for addresses, 3 and 4 for names; the type also decides the wording of the
// notice.
struct TextRangeCase {
  const char* what;
  int sort_type;
  std::vector<std::string> typed;
  const char* start;
  const char* end;
  const char* reversed;  // the notice shown, or nullptr
};

class AddressOrNameRangeEntry : public ::testing::TestWithParam<TextRangeCase> {};

TEST_P(AddressOrNameRangeEntry, KeepsTheTextsAsTypedAndRefusesAReversedRange) {
  const TextRangeCase& c = GetParam();
  TestOffice o;
  for (const std::string& t : c.typed) o.keys.line(t);
  ASSERT_TRUE(o.run([&] { address_or_name_range_entry(o.s, c.sort_type); })) << c.what;
  EXPECT_TRUE(o.keys.empty()) << c.what;
  EXPECT_EQ(o.s.report.RangeStart, c.start) << c.what;
  EXPECT_EQ(o.s.report.RangeEnd, c.end) << c.what;
  // The notice stands on the row after the first ending prompt.
  EXPECT_EQ(o.row(5), c.reversed ? c.reversed : "") << c.what;
}

// ENTER leaves the start as an empty text, which sorts before any other, and makes the end
// "zzzzz", which sorts after texts in capitals. The leading space of " 100 ELM" must survive, as
// the texts are kept untrimmed. In the last case "b" to "Z" is reversed because small letters have
// higher character codes than capitals, while "B" to "z" is in order.
INSTANTIATE_TEST_SUITE_P(
    Answers, AddressOrNameRangeEntry,
    ::testing::Values(TextRangeCase{"names: enter for both", 3, {"", ""}, "", "zzzzz", nullptr},
                      TextRangeCase{
                          "owner names typed", 4, {"JONES", "SMITH"}, "JONES", "SMITH", nullptr},
                      TextRangeCase{"addresses: an empty end is the last",
                                    2,
                                    {" 100 ELM", ""},
                                    " 100 ELM",
                                    "zzzzz",
                                    nullptr},
                      TextRangeCase{"names reversed",
                                    3,
                                    {"SMITH", "JONES", "JONES", ""},
                                    "JONES",
                                    "zzzzz",
                                    "NAMES ARE REVERSED"},
                      TextRangeCase{"addresses reversed",
                                    2,
                                    {"200 OAK", "100 OAK", "100 OAK", "200 OAK"},
                                    "100 OAK",
                                    "200 OAK",
                                    "ADDRESS NUMBERS ARE REVERSED"},
                      TextRangeCase{"character codes: capitals sort before small letters",
                                    3,
                                    {"b", "Z", "B", "z"},
                                    "B",
                                    "z",
                                    "NAMES ARE REVERSED"}),
    testing::named_by(&TextRangeCase::what));

TEST(AddressOrNameRangeEntryScreen, NamePromptsStandEachAfterAnEmptyRow) {
  TestOffice o;
  o.keys.line("JONES").line("SMITH");
  ASSERT_TRUE(o.run([&] { address_or_name_range_entry(o.s, 4); }));
  EXPECT_EQ(o.row(1), "");
  EXPECT_EQ(o.row(2), "ENTER STARTING NAME OR `ENTER' FOR FIRST ONE > JONES");
  EXPECT_EQ(o.row(3), "");
  EXPECT_EQ(o.row(4), "ENTER ENDING NAME OR `ENTER' FOR LAST ONE    > SMITH");
}

TEST(AddressOrNameRangeEntryScreen, AddressPrompts) {
  TestOffice o;
  o.keys.line("1").line("9");
  ASSERT_TRUE(o.run([&] { address_or_name_range_entry(o.s, 2); }));
  EXPECT_EQ(o.row(2), "ENTER STARTING ADDRESS OR `ENTER' FOR FIRST ONE > 1");
  EXPECT_EQ(o.row(4), "ENTER ENDING ADDRESS OR `ENTER' FOR LAST ONE    > 9");
}

// The range is filled beforehand so that an entry which cleared it or set defaults would be
// noticed. No keys are queued, and the screen must stay at 25 empty rows.
TEST(AddressOrNameRangeEntryScreen, OtherSortTypesAskNothing) {
  for (int sort_type : {0, 1, 5}) {
    TestOffice o;
    o.s.report.RangeStart = "KEPT";
    o.s.report.RangeEnd = "KEPT TOO";
    ASSERT_TRUE(o.run([&] { address_or_name_range_entry(o.s, sort_type); })) << sort_type;
    EXPECT_EQ(o.s.report.RangeStart, "KEPT") << sort_type;
    EXPECT_EQ(o.s.report.RangeEnd, "KEPT TOO") << sort_type;
    EXPECT_EQ(o.screen(), std::string(25, '\n')) << sort_type;
  }
}

}  // namespace
}  // namespace rentora
