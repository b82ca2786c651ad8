/*
 * Walks through the features screens of one property with scripted keys and checks the rows,
 * colours and stored bytes that result. Most tests build the property with at_ledger, may place a
 * sheet in RNPROPFL.DAT, queue the keys and then call visit. Changes stay in memory until key 7 at
 * the main menu stores the sheet, so a test of the file needs the 7, while a test of a screen lets
 * the keys run out there. The section screens number their items from 1, but the record numbers
 * them 1 to 44: General 1-18, Interior 19-29, Exterior 30-35, Appliances 36-44.
 */
#include "rentormn/features/property_features.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "rentormn/features/features_fixtures.h"
#include "rentormn/ledger/ledger_screen.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::let_property;
using testing::open_ledger;
using testing::sheet_bytes;
using testing::stored_item;
using testing::stored_sheet;
using testing::StoredSheet;
using testing::TestOffice;
using testing::write_sheet;
using text::fit;

// Property n has its sheet in record n. With 3, the first sheet stored also has to make records 1
// and 2, which AFirstVisitWritesABlankSheetOfTheProperty checks.
constexpr int kP = 3;
const std::string kAddress = "CURRENT ADDRESS: 101 ELM STREET, SPRINGFIELD IL 62701";
// Typing starts right after the >, so an answered prompt reads as kPrompt followed by the answer,
// with no blank between them.
const std::string kPrompt = "Select Number, (A)ll,(C)lear, or (E)xit >";

// The let property's ledger on screen, as the features command finds it.
void at_ledger(TestOffice& o) {
  // The tenant goes into the file before the ledger is opened on it. property_features is handed
  // no property number and works on the one that open_ledger chose.
  o.build.tenant(kP, let_property());
  open_ledger(o, kP);
}

// True when the user left the features screens, false when the keys ran out while a prompt was
// still waiting. In the second case the display still shows that prompt, which is what the screen
// tests read.
bool visit(TestOffice& o) {
  return o.run([&] { property_features(o.s); });
}

// Gives each case of a suite its readable name. GoogleTest takes only letters, digits and
// underscores here, and a name may not occur twice in one suite.
std::string name_of(const auto& info) {
  return std::string(info.param.name);
}

// ---- Features main menu ---------------------------------------------------------

TEST(FeaturesMainMenu, ShowsTheSevenChoicesAndWaitsForOne) {
  TestOffice o;
  at_ledger(o);
  // None of these five keys, Enter among them, is a choice from 1 to 7.
  o.keys.type("08x\r9");
  EXPECT_FALSE(visit(o));
  EXPECT_EQ(o.row(7), std::string(24, ' ') + "  Features Main Menu");
  // 24 + 22 + 34 make the 80 columns. The coloured part is 22 wide for a title of 20 characters
  // with its leading blanks, so two coloured blanks follow it; the row text does not show them.
  EXPECT_EQ(o.colours(7), std::string(24, 'n') + std::string(22, 'b') + std::string(34, 'n'));
  const char* lines[] = {"1  General Description", "2  Interior Features", "3  Exterior Features",
                         "4  Appliances",          "5  User Comments",     "6  Print Features",
                         "7  Exit Features"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(o.row(9 + i), std::string(24, ' ') + lines[i]);
  EXPECT_EQ(o.row(17), std::string(24, ' ') + "  Select a number 1-7");
  EXPECT_EQ(o.colours(17).substr(24, 23), std::string(23, 'b'));
  for (int r : {1, 6, 8, 16, 18}) EXPECT_EQ(o.row(r), "") << "row " << r;
  // Other keys do nothing: no bell, no other screen.
  EXPECT_EQ(o.display.bells(), 0);
  EXPECT_FALSE(o.display.saw(kAddress));
  EXPECT_TRUE(o.s.files.is_open(Channel::Features));
}

// ---- Section screens ------------------------------------------------------------

struct SectionCase {
  const char* name;
  char key;
  // The list ends just above the prompt, so the bar's row depends on the number of items: bar row
  // + items + 1 is the prompt row. General gives 1 + 18 + 1 = 20; Interior 1 + 11 + 1, Exterior 6
  // + 6 + 1 and Appliances 3 + 9 + 1 all give 13.
  int bar_row;
  std::string first_label, last_label;
};

class FeaturesSectionScreen : public ::testing::TestWithParam<SectionCase> {};

TEST_P(FeaturesSectionScreen, ShowsTheAddressBarAndTheNumberedItems) {
  const SectionCase& c = GetParam();
  TestOffice o;
  at_ledger(o);
  o.keys.type(std::string(1, c.key));
  EXPECT_FALSE(visit(o));
  for (int r = 1; r < c.bar_row; ++r) EXPECT_EQ(o.row(r), "") << "row " << r;
  EXPECT_EQ(o.row(c.bar_row), kAddress);
  EXPECT_EQ(o.colours(c.bar_row), std::string(80, 'b'));
  EXPECT_EQ(o.row(c.bar_row + 1), c.first_label);
  EXPECT_EQ(o.colours(c.bar_row + 1), std::string(80, 'n'));
  const int prompt_row = c.key == '1' ? 20 : 13;
  EXPECT_EQ(o.row(prompt_row - 1), c.last_label);
  EXPECT_EQ(o.row(prompt_row), kPrompt);
  EXPECT_EQ(o.colours(prompt_row).substr(0, kPrompt.size()), std::string(kPrompt.size(), 'b'));
}

INSTANTIATE_TEST_SUITE_P(
    Sections, FeaturesSectionScreen,
    ::testing::Values(
        SectionCase{"General", '1', 1, "1   DIRECTIONS:", "18  OTHER GENERAL FEATURES:"},
        SectionCase{"Interior", '2', 1, "1   BATHROOMS:", "11  OTHER INTERIOR FEATURES:"},
        SectionCase{"Exterior", '3', 6, "1   STORAGE:", "6   OTHER EXTERIOR:"},
        SectionCase{"Appliances", '4', 3, "1   AIR CONDITIONING:", "9   OTHER APPLIANCES:"}),
    [](const auto& p) { return name_of(p); });

TEST(FeaturesSectionScreen, ShowsTheStoredValuesWithTheirLabels) {
  TestOffice o;
  at_ledger(o);
  // The first field has to be kP, or the visit would treat the sheet as another property's and
  // show empty items. In this section item k is on row k + 1.
  write_sheet(o, kP, StoredSheet{kP, {{4, "SINGLE-CARPORT"}, {6, "SE/S34"}, {18, "Y"}}});
  o.keys.type("1");
  EXPECT_FALSE(visit(o));
  EXPECT_EQ(o.row(2), "1   DIRECTIONS:");
  EXPECT_EQ(o.row(5), "4   GARAGE: SINGLE-CARPORT");
  EXPECT_EQ(o.row(7), "6   AREA/GRID: SE/S34");
  EXPECT_EQ(o.row(19), "18  OTHER GENERAL FEATURES: Y");
}

// ---- Selection answers ----------------------------------------------------------

enum class After { Menu, ScreenAgain, PromptAgain };

// What follows the answer: Menu is the features main menu, ScreenAgain the section drawn anew with
// an unanswered prompt, and PromptAgain a second prompt on the row below the refused answer, which
// stays in view.
struct SelectionCase {
  std::string name;
  char section;
  std::string answer;
  After after;
};

class FeaturesSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(FeaturesSelection, AnswersThatAreNoItem) {
  const SelectionCase& c = GetParam();
  TestOffice o;
  at_ledger(o);
  o.keys.type(std::string(1, c.section)).line(c.answer);
  EXPECT_FALSE(visit(o));
  const int prompt_row = c.section == '1' ? 20 : 13;
  switch (c.after) {
    case After::Menu:
      EXPECT_EQ(o.row(7), std::string(24, ' ') + "  Features Main Menu");
      break;
    case After::ScreenAgain:
      EXPECT_EQ(o.row(prompt_row), kPrompt);
      // An empty row below tells a redrawn screen from a repeated prompt.
      EXPECT_EQ(o.row(prompt_row + 1), "");
      break;
    case After::PromptAgain:
      EXPECT_EQ(o.row(prompt_row), kPrompt + c.answer);
      EXPECT_EQ(o.row(prompt_row + 1), kPrompt);
      break;
  }
  // No item may have been opened by the answer; an opened item would get to its comment question.
  EXPECT_FALSE(o.display.saw("COMMENT:"));
}

// Eight answers for each of the four sections and four numbers just past a section's end, 36 cases
// in all. The section's name goes in front because the case names must differ.
std::vector<SelectionCase> selection_cases() {
  std::vector<SelectionCase> cases;
  const std::pair<char, const char*> sections[] = {
      {'1', "General"}, {'2', "Interior"}, {'3', "Exterior"}, {'4', "Appliances"}};
  for (const auto& [key, name] : sections) {
    // General repeats the prompt below a two-character answer that is no item, while the other
    // three sections draw their screen again.
    const After bad_number = key == '1' ? After::PromptAgain : After::ScreenAgain;
    const std::string n = name;
    // Three characters are too many for a selection, and here General draws its screen again like
    // the others.
    cases.push_back({n + "LongAnswer", key, "123", After::ScreenAgain});
    cases.push_back({n + "Exit", key, "E", After::Menu});
    cases.push_back({n + "ExitLowerCase", key, "e", After::Menu});
    cases.push_back({n + "Enter", key, "", After::Menu});
    cases.push_back({n + "Zero", key, "0", bad_number});
    cases.push_back({n + "Negative", key, "-1", bad_number});
    cases.push_back({n + "TooLarge", key, "99", bad_number});
    cases.push_back({n + "Letter", key, "X", bad_number});
  }
  // One past the last item of each section.
  cases.push_back({"InteriorTwelve", '2', "12", After::ScreenAgain});
  cases.push_back({"ExteriorSeven", '3', "7", After::ScreenAgain});
  cases.push_back({"AppliancesTen", '4', "10", After::ScreenAgain});
  cases.push_back({"GeneralNineteen", '1', "19", After::PromptAgain});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Answers, FeaturesSelection, ::testing::ValuesIn(selection_cases()),
                         [](const auto& p) { return p.param.name; });

// ---- Item entries -----------------------------------------------------------------

struct EntryCase {
  const char* name;
  char section;
  std::string number;  // the answer at the selection prompt
  // The item's number in the record, not on the screen: number 8 of Appliances is item 36 + 8 - 1
  // = 43.
  int item;
  std::string keys;  // key choices as single keys, typed answers ended by "\r"
  std::string value;
  std::string before = "";  // the item as stored before the visit
};

class FeaturesEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FeaturesEntry, StoresTheEnteredValue) {
  const EntryCase& c = GetParam();
  TestOffice o;
  at_ledger(o);
  write_sheet(o, kP, StoredSheet{kP, {{c.item, c.before}}});
  // After the item's own keys, the empty line leaves the section for the main menu and 7 stores
  // the sheet. A case with one key too few or too many would shift these two.
  o.keys.type(std::string(1, c.section)).line(c.number).type(c.keys).line("").type("7");
  EXPECT_TRUE(visit(o));
  // fit pads or cuts the expected value to the field, so leftovers of a longer old value would
  // show. The 27 characters of the PETS answer fill the field, and the comment ASK after them is
  // cut away.
  EXPECT_EQ(stored_item(o, kP, c.item), fit(c.value, features::Item(c.item).width));
}

// One character more than the 25 that an item comment may have.
const std::string k26 = "COMMENT OF TWENTY-SIX CHRS";

// Keys are used up one at a time, and a refused key or answer leaves the same question waiting.
// GARAGE with "05x\r2\r": 0, 5, x and Enter are not choices, 2 gives DOUBLE, and the last Enter is
// an empty comment, which adds no hyphen. BATHROOMS with "2\r2MASTER\r": the answer 2, then choice
// 2 for 1/2, then the comment, stored as "2 1/2-MASTER"; choice 4 adds no fraction. The rent
// "1,250.00" has eight characters and is refused, while "1250.00" has the seven allowed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FeaturesEntry,
    ::testing::Values(
        // Key choices: a listed digit, then the item comment.
        EntryCase{"TypeTakesTheKeyAndTheComment", '1', "2", 2, "7END UNIT\r", "TOWNHOUSE-END UNIT"},
        EntryCase{"KeyChoiceIgnoresUnlistedKeys", '1', "4", 4, "05x\r2\r", "DOUBLE"},
        EntryCase{"ChoiceReplacesTheOldValue", '1', "12", 12, "1\r", "LMD", "PROPERTY-UNDER MAT"},
        EntryCase{"UtilityRoomWithComment", '2', "8", 26, "3BEHIND GARAGE\r",
                  "OUTSIDE-BEHIND GARAGE"},
        EntryCase{"WasherStoresTheWholeWord", '4', "3", 38, "2\r", "NO CONNECTION"},
        EntryCase{"HeatingFifthChoice", '4', "2", 37, "65\r", "NO HEAT"},
        // Area and grid location.
        EntryCase{"AreaAndGridUpperCased", '1', "6", 6, "se\rs34\r", "SE/S34"},
        EntryCase{"GridTooLongIsAskedAgain", '1', "6", 6, "SE\rS345\rS3\r", "SE/S3"},
        EntryCase{"EmptyGridLeavesTheArea", '1', "6", 6, "se\r\r", "SE"},
        EntryCase{"AreaLongerThanTwoIsAskedAgain", '1', "6", 6, "sew\rnw\r\r", "NW"},
        // Full bathrooms and the partial choice.
        EntryCase{"BathroomsWithPartialAndComment", '2', "1", 19, "2\r2MASTER\r", "2 1/2-MASTER"},
        EntryCase{"BathroomsWithoutPartial", '2', "1", 19, "2\r4\r", "2"},
        EntryCase{"BathroomsLongerThanOneIsAskedAgain", '2', "1", 19, "10\r1\r3\r", "1 3/4"},
        // Questions with a length limit ask the item again.
        EntryCase{"StoriesLongerThanOneIsAskedAgain", '1', "3", 3, "12\r2\r\r", "2"},
        EntryCase{"YesNoIsUpperCased", '4', "5", 40, "y\r\r", "Y"},
        EntryCase{"YesNoLongerThanOneIsAskedAgain", '3', "2", 31, "yes\rn\rCOVERED\r", "N-COVERED"},
        EntryCase{"EmptyAnswerReplacesTheOldValue", '3', "2", 31, "\r\r", "", "Y-COVERED"},
        EntryCase{"BedroomsAsTyped", '2', "2", 20, "b\r\r", "b"},
        EntryCase{"SquareFeetRefusesACommaAndSixDigits", '1', "5", 5, "1,500\r123456\r1500\r",
                  "1500"},
        EntryCase{"CommentLongerThan25IsAskedAgain", '1', "18", 18, "y\r" + k26 + "\rGAZEBO\r",
                  "Y-GAZEBO"},
        EntryCase{"PetsTakesAnyLengthCutWhenStored", '1', "7", 7,
                  "cats and small dogs welcome\rASK\r", "CATS AND SMALL DOGS WELCOME"},
        // Line entries.
        EntryCase{"DirectionsAsTypedWithCommas", '1', "1", 1, "North on Main, left on Elm\r",
                  "North on Main, left on Elm"},
        EntryCase{"DepositUpperCasedAtMostFour", '1', "13", 13, "12345\r45a\r", "45A"},
        EntryCase{"RentUpperCasedAtMostSeven", '1', "14", 14, "1,250.00\r1250.00\r", "1250.00"},
        EntryCase{"LotNumberAtMostThreeAsTyped", '1', "15", 15, "1234\r12b\r", "12b"},
        EntryCase{"AdditionCutWhenStored", '1', "17", 17, "OAK HILLS THIRD ADDITION WEST\r",
                  "OAK HILLS THIRD ADDITIO"},
        // A selection typed with a sign or a leading blank is still its number.
        EntryCase{"SelectionWithASign", '4', "+8", 43, "2\r", "GAS"}),
    [](const auto& p) { return name_of(p); });

// A comma makes a question's answer invalid as a whole, and the question comes again below the
// message. Line entries differ: the directions keep their commas.
TEST(FeaturesEntry, ACommaInAQuestionIsRefusedAndAskedAgain) {
  TestOffice o;
  at_ledger(o);
  o.keys.type("1").line("5").line("1,500");
  EXPECT_FALSE(visit(o));
  EXPECT_EQ(o.row(22), "SQUARE FEET: ? 1,500");
  EXPECT_EQ(o.row(23), "Redo from start");
  EXPECT_EQ(o.row(24), "SQUARE FEET: ?");
}

// The guide is a row of its own, from the column where typing starts, and
// the entry follows on the next row, so that the answer is typed under it.
struct GuideCase {
  const char* name;
  std::string keys;  // up to the entry that shows the guide
  int row;           // the entry's row
  std::string guide;
  std::string entry;
};

class FeaturesGuide : public ::testing::TestWithParam<GuideCase> {};

// The keys stop at the entry, so the final screen still has the guide. A case with an empty guide
// checks that the row above the entry is blank.
TEST_P(FeaturesGuide, ShowsTheWidthWhereTypingStarts) {
  const GuideCase& c = GetParam();
  TestOffice o;
  at_ledger(o);
  o.keys.type(c.keys);
  EXPECT_FALSE(visit(o));
  EXPECT_EQ(o.row(c.row - 1), c.guide);
  EXPECT_EQ(o.row(c.row), c.entry);
}

// Columns count from 1: guide(11, 25) is 10 blanks and 25 stars, in columns 11 to 35. "COMMENT:
// NEW" has its N in column 11, under the first star.
std::string guide(int column, int width) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') +
         std::string(static_cast<std::size_t>(width), '*');
}

// The first key chooses the menu entry and the rest answers it: "18\r" is General, item 8.
// TypedUnderTheGuide gives square feet the answer 1, goes on to item 4 from the section's prompt,
// picks choice 2 and leaves NEW typed without Enter, so the comment is still being entered.
INSTANTIATE_TEST_SUITE_P(
    Entries, FeaturesGuide,
    ::testing::Values(
        GuideCase{"Directions", "11\r", 23, guide(13, 65), "DIRECTIONS"},
        GuideCase{"ElementarySchool", "18\r", 23, guide(20, 20), "ELEMENTARY SCHOOL:"},
        GuideCase{"HighSchool", "110\r", 23, guide(14, 20), "HIGH SCHOOL:"},
        GuideCase{"BlockNumber", "116\r", 23, guide(22, 3), "BLOCK NUMBER/LETTER:"},
        GuideCase{"GarageComment", "14\r2", 24, guide(11, 25), "COMMENT:"},
        GuideCase{"DepositHasNone", "113\r", 22, "", "SECURITY DEPOSIT: $"},
        GuideCase{"TypedUnderTheGuide", "15\r1\r4\r2NEW", 24, guide(11, 25), "COMMENT:  NEW"},
        GuideCase{"UserComment", "5C\r", 12, guide(3, 65), ">"}),
    [](const auto& p) { return name_of(p); });

TEST(FeaturesEntry, TypeAsksInTheBottomRowsAndLeavesRows1To24AsTheWindow) {
  TestOffice o;
  at_ledger(o);
  // Key 1 opens General and "2\r" selects TYPE. The x is no choice and is ignored; 3 is TRIPLEX.
  o.keys.type("12\r").type("x3").line("CORNER LOT");
  EXPECT_FALSE(visit(o));
  const auto asked = o.display.frames_with(23, "TYPE: (1) HOUSE");
  ASSERT_FALSE(asked.empty());
  const Screen& f = *asked.front();
  // The list and its answered prompt stay in view while the item is asked below them.
  EXPECT_EQ(text::trim_right(f.row_utf8(20)), kPrompt + "2");
  EXPECT_EQ(text::trim_right(f.row_utf8(22)), "");
  EXPECT_EQ(text::trim_right(f.row_utf8(23)),
            "TYPE: (1) HOUSE (2)DUPLEX (3)TRIPLEX (4)FOURPLEX (5)APARTMENT");
  EXPECT_EQ(text::trim_right(f.row_utf8(24)), "      (6)CONDO (7)TOWNHOUSE (8)EFFICIENCY (9)OTHER");
  EXPECT_TRUE(o.display.saw_row(24, guide(11, 25)));
  EXPECT_TRUE(o.display.saw_row(25, "COMMENT:  CORNER LOT"));
  // The section screen again, in rows 1-24, with the new value.
  EXPECT_EQ(o.row(3), "2   TYPE: TRIPLEX-CORNER LOT");
  EXPECT_EQ(o.row(20), kPrompt);
  EXPECT_EQ(o.row(25), "");
  // The entry went down to row 25, outside the window. Unless the window is set back to rows 1-24,
  // later scrolling would take row 25 along.
  EXPECT_EQ(o.s.con.screen().window_top(), 1);
  EXPECT_EQ(o.s.con.screen().window_bottom(), 24);
}

// With (A)ll the items are asked one after another and the list is not drawn again until the last
// is answered. The keys must match the questions exactly, an empty line for each unwanted comment
// included; one missing answer would shift those after it.
TEST(FeaturesEntry, AllItemsAreAskedInTheTwoBottomRowsBelowTheList) {
  TestOffice o;
  at_ledger(o);
  write_sheet(o, kP, StoredSheet{kP, {{5, "900"}}});
  o.keys.type("1").line("a");
  o.keys.line("N ON MAIN");                                               // 1
  o.keys.type("2").line("");                                              // 2
  o.keys.line("2").line("");                                              // 3
  o.keys.type("1").line("");                                              // 4
  o.keys.line("1500");                                                    // 5
  o.keys.line("ne").line("n12");                                          // 6
  o.keys.line("no").line("");                                             // 7
  o.keys.line("LINCOLN").line("WEST").line("CENTRAL").line("PARK");       // 8-11
  o.keys.type("2").line("BOX");                                           // 12
  o.keys.line("500").line("650").line("12").line("C").line("OAK HILLS");  // 13-17
  o.keys.line("n").line("");                                              // 18
  EXPECT_FALSE(visit(o));

  // While item 5 is asked, the list with its old values stays above.
  const auto asked = o.display.frames_with(25, "SQUARE FEET: ? ");
  ASSERT_FALSE(asked.empty());
  const Screen& f = *asked.front();
  EXPECT_EQ(text::trim_right(f.row_utf8(1)), kAddress);
  EXPECT_EQ(text::trim_right(f.row_utf8(6)), "5   SQUARE FEET: 900");
  EXPECT_EQ(text::trim_right(f.row_utf8(24)), "");
  // TYPE widens the entry rows for its two option lines.
  const auto type = o.display.frames_with(23, "TYPE: (1) HOUSE");
  ASSERT_FALSE(type.empty());
  EXPECT_EQ(text::trim_right(type.front()->row_utf8(19)), "18  OTHER GENERAL FEATURES:");
  // The entry of the directions before it is cleared away, guide included.
  EXPECT_EQ(text::trim_right(type.front()->row_utf8(22)), "");
  EXPECT_EQ(text::trim_right(type.front()->row_utf8(24)),
            "      (6)CONDO (7)TOWNHOUSE (8)EFFICIENCY (9)OTHER");

  // The section screen again, with every new value.
  const std::vector<std::string> rows = {"1   DIRECTIONS:N ON MAIN",
                                         "2   TYPE: DUPLEX",
                                         "3   STORIES: 2",
                                         "4   GARAGE: SINGLE",
                                         "5   SQUARE FEET: 1500",
                                         "6   AREA/GRID: NE/N12",
                                         "7   PETS: NO",
                                         "8   ELEMENTARY SCHOOL: LINCOLN",
                                         "9   JR HIGH SCHOOL: WEST",
                                         "10  SR HIGH SCHOOL: CENTRAL",
                                         "11  LOCATED NEAR: PARK",
                                         "12  KEY: MASTER-BOX",
                                         "13  DEPOSIT NEEDED: 500",
                                         "14  RENT AMOUNT: 650",
                                         "15  LOT NUMBER: 12",
                                         "16  BLOCK NUMBER: C",
                                         "17  ADDITION: OAK HILLS",
                                         "18  OTHER GENERAL FEATURES: N"};
  // Item 1 is on row 2, right below the address bar. NE/N12, NO and N also show that these answers
  // were turned to upper case.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(o.row(2 + static_cast<int>(i)), rows[i]);
  EXPECT_EQ(o.row(20), kPrompt);
  for (int r : {21, 24, 25}) EXPECT_EQ(o.row(r), "") << "row " << r;
  EXPECT_EQ(o.s.con.screen().window_bottom(), 24);
}

// Choice keys take effect without Enter, so "2" then "GAS" gives WALL-GAS for item 37. The E at
// the end returns from the section's prompt to the main menu, where 7 stores the sheet.
TEST(FeaturesEntry, AllItemsOfTheAppliancesFillTheirFields) {
  TestOffice o;
  at_ledger(o);
  o.keys.type("4").line("A");
  o.keys.type("1").line("").type("2").line("GAS").type("1").line("").type("4").line("");
  o.keys.line("y").line("").line("n").line("").line("Y").line("NEW");
  o.keys.type("2").line("").line("n").line("");
  o.keys.line("E").type("7");
  EXPECT_TRUE(visit(o));
  const char* values[] = {"CENTRAL", "WALL-GAS", "ELECTRIC CONN", "NO CONN", "Y",
                          "N",       "Y-NEW",    "GAS",           "N"};
  // values starts at item 36, so item k is values[k - 36]: values[7], GAS, is item 43.
  for (int k = 36; k <= 44; ++k) {
    EXPECT_EQ(stored_item(o, kP, k), fit(values[k - 36], features::Item(k).width)) << "item " << k;
  }
}

// ---- Clear ---------------------------------------------------------------------------

struct ClearCase {
  const char* name;
  char section;
  // Numbers in the record, both ends included.
  int first, last;
  std::string first_label;
  bool comments;
};

class FeaturesClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(FeaturesClear, EmptiesTheSectionsItemsAtOnce) {
  const ClearCase& c = GetParam();
  TestOffice o;
  at_ledger(o);
  StoredSheet full{kP, {}, {"FIRST COMMENT", "SECOND COMMENT"}};
  // Different text in each of the 44 items, so that an item cleared by mistake, or left standing,
  // shows up in the comparison.
  for (int k = 1; k <= 44; ++k) full.items[k] = "V" + std::to_string(k);
  write_sheet(o, kP, full);
  o.keys.type(std::string(1, c.section)).line("c").line("").type("7");
  EXPECT_TRUE(visit(o));
  // The section screen is shown again at once, its items empty.
  EXPECT_TRUE(o.display.saw_row(c.section == '3' ? 7 : c.section == '4' ? 4 : 2, c.first_label));
  // No question of any kind: the clearing is not confirmed and no item is asked.
  EXPECT_FALSE(o.display.saw("?"));
  StoredSheet expected = full;
  for (int k = c.first; k <= c.last; ++k) expected.items[k] = "";
  if (c.comments) expected.comments = {"", ""};
  // Comparing the whole record also proves that the items of the other sections and the tail byte
  // came through unchanged.
  EXPECT_EQ(stored_sheet(o, kP), sheet_bytes(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sections, FeaturesClear,
    ::testing::Values(ClearCase{"General", '1', 1, 18, "1   DIRECTIONS:", false},
                      ClearCase{"Interior", '2', 19, 29, "1   BATHROOMS:", false},
                      ClearCase{"Exterior", '3', 30, 35, "1   STORAGE:", false},
                      // The Appliances screen also empties both comments.
                      ClearCase{"AppliancesAndComments", '4', 36, 44,
                                "1   AIR CONDITIONING:", true}),
    [](const auto& p) { return name_of(p); });

// ---- User comments ----------------------------------------------------------------

TEST(FeaturesUserComments, AnEmptyCommentShowsTheNoticeAndChangeTakesTheTypedLine) {
  TestOffice o;
  at_ledger(o);
  o.keys.type("5").line("c").line("BIG YARD, FENCED");
  EXPECT_FALSE(o.run([&] {
    // Queued before property_features starts, so it follows the other keys and keeps comment 2.
    o.keys.line("k");
    property_features(o.s);
  }));
  EXPECT_TRUE(o.display.saw_row(11, "(COMMENT 1 IS EMPTY)"));
  const auto asked = o.display.frames_with(13, "COMMENT 1 > (C)hange,(E)rase,or (K)eep ? ");
  ASSERT_FALSE(asked.empty());
  // The notice is 20 characters long and the colour covers just that, unlike the bar of 65 for a
  // stored comment.
  EXPECT_EQ(asked.front()->row_colours(11), std::string(20, 'b') + std::string(60, 'n'));
  EXPECT_EQ(text::trim_right(asked.front()->row_utf8(12)), "");
  EXPECT_TRUE(o.display.saw_row(11, guide(3, 65)));
  EXPECT_TRUE(o.display.saw_row(12, "> BIG YARD, FENCED"));
  EXPECT_TRUE(o.display.saw_row(11, "(COMMENT 2 IS EMPTY)"));
  // Back at the menu after comment 2.
  EXPECT_EQ(o.row(7), std::string(24, ' ') + "  Features Main Menu");
}

// A comment read from the file is 65 blanks, which is not the same in memory as an empty one: the
// blanks show as a coloured bar, the empty comment as the notice. Storing pads both to the same
// bytes, so the difference lasts only for the visit.
TEST(FeaturesUserComments, AStoredBlankCommentIsABlankBarUntilErased) {
  TestOffice o;
  at_ledger(o);
  write_sheet(o, kP, StoredSheet{kP, {}, {"", "CALL OWNER FIRST"}});
  // Erase comment 1, keep comment 2; then look again and keep both.
  o.keys.type("5").line("E").line("").type("5").line("K").line("x").type("7");
  EXPECT_TRUE(visit(o));
  const auto first = o.display.frames_with(13, "COMMENT 1 > ");
  // One frame from each look is needed: front() is before the erasing and back() after it.
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(text::trim_right(first.front()->row_utf8(11)), "");
  EXPECT_EQ(first.front()->row_colours(11), std::string(65, 'b') + std::string(15, 'n'));
  EXPECT_EQ(text::trim_right(first.back()->row_utf8(11)), "(COMMENT 1 IS EMPTY)");
  EXPECT_TRUE(o.display.saw_row(11, "CALL OWNER FIRST"));
  EXPECT_EQ(stored_sheet(o, kP), sheet_bytes(StoredSheet{kP, {}, {"", "CALL OWNER FIRST"}}));
}

TEST(FeaturesUserComments, AnAnswerLongerThan65IsAskedAgain) {
  TestOffice o;
  at_ledger(o);
  o.keys.type("5").line(std::string(66, 'C'));
  EXPECT_FALSE(visit(o));
  // The question takes 41 of the 80 columns, so 39 of the 66 characters fit beside it and the
  // other 27 wrap to row 14. The question then comes again on row 15.
  EXPECT_EQ(o.row(13), "COMMENT 1 > (C)hange,(E)rase,or (K)eep ? " + std::string(39, 'C'));
  EXPECT_EQ(o.row(14), std::string(27, 'C'));
  EXPECT_EQ(o.row(15), "COMMENT 1 > (C)hange,(E)rase,or (K)eep ?");
}

// ---- The stored record ------------------------------------------------------------

TEST(FeaturesRecord, AFirstVisitWritesABlankSheetOfTheProperty) {
  TestOffice o;
  at_ledger(o);
  o.keys.type("7");
  EXPECT_TRUE(visit(o));
  const auto file = o.bytes("RNPROPFL.DAT");
  // The sheet of property 3 is the third record of 1400 bytes, so the two before it come into
  // being as zeros.
  ASSERT_EQ(file.size(), 3u * 1400u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 2800), std::string(2800, '\0'));
  EXPECT_EQ(stored_sheet(o, kP),
            testing::stored_integer(kP) + std::string(1274, ' ') + std::string(123, '\0'));
  EXPECT_FALSE(o.s.files.is_open(Channel::Features));
  // The ledger screen goes on using the tenant file, so the visit closes only the features file it
  // opened.
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
}

TEST(FeaturesRecord, AnotherPropertysSheetIsNotShownAndIsReplacedKeepingTheTail) {
  TestOffice o;
  at_ledger(o);
  // Number 5 in record 3 makes this another property's sheet. The tail byte differs from zero so
  // that keeping it can be told from writing a fresh tail.
  StoredSheet other{5, {{1, "OTHER DIRECTIONS"}, {4, "DOUBLE"}}, {"OTHER", ""}, '\xAA'};
  write_sheet(o, kP, other);
  o.keys.type("1").line("4").type("1").line("").line("").type("7");
  EXPECT_TRUE(visit(o));
  EXPECT_FALSE(o.display.saw("OTHER DIRECTIONS"));
  // The items and comments of property 5 are gone, not merged with the new sheet; the tail alone
  // is carried over.
  EXPECT_EQ(stored_sheet(o, kP), sheet_bytes(StoredSheet{kP, {{4, "SINGLE"}}, {}, '\xAA'}));
}

TEST(FeaturesRecord, TheOwnSheetIsWrittenBackWithOnlyTheChangedItem) {
  TestOffice o;
  at_ledger(o);
  StoredSheet own{
      kP, {{1, "N ON MAIN"}, {4, "DOUBLE"}, {44, "Y"}}, {"QUIET STREET", "NEW ROOF"}, 'Z'};
  write_sheet(o, kP, own);
  // Number 9 of Appliances is item 44, the last one, next to the comments in the record. A value
  // written too long would spill into them.
  o.keys.type("4").line("9").line("n").line("").line("").type("7");
  EXPECT_TRUE(visit(o));
  own.items[44] = "N";
  EXPECT_EQ(stored_sheet(o, kP), sheet_bytes(own));
}

TEST(FeaturesRecord, NothingIsWrittenBeforeTheUserLeaves) {
  TestOffice o;
  at_ledger(o);
  write_sheet(o, kP, StoredSheet{kP, {{4, "DOUBLE"}}});
  const auto before = o.bytes("RNPROPFL.DAT");
  // Changes an item and a comment, and ends back at the main menu without the 7 that stores them.
  o.keys.type("1").line("4").type("1").line("").line("").type("5").line("C").line("X").line("");
  EXPECT_FALSE(visit(o));
  EXPECT_EQ(o.bytes("RNPROPFL.DAT"), before);
}

TEST(FeaturesRecord, TheLedgerScreensFeaturesCommandStoresTheSheetAndShowsTheLedgerAgain) {
  TestOffice o;
  o.build.property(kP, let_property(), testing::short_ledger());
  o.keys.type("F1").line("4").type("2").line("CARPORT").line("").type("7");
  // False is right here: leaving the features screens returns to the ledger, which waits for its
  // next command.
  EXPECT_FALSE(testing::show_ledger_of(o, kP));
  EXPECT_EQ(stored_item(o, kP, 4), fit("DOUBLE-CARPORT", 32));
  EXPECT_EQ(o.row(1).substr(0, 20), "|------------- TENAN");
  // The features screens use rows 1-24 as their window; the ledger has to set its own, which
  // starts at row 11, again.
  EXPECT_EQ(o.s.con.screen().window_top(), 11);
}

// ---- Failures -----------------------------------------------------------------------

TEST(FeaturesRestart, APrinterRetryStartsTheVisitAgainFromTheStoredSheet) {
  TestOffice o;
  at_ledger(o);
  write_sheet(o, kP, StoredSheet{kP, {{4, "SINGLE"}}});
  // Set before the visit, so the first printing fails. Enter at the printer question then starts
  // the visit over instead of sending the sheet again, and the change made before it is lost.
  o.printer.fail_at_send(1, error::kOutOfPaper);
  // Change the garage, print (the printer fails), retry.
  o.keys.type("1").line("4").type("2").line("").line("").type("6").line("");
  // The visit starts again: the stored value is back.
  o.keys.type("1").line("").type("7");
  EXPECT_TRUE(visit(o));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY....PRESS `Q' TO QUIT OR `ENTER' TO CONTINUE"));
  EXPECT_TRUE(o.display.saw_row(5, "4   GARAGE: DOUBLE"));
  // SINGLE has to be seen twice, before the change and after the restart; DOUBLE was on the screen
  // in between.
  EXPECT_EQ(o.display.frames_with(5, "4   GARAGE: SINGLE").size() >= 2, true);
  EXPECT_EQ(stored_item(o, kP, 4), fit("SINGLE", 32));
  EXPECT_TRUE(o.printer.bytes().empty());
  // The ledger's files were never closed on the way.
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
  EXPECT_TRUE(o.s.files.is_open(Channel::Ledger));
}

TEST(FeaturesRestart, QuittingAtThePrinterQuestionLosesTheVisitAndGoesToTheMainMenu) {
  TestOffice o;
  at_ledger(o);
  o.printer.switch_off();
  o.keys.type("1").line("4").type("2").line("").line("").type("6").line("q");
  // Called directly and not through visit, so that the exception itself reaches the check.
  // Quitting leaves by ToMainMenu, past the point where key 7 would store the sheet, yet the
  // features file must still be closed.
  EXPECT_THROW(property_features(o.s), ToMainMenu);
  EXPECT_TRUE(o.bytes("RNPROPFL.DAT").empty());
  EXPECT_FALSE(o.s.files.is_open(Channel::Features));
}

}  // namespace
}  // namespace rentora
