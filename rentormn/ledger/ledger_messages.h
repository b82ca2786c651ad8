#pragma once
// The ledger messages: two 60-character lines per property in RNMESGFL.DAT,
// found through the message index (record number to property number).
#include <string>
#include <string_view>

#include "rentormn/state/ledger_book.h"

namespace rentora {
class Session;

// The text that stands for "no message": a message whose first three
// characters are "EMP" is absent.
inline constexpr std::string_view kNoMessage = "EMP";
bool message_present(std::string_view message);

// Opens RNMESGFL.DAT and reads the property number of every record into the
// message index (RNMESGOF.DAT and its inactive record numbers into the
// inactive index).
void build_message_index(Session& s, const LedgerBook& book = active_ledgers());

// The first record of RNMESGFL.DAT that the message index gives to
// `property`, or 0 when it has none.
long message_record_of(Session& s, int property, const LedgerBook& book = active_ledgers());

// Shows the messages of the current property below its ledger lines.
void show_messages(Session& s, const LedgerBook& book = active_ledgers());

// The ledger command "M": enters, keeps or erases the property's messages.
// The message file holds at most 100 records, the inactive one at most
// PropertyCapacity (and never more than the index's 100 entries).
void enter_messages(Session& s, const LedgerBook& book = active_ledgers());

}  // namespace rentora
