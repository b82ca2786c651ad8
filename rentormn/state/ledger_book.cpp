/*
 * Ties the active ledgers' channels and room calculation into one shared book, and matches each
 * book to its message index in the session.
 */
#include "rentormn/state/ledger_book.h"

#include "common/layouts.h"
#include "rentormn/state/session.h"

namespace rentora {

LedgerRoom active_ledger_room(Session& s) {
  return active_ledger_room(s.ledger.P, s.name().number(tenant::LastLedgerRecord));
}

const LedgerBook& active_ledgers() {
  // Built once, on the first call, so callers may keep the returned reference.
  static const LedgerBook book{LedgerKind::Active, Channel::Name, Channel::Ledger,
                               Channel::Messages, active_ledger_room};
  return book;
}

MessageIndex& message_index(Session& s, const LedgerBook& book) {
  return book.inactive() ? s.inactive_messages : s.messages;
}

}  // namespace rentora
