#pragma once
namespace rentora {
class Session;

// Miscellaneous menu 4: every ledger block restarted with one "STARTING
// BALANCE" line carrying the property's CurrentBalance forward, dated with
// the new year's starting date, and one printed line per property.
void year_end_closing(Session& s);

// The copy of the data files taken before the closing's first write.
void year_end_backup(Session& s);

// Completes the closing of every property whose closing was cut off after
// its ledger block was begun (a crash or a failed write): its block and
// LastLedgerRecord are written as the closing writes them. Properties not
// begun are left as they are.
void finish_interrupted_closing(Session& s);

}  // namespace rentora
