#pragma once
// The ledger messages: two 60-character lines per property in RNMESGFL.DAT,
// found through the message index (record number to property number).
namespace rentora {
class Session;

// Opens RNMESGFL.DAT and reads the property number of every record into the
// message index.
void build_message_index(Session& s);

// Shows the messages of the current property below its ledger lines.
void show_messages(Session& s);

// The ledger command "M": enters, keeps or erases the property's messages.
void enter_messages(Session& s);

}  // namespace rentora
