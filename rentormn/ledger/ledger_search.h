#pragma once
namespace rentora {
class Session;
// Main menu 2: the ledger search menu and the ledgers it leads to.
void tenant_ledgers(Session& s);
}  // namespace rentora
