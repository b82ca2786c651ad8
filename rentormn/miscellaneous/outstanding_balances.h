#pragma once
namespace rentora {
class Session;
// Miscellaneous menu 1: for every property with a balance, the charges of
// each chosen expense code set against the receipts of its paired income
// code (code k with code k + 9), with what is still due.
void outstanding_balance_search(Session& s);
}  // namespace rentora
