#pragma once
namespace rentora {
class Session;
// Miscellaneous menu 3: all properties of one owner, found from part of the
// owner's name, listed on the screen or also on the printer with the count
// and the rent and deposit totals.
void owner_search(Session& s);
}  // namespace rentora
