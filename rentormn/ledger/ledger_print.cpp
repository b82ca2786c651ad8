#include "rentormn/ledger/ledger_print.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet: the command only sounds the bell.
void ledger_print_command(Session& s) { s.con.bell(); }

}  // namespace rentora
