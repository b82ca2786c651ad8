#pragma once
// The two sets of ledgers the ledger screen and its commands work on: the
// active ledgers (RNNAMEFL.DAT, RNLDGRFL.DAT, RNMESGFL.DAT, a block of 100
// records per property) and the inactive ledgers of former tenants
// (RNNAMEOF.DAT, RNLDGROF.DAT, RNMESGOF.DAT, each tenant's lines followed by
// the room left for additions when the tenant moved out). The commands are
// the same dialogues on both; where the inactive ledgers differ the routines
// branch on the book.
#include "common/record_files.h"

namespace rentora {

class Session;
struct MessageIndex;

// Where the lines of the ledger whose TenantRecord is in the names buffer
// live, and how far that ledger may grow.
struct LedgerRoom {
  long first = 0;      // record of line 1
  long end = 0;        // the last record the ledger may ever use
  long last = 0;       // record of the last line; first - 1 when there is none
  bool sound = false;  // false: a damaged pointer, no line is read or written

  int lines() const { return sound && last >= first ? static_cast<int>(last - first + 1) : 0; }
  // No record is left for a new line.
  bool full() const { return !sound || last >= end; }
  long record_of_line(int n) const { return first + n - 1; }
};

enum class LedgerKind { Active, Inactive };

struct LedgerBook {
  LedgerKind kind;
  Channel names;
  Channel lines;
  Channel messages;
  // The room of the TenantRecord in the names buffer (record s.ledger.P).
  LedgerRoom (*room)(Session&);

  bool inactive() const { return kind == LedgerKind::Inactive; }
};

// The active ledgers: property P owns records 100P-99 to 100P.
const LedgerBook& active_ledgers();

// The message index of the book's message file.
MessageIndex& message_index(Session& s, const LedgerBook& book);

}  // namespace rentora
