#pragma once
// The room of a former tenant's ledger in RNLDGROF.DAT. Moving a tenant out
// appends the tenant's lines and 15 blank records for later additions, so
// that each inactive record's room runs from its first ledger record (kept
// in its CurrentBalance field) to the record before the next inactive
// record's first one, or to the end of the file for the last record.
#include "rentormn/state/ledger_book.h"

namespace rentora {

class Session;

// The room of inactive record `record`, whose TenantRecord is in the buffer
// of RNNAMEOF.DAT (the buffer is left as it is). The room is not sound, and
// no line is read or written, when its pointers disagree with the file or
// with its neighbours: a first record that is not a whole number from 1 to
// the end of RNLDGROF.DAT, that does not lie after the first records of the
// records before it and before those of the records after it, or that falls
// on the lines of the record before it; a LastLedgerRecord past the room.
// A LastLedgerRecord below the first record reads as an empty ledger.
LedgerRoom inactive_ledger_room(Session& s, long record);

// The inactive ledgers: RNNAMEOF.DAT, RNLDGROF.DAT and RNMESGOF.DAT, the
// room of record s.ledger.P.
const LedgerBook& inactive_ledgers();

}  // namespace rentora
