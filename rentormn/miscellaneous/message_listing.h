#pragma once
namespace rentora {
class Session;
// Miscellaneous menu 5: every ledger that carries a message, with the
// property's address and tenant and the messages, and the count of them.
void message_listing(Session& s);
}  // namespace rentora
