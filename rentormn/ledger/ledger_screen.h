#pragma once
// The ledger screen: the tenant and owner block, the ledger lines with their
// running balance, the messages and the command line of one property.
#include "rentormn/state/ledger_book.h"

namespace rentora {
class Session;

// Shows the ledger of the TenantRecord in the name buffer and runs its
// commands; returns when the ledger is left for the ledger search menu.
void show_ledger(Session& s);

// Draws the tenant information and the column headings (rows 1-10) and makes
// rows 11-24 the cleared ledger window, without listing any line. The
// inactive ledgers show "R#" and their own title, and set no window: their
// lines and messages follow on the whole screen.
void ledger_screen_top(Session& s, const LedgerBook& book = active_ledgers());

// Draws the screen top and lists the ledger of the TenantRecord in the name
// buffer: the last page of lines, or every line in pages of 12 when the last
// ledger command key is "B" (the back mode). Every line counts in the running
// balance, which is stored as CurrentBalance in the TenantRecord, written to
// its record. Returns after the last line, before the messages. An inactive
// record keeps no balance (its CurrentBalance holds its first ledger record):
// the listing writes back only its LastLedgerRecord.
void list_ledger(Session& s, const LedgerBook& book = active_ledgers());

// The number of lines on one page of the ledger window.
inline constexpr int kLinesPerPage = 12;

}  // namespace rentora
