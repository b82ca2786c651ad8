#pragma once
namespace rentora {
class Session;

// Report menu key 2: the tenant listing in one of the four sort orders. The
// SortTypeMenu chooses: 1 the listing by property number, 2-4 the sorted run
// by address, tenant surname or owner surname, 5 back to the main menu.
void tenant_listing(Session& s);

// The listing by property number over a range entered on the screen, with the
// report date already entered.
void listing_by_property_number(Session& s);

// The listing of the records StartPropertyNumber to EndPropertyNumber in
// number order, the range and report date entered: of the properties, or of
// the inactive records by R# under the inactive report heading.
void listing_in_number_order(Session& s, bool inactive = false);

}  // namespace rentora
