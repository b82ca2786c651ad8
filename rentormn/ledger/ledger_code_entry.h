#pragma once
// The ledger-code entry of transaction entry and both postings: the table of
// the 18 descriptions on the screen, and the code typed after a prompt.
#include <string_view>

#include "rentormn/state/ledger_state.h"

namespace rentora {

class Session;

// Prints the table of the 18 descriptions in two columns from the cursor row:
// the "  INCOME  " and "  EXPENSES  " titles, an empty row, nine rows.
void show_ledger_code_table(Session& s);

// After the caller's prompt, a question entry (no "? ") read as a number
// (0 when it is not one). The chosen code becomes that number; a code 1-18
// also chooses its description, any other number leaves the description.
void ledger_code_entry(Session& s, std::string_view prompt, LedgerCodeChoice& choice);

}  // namespace rentora
