#pragma once
namespace rentora {
class Session;
// Report menu key 4: the account summary report by ledger code.
void account_summary_report(Session& s);
}  // namespace rentora
