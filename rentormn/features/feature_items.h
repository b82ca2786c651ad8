#pragma once
// The 44 feature items of a features sheet as one table: the section each
// belongs to, its name, its field of the FeaturesRecord, how it is entered
// and what the entry stores. The section screens, the stored record and the
// printed sheet are all driven by this table.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/layouts.h"

namespace rentora {

inline constexpr int kFeatureItemCount = 44;
// The item comment typed after an item's own entry, at most 25 characters.
inline constexpr std::size_t kItemCommentWidth = 25;

enum class FeatureSection { General, Interior, Exterior, Appliances };

// A section of the sheet: its items (first to last) and its screen.
struct FeatureSectionInfo {
  FeatureSection section;
  int first_item;
  int last_item;
  int rows_before_bar;  // empty rows above the address bar
  // A number that is no item number asks the selection prompt again on the
  // next row instead of showing the section screen again.
  bool asks_again_on_bad_number;
  constexpr int count() const { return last_item - first_item + 1; }
};

// The typed part of an entry, before any key choice.
enum class FeatureEntry {
  None,      // a key choice alone
  Line,      // a line entry: the whole line as typed
  Question,  // a question entry in its question form ("? " follows)
  AreaGrid,  // the area, then the grid location
};

struct FeatureItem {
  int item;  // 1-44
  std::string_view name;
  FeatureEntry entry = FeatureEntry::None;
  std::string_view lead{};           // printed before the question ("STORIES (1-9): ")
  std::string_view prompt{};         // of the line or question entry
  std::string_view second_prompt{};  // the grid location after the area
  bool guide = false;                // asterisks as wide as the field where typing starts
  bool upper = false;                // the answer is upper-cased
  int at_most = 0;                   // longest answer; 0: any length, cut when stored
  // The key choice: its option lines (the second printed at column 7) and the
  // text each listed key adds to the value, keys 1 to choice_count.
  std::array<std::string_view, 2> option_lines{};
  std::array<std::string_view, 9> choices{};
  int choice_count = 0;
  bool comment = false;  // the item comment follows the entry

  constexpr Field field() const { return features::Item(item); }
  constexpr std::size_t width() const { return field().width; }
};

// Items 1-44 in item order.
std::span<const FeatureItem, kFeatureItemCount> feature_items();
const FeatureItem& feature_item(int item);

// The four sections in menu order (General Description first).
std::span<const FeatureSectionInfo, 4> feature_sections();

// An item's label: the number left-justified in four columns, the name, a
// colon and a blank ("1   DIRECTIONS:" alone has no blank). The section
// screens number the items within their section, the printed sheet from 1 to 44.
std::string item_label(int number, const FeatureItem& item);

}  // namespace rentora
