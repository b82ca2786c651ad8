#include "rentormn/ledger/ledger_messages.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet.
void build_message_index(Session&) {}
void show_messages(Session&) {}
void enter_messages(Session&) {}

}  // namespace rentora
