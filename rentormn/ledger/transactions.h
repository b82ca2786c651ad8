#pragma once
// The ledger commands that write ledger lines: "A" adds a line at the end or
// inserts one above a given line, "C" corrects or deletes a line (or, with
// "I", edits the tenant information). Lines stay contiguous from line 1 of
// the property's block, and line 1, the starting balance, is protected.
#include "rentormn/state/ledger_book.h"

namespace rentora {
class Session;

// The ledger command "A": add a transaction, or insert one with "I". An
// inactive ledger takes new lines only within its room; a full room shows
// "CANNOT BE POSTED - LEDGER IS FULL" and writes nothing.
void add_transaction(Session& s, const LedgerBook& book = active_ledgers());

// The ledger command "C": tenant information ("I") or the correction and
// deletion of a transaction line. Line 1 of an inactive ledger is an
// ordinary line that can be deleted.
void correction(Session& s, const LedgerBook& book = active_ledgers());

}  // namespace rentora
