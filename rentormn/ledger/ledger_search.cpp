#include "rentormn/ledger/ledger_search.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet: the menu key only sounds the bell.
void tenant_ledgers(Session& s) { s.con.bell(); }

}  // namespace rentora
