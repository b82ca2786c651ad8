#pragma once
#include "rentormn/state/ledger_book.h"

namespace rentora {
class Session;
// The ledger command "P": prints the statement of the property on screen.
// On the inactive ledgers the date questions end in "? ", the report date is
// asked after the comment lines and the inactive statement is printed.
void ledger_print_command(Session& s, const LedgerBook& book = active_ledgers());
}  // namespace rentora
