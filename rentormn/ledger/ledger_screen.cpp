#include "rentormn/ledger/ledger_screen.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet.
void show_ledger(Session&) {}
void ledger_screen_top(Session&) {}

}  // namespace rentora
