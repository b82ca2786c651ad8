#pragma once
// The ledger commands that write ledger lines: "A" adds a line at the end or
// inserts one above a given line, "C" corrects or deletes a line (or, with
// "I", edits the tenant information). Lines stay contiguous from line 1 of
// the property's block, and line 1, the starting balance, is protected.
namespace rentora {
class Session;

// The ledger command "A": add a transaction, or insert one with "I".
void add_transaction(Session& s);

// The ledger command "C": tenant information ("I") or the correction and
// deletion of a transaction line.
void correction(Session& s);

}  // namespace rentora
