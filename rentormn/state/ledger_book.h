#pragma once
// The two sets of ledgers the ledger screen and its commands work on: the
// active ledgers (RNNAMEFL.DAT, RNLDGRFL.DAT, RNMESGFL.DAT, a block of 100
// records per property) and the inactive ledgers of former tenants
// (RNNAMEOF.DAT, RNLDGROF.DAT, RNMESGOF.DAT, each tenant's lines followed by
// the room left for additions when the tenant moved out). The commands are
// the same dialogues on both; where the inactive ledgers differ the routines
// branch on the book.
#include "common/record_files.h"
#include "domain/ledger_append.h"

namespace rentora {

class Session;
struct MessageIndex;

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

// The room of the active ledger of s.ledger.P, whose TenantRecord is in the
// name buffer.
LedgerRoom active_ledger_room(Session& s);

// The message index of the book's message file.
MessageIndex& message_index(Session& s, const LedgerBook& book);

}  // namespace rentora
