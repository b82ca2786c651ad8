#pragma once
// The inactive files: the records, ledgers and messages of tenants who moved
// out, found again by name, address, record number or old property number,
// shown and corrected on their own ledger screen, listed and printed.
namespace rentora {
class Session;

// Main menu 7: the inactive main menu.
void inactive_files(Session& s);

// Inactive main menu 1: the inactive ledger search menu and the ledgers it
// leads to; the "NO INACTIVE TENANTS" notice when nobody has moved out.
void inactive_ledgers_menu(Session& s);

// The searches of the inactive ledger search menu, on row 25 alone. Each
// returns true when the user chose a record, whose TenantRecord is then in
// the buffer of RNNAMEOF.DAT, and false when the search was abandoned.
// The record-number search is also the ledger command "D": with the last
// ledger command key "D" a found record is taken without confirmation.
bool inactive_record_number_search(Session& s);
bool old_property_number_search(Session& s);

// Shows the inactive ledger of the TenantRecord in the buffer of
// RNNAMEOF.DAT and runs its commands; returns when it is left for the search
// menu.
void show_inactive_ledger(Session& s);

// The notice of an inactive file without records, held for the long pause.
void no_inactive_tenants(Session& s);

}  // namespace rentora
