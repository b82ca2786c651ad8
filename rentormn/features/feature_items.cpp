/*
 * Builds the table of feature items at compile time and hands out references to it. Small
 * constexpr makers fill in a FeatureItem for each manner of entry, kItems lists the results in
 * item order, and with_second_type_line completes the TYPE item to give kTable, which the checks
 * and accessors use. The static assertions stop the build when an item is out of order or a
 * limited answer could outgrow its field. kSections divides the same item numbers into the four
 * sections.
 */
#include "rentormn/features/feature_items.h"

#include <algorithm>
#include <initializer_list>

namespace rentora {

namespace {

using Words = std::initializer_list<std::string_view>;

// A line entry with the guide of asterisks; the value is cut to the field
// unless `at_most` refuses a longer answer.
constexpr FeatureItem guided_line(int item, std::string_view name, std::string_view prompt,
                                  int at_most = 0) {
  FeatureItem it{item, name};
  it.entry = FeatureEntry::Line;
  it.prompt = prompt;
  it.guide = true;
  it.at_most = at_most;
  return it;
}

// A line entry without a guide, upper-cased.
constexpr FeatureItem upper_line(int item, std::string_view name, std::string_view prompt,
                                 int at_most) {
  FeatureItem it{item, name};
  it.entry = FeatureEntry::Line;
  it.prompt = prompt;
  it.upper = true;
  it.at_most = at_most;
  return it;
}

// The common maker for question entries, used by yes_no and stories as well as directly. An
// at_most of 0 sets no limit on the answer, which is then cut when stored.
constexpr FeatureItem question(int item, std::string_view name, std::string_view prompt, bool upper,
                               int at_most, bool comment) {
  FeatureItem it{item, name};
  it.entry = FeatureEntry::Question;
  it.prompt = prompt;
  it.upper = upper;
  it.at_most = at_most;
  it.comment = comment;
  return it;
}

// The "(Y/N)" questions: one character, upper-cased, then the item comment.
constexpr FeatureItem yes_no(int item, std::string_view name, std::string_view prompt) {
  return question(item, name, prompt, true, 1, true);
}

// Adds a key choice (and the item comment) after whatever the item types.
constexpr FeatureItem then_choose(FeatureItem it, std::string_view line1, Words words,
                                  std::string_view line2 = {}) {
  // The typed part of the item passed in stays as it was, so an item can ask a question first and
  // then offer keys, as BATHROOMS does.
  it.option_lines = {line1, line2};
  // The word for key 1 lands in choices[0], and so on. There are nine slots; a tenth word would
  // index past the array, which the compiler rejects while it evaluates the table.
  for (std::string_view w : words) it.choices[static_cast<std::size_t>(it.choice_count++)] = w;
  it.comment = true;
  return it;
}

// The entry kind keeps its default None, so nothing is typed before the key.
constexpr FeatureItem key_choice(int item, std::string_view name, std::string_view options,
                                 Words words) {
  return then_choose(FeatureItem{item, name}, options, words);
}

// The text is the lead and the prompt stays empty, so it is printed ahead of the question and not
// as part of it.
constexpr FeatureItem stories() {
  FeatureItem it = question(3, "STORIES", "", false, 1, true);
  it.lead = "STORIES (1-9): ";
  return it;
}

// One item with two answers, each with its own prompt. It takes no item comment, and
// limited_values_fit passes over it.
constexpr FeatureItem area_grid() {
  FeatureItem it{6, "AREA/GRID"};
  it.entry = FeatureEntry::AreaGrid;
  it.prompt = "AREA (EX:SOUTHEAST=SE): ";
  it.second_prompt = "GRID LOCATION (EX:S34): ";
  it.upper = true;
  it.at_most = 2;
  return it;
}

// Each item must stand at its number less one, since feature_item looks it up by position. The
// words in braces are what a key adds to the stored value and may differ from the option text: key
// 1 of WASHER shows ELEC CONN but adds ELECTRIC CONN. The empty last word of BATHROOMS lets key 4
// add nothing.
constexpr std::array<FeatureItem, kFeatureItemCount> kItems = {
    // General Description
    guided_line(1, "DIRECTIONS", "DIRECTIONS  "),
    key_choice(2, "TYPE", "TYPE: (1) HOUSE (2)DUPLEX (3)TRIPLEX (4)FOURPLEX (5)APARTMENT",
               {"HOUSE", "DUPLEX", "TRIPLEX", "FOURPLEX", "APARTMENT", "CONDO", "TOWNHOUSE",
                "EFFICIENCY", "OTHER"}),
    stories(),
    key_choice(4, "GARAGE", "GARAGE (1)SINGLE (2)DOUBLE (3)OTHER (4)NONE",
               {"SINGLE", "DOUBLE", "OTHER", "NONE"}),
    question(5, "SQUARE FEET", "SQUARE FEET: ", false, 5, false),
    area_grid(),
    question(7, "PETS", "PETS (Y/N): ", true, 0, true),
    guided_line(8, "ELEMENTARY SCHOOL", "ELEMENTARY SCHOOL: "),
    guided_line(9, "JR HIGH SCHOOL", "JR HIGH SCHOOL: "),
    guided_line(10, "SR HIGH SCHOOL", "HIGH SCHOOL: "),
    guided_line(11, "LOCATED NEAR", "LOCATED NEAR: "),
    key_choice(12, "KEY", "KEY: (1)LMD (2)MASTER (3)PROPERTY", {"LMD", "MASTER", "PROPERTY"}),
    upper_line(13, "DEPOSIT NEEDED", "SECURITY DEPOSIT: $", 4),
    upper_line(14, "RENT AMOUNT", "RENT AMOUNT: $", 7),
    guided_line(15, "LOT NUMBER", "LOT NUMBER: ", 3),
    guided_line(16, "BLOCK NUMBER", "BLOCK NUMBER/LETTER: ", 3),
    guided_line(17, "ADDITION", "ADDITION: "),
    yes_no(18, "OTHER GENERAL FEATURES", "OTHER GENERAL FEATURES (Y/N): "),
    // Interior Features
    then_choose(question(19, "BATHROOMS", "FULL BATHROOMS (1-9):", false, 1, true),
                "PARTIAL BATHROOMS: (1)1/4 (2)1/2 (3)3/4 (4)NONE", {" 1/4", " 1/2", " 3/4", ""}),
    question(20, "BEDROOMS", "BEDROOMS (1-9):", false, 1, true),
    yes_no(21, "LIVING AREA", "LIVING AREA (Y/N): "),
    yes_no(22, "DEN", "DEN (Y/N): "),
    yes_no(23, "DINING ROOM", "DINING ROOM (Y/N): "),
    yes_no(24, "KITCHEN", "KITCHEN (Y/N): "),
    yes_no(25, "CEILING FANS", "CEILING FANS (Y/N): "),
    key_choice(26, "UTILITY ROOM", "UTILITY ROOM: (1)HOUSE (2)GARAGE (3)OUTSIDE (4)NONE",
               {"HOUSE", "GARAGE", "OUTSIDE", "NONE"}),
    yes_no(27, "CARPET", "CARPET (Y/N)"),
    yes_no(28, "WINDOW COVERINGS", "WINDOW COVERINGS (Y/N): "),
    yes_no(29, "OTHER INTERIOR FEATURES", "OTHER INTERIOR FEATURES (Y/N): "),
    // Exterior Features
    key_choice(30, "STORAGE", "STORAGE: (1)ATTIC (2)GARAGE (3)HOUSE (4)OUTSIDE (5)NONE",
               {"ATTIC", "GARAGE", "HOUSE", "OUTSIDE", "NONE"}),
    yes_no(31, "PATIO", "PATIO (Y/N): "),
    key_choice(32, "FENCING", "FENCING: (1)PRIVACY (2)CHAIN (3)OTHER (4)NONE",
               {"PRIVACY", "CHAIN", "OTHER", "NONE"}),
    yes_no(33, "TREES", "TREES (Y/N)"),
    yes_no(34, "POOL", "POOL (Y/N): "),
    yes_no(35, "OTHER EXTERIOR", "OTHER EXTERIOR FEATURES (Y/N): "),
    // Appliances
    key_choice(36, "AIR CONDITIONING", "AIR CONDITIONING: (1)CENTRAL (2)WINDOW (3)OTHER (4)NO A/C",
               {"CENTRAL", "WINDOW", "OTHER", "NO A/C"}),
    key_choice(37, "HEATING", "HEATING: (1)CENTRAL (2)WALL (3)SPACE (4)OTHER (5)NO HEAT",
               {"CENTRAL", "WALL", "SPACE", "OTHER", "NO HEAT"}),
    key_choice(38, "WASHER", "WASHER: (1)ELEC CONN (2)NO CONN", {"ELECTRIC CONN", "NO CONNECTION"}),
    key_choice(39, "DRYER", "DRYER: (1)ELEC CONN (2)GAS CONN (3)BOTH CONN (4)NO CONN",
               {"ELEC CONN", "GAS CONN", "BOTH CONN", "NO CONN"}),
    yes_no(40, "DISHWASHER", "DISHWASHER (Y/N): "),
    yes_no(41, "DISPOSAL", "DISPOSAL (Y/N): "),
    yes_no(42, "REFRIGERATOR", "REFRIGERATOR (Y/N): "),
    key_choice(43, "OVEN", "OVEN: (1)ELECTRIC (2)GAS (3)OTHER (4)NO OVEN",
               {"ELECTRIC", "GAS", "OTHER", "NO OVEN"}),
    yes_no(44, "OTHER APPLIANCES", "OTHER APPLIANCES (Y/N)"),
};

// TYPE lists its nine choices on two option lines.
constexpr std::array<FeatureItem, kFeatureItemCount> with_second_type_line(
    std::array<FeatureItem, kFeatureItemCount> items) {
  // Index 1 is item 2. Its nine words are already in the table; key_choice just has no parameter
  // for a second option line.
  items[1].option_lines[1] = "(6)CONDO (7)TOWNHOUSE (8)EFFICIENCY (9)OTHER";
  return items;
}

// Use this table and not kItems, whose TYPE item still lacks the line for keys 6 to 9.
constexpr std::array<FeatureItem, kFeatureItemCount> kTable = with_second_type_line(kItems);

// Guards the lookup in feature_item: an item inserted without renumbering those after it fails
// here at compile time.
constexpr bool numbered_in_order() {
  for (int i = 0; i < kFeatureItemCount; ++i) {
    if (kTable[static_cast<std::size_t>(i)].item != i + 1) return false;
  }
  return true;
}
static_assert(numbered_in_order());

// A value entered within its limits always fits its field: the longest
// answer, the longest choice, "-" and a comment of 25 characters.
constexpr bool limited_values_fit() {
  for (const FeatureItem& it : kTable) {
    const bool limited = it.entry == FeatureEntry::None || it.at_most > 0;
    // Entries of open length are skipped because they are cut when stored. The area and grid entry
    // is skipped because its two answers do not follow the sum below.
    if (!limited || it.entry == FeatureEntry::AreaGrid) continue;
    std::size_t longest = static_cast<std::size_t>(it.at_most);
    std::size_t choice = 0;
    for (int k = 0; k < it.choice_count; ++k) {
      // One key is pressed per entry, so only the longest word counts.
      choice = std::max(choice, it.choices[static_cast<std::size_t>(k)].size());
    }
    // The 1 is the "-" before the comment. For BATHROOMS this gives 1 typed character, 4 for "
    // 3/4", then 1 + 25, so its field must hold at least 31.
    longest += choice + (it.comment ? 1 + kItemCommentWidth : 0);
    if (longest > it.width()) return false;
  }
  return true;
}
static_assert(limited_values_fit());

// The ranges adjoin and cover 1 to 44 without a gap: 18, 11, 6 and 9 items. The assertions above
// do not look at them, so moving an item from one section to another means changing the bounds
// here as well.
constexpr std::array<FeatureSectionInfo, 4> kSections = {
    FeatureSectionInfo{FeatureSection::General, 1, 18, 0, true},
    FeatureSectionInfo{FeatureSection::Interior, 19, 29, 0, false},
    FeatureSectionInfo{FeatureSection::Exterior, 30, 35, 5, false},
    FeatureSectionInfo{FeatureSection::Appliances, 36, 44, 2, false},
};

}  // namespace

// The span refers to a constant with static lifetime, so callers may keep it.
std::span<const FeatureItem, kFeatureItemCount> feature_items() {
  return kTable;
}

// The number must be 1 to 44; it is not checked here.
const FeatureItem& feature_item(int item) {
  return kTable[static_cast<std::size_t>(item - 1)];
}

std::span<const FeatureSectionInfo, 4> feature_sections() {
  return kSections;
}

std::string item_label(int number, const FeatureItem& item) {
  std::string label = std::to_string(number);
  // Pads with blanks to four columns, so 7 and 12 both put the name in the fifth.
  label.resize(4, ' ');
  label += item.name;
  // The test is on the item's own number, not the one printed: BATHROOMS, item 19, shown as number
  // 1 of its section, still gets "1   BATHROOMS: " with the blank.
  label += item.item == 1 ? ":" : ": ";
  return label;
}

}  // namespace rentora
