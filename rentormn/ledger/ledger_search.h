#pragma once
#include "rentormn/state/ledger_book.h"

namespace rentora {
class Session;

// Main menu 2: the ledger search menu and the ledgers it leads to.
void tenant_ledgers(Session& s);

// The searches of the menu, on row 25 alone in the cyan bar colours. Each
// returns true when the user chose a property, whose TenantRecord is then in
// the name buffer, and false when the search was abandoned for the menu.
// On the inactive ledgers they scan the records of RNNAMEOF.DAT, show "R#"
// and their prompts end without " > ".
bool tenant_name_search(Session& s, const LedgerBook& book = active_ledgers());
bool address_search(Session& s, const LedgerBook& book = active_ledgers());
// Also the ledger command "D": with the last ledger command key "D" a found
// property is taken without the confirmation.
bool property_number_search(Session& s);

}  // namespace rentora
