#pragma once
// The ledger screen: the tenant and owner block, the ledger lines with their
// running balance, the messages and the command line of one property.
namespace rentora {
class Session;

// Shows the ledger of the TenantRecord in the name buffer and runs its
// commands; returns when the ledger is left for the ledger search menu.
void show_ledger(Session& s);

// Draws the tenant information and the column headings (rows 1-10) and makes
// rows 11-24 the cleared ledger window, without listing any line.
void ledger_screen_top(Session& s);

}  // namespace rentora
