#pragma once
namespace rentora {
class Session;
// Main menu 4: posts one transaction to every active ledger.
void automatic_posting(Session& s);
}  // namespace rentora
