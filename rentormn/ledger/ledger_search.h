#pragma once
namespace rentora {
class Session;

// Main menu 2: the ledger search menu and the ledgers it leads to.
void tenant_ledgers(Session& s);

// The searches of the menu, on row 25 alone in the cyan bar colours. Each
// returns true when the user chose a property, whose TenantRecord is then in
// the name buffer, and false when the search was abandoned for the menu.
bool tenant_name_search(Session& s);
bool address_search(Session& s);
// Also the ledger command "D": with the last ledger command key "D" a found
// property is taken without the confirmation.
bool property_number_search(Session& s);

}  // namespace rentora
