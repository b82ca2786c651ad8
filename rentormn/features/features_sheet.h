#pragma once
// The working copy of one property's features sheet, and the texts of the
// property it describes, as the features screens and the printed sheet use
// them.
#include <array>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/record.h"
#include "rentormn/features/feature_items.h"

namespace rentora {

// The 44 item values and two comments, each a text of any length. Values
// loaded from a record keep their trailing blanks; a new sheet is all empty.
struct FeaturesSheet {
  std::array<std::string, kFeatureItemCount> items;
  std::array<std::string, 2> comments;

  std::string& item(int k) { return items[static_cast<std::size_t>(k - 1)]; }
  const std::string& item(int k) const { return items[static_cast<std::size_t>(k - 1)]; }
};

// A FeaturesRecord holds the sheet of property `p` when its first field is p.
bool holds_features_of(const Record& features_record, int p);
// Every field's full stored text.
FeaturesSheet features_sheet_from(const Record& features_record);
// Stores every value into its field (padded, or cut to the field width) and
// `p` into the first field; the bytes after the last field stay as they are.
void store_features_sheet(const FeaturesSheet& sheet, int p, Record& features_record);

// "CURRENT ADDRESS: " with the property's address and city of a TenantRecord,
// both without trailing blanks, as the printed sheet shows it.
std::string current_address(const Record& tenant_record);
// The address bar: the current address padded to a whole row in the cyan bar
// colours; the next row follows directly.
void show_address_bar(Console& con, std::string_view current_address);

}  // namespace rentora
