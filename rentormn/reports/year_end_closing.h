#pragma once
namespace rentora {
class Session;

// Miscellaneous menu 4: every ledger block restarted with one "STARTING
// BALANCE" line carrying the property's CurrentBalance forward, dated with
// the new year's starting date, and one printed line per property.
void year_end_closing(Session& s);

// The backup of the data files (an archive in the data directory's BACKUP
// folder) taken before the closing's first write. A backup that fails goes
// to the error trap: a retry makes it again, a way out leaves the closing
// before anything is written.
void year_end_backup(Session& s);

}  // namespace rentora
