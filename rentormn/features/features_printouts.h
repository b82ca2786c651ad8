#pragma once
// The printed features sheet: one page per sheet, from the sheet being
// edited or from the stored sheets of the vacant properties.
#include <string_view>

#include "rentormn/features/features_sheet.h"

namespace rentora {

class Session;

// One page: property `p`, the status line (the tenant, or the vacancy), the
// current address, the 44 items and both comments exactly as the sheet holds
// them, then a form feed.
void print_features_page(Session& s, int p, std::string_view status_line,
                         std::string_view current_address, const FeaturesSheet& sheet);

// The sheet being edited, unsaved changes included, naming its tenant
// (`tenant_name` as stored).
void print_features_sheet(Session& s, int p, std::string_view tenant_name,
                          std::string_view current_address, const FeaturesSheet& sheet);

// The vacancy report's features choice: the stored sheet of every vacant
// property, one page each, after the report date. Expects RNNAMEFL.DAT on its
// channel (opened here when it is not); opens RNPROPFL.DAT itself and closes
// it at the end. A "Q" confirmed at the printing interrupt ends it at once,
// with every file closed.
void vacant_properties_features_report(Session& s);

}  // namespace rentora
