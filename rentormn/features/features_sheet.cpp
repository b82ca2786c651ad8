/*
 * Moves a features sheet between its record and the working copy that the screens edit, and builds
 * the address line shown with it. Loading and storing both walk feature_items() and take the field
 * from the item, so a value goes back to the place it was read from.
 */
#include "rentormn/features/features_sheet.h"

#include "common/layouts.h"
#include "common/text.h"

namespace rentora {

namespace {
constexpr std::array<Field, 2> kCommentFields = {features::CommentLine1, features::CommentLine2};
}  // namespace

bool holds_features_of(const Record& features_record, int p) {
  // On a mismatch the callers start from an empty sheet or skip the property.
  return features_record.integer(features::FeaturesPropertyNumber) == p;
}

FeaturesSheet features_sheet_from(const Record& features_record) {
  FeaturesSheet sheet;
  for (const FeatureItem& it : feature_items())
    sheet.item(it.item) = features_record.text(it.field());
  for (std::size_t c = 0; c < 2; ++c) sheet.comments[c] = features_record.text(kCommentFields[c]);
  return sheet;
}

void store_features_sheet(const FeaturesSheet& sheet, int p, Record& features_record) {
  // Without this number holds_features_of would not accept the stored sheet at the next visit.
  features_record.set_integer(features::FeaturesPropertyNumber, p);
  for (const FeatureItem& it : feature_items())
    features_record.set_text(it.field(), sheet.item(it.item));
  for (std::size_t c = 0; c < 2; ++c)
    features_record.set_text(kCommentFields[c], sheet.comments[c]);
}

std::string current_address(const Record& tenant_record) {
  return "CURRENT ADDRESS: " + text::trim_right(tenant_record.text(tenant::TenantAddress)) + ", " +
         text::trim_right(tenant_record.text(tenant::TenantCityStZip));
}

void show_address_bar(Console& con, std::string_view address) {
  con.bar();
  con.print(text::fit(address, Screen::kCols));
  con.normal();
  con.newline();
}

}  // namespace rentora
