#pragma once
namespace rentora {
class Session;
// The ledger command "P": prints the statement of the property on screen.
void ledger_print_command(Session& s);
}  // namespace rentora
