#pragma once
namespace rentora {
class Session;

// Miscellaneous menu 4: every ledger block restarted with one "STARTING
// BALANCE" line carrying the property's CurrentBalance forward, dated with
// the new year's starting date, and one printed line per property.
void year_end_closing(Session& s);

// The copy of the data files taken before the closing's first write.
void year_end_backup(Session& s);

}  // namespace rentora
