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

}  // namespace rentora
