#include "rentormn/ledger/automatic_posting.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet: the menu key only sounds the bell.
void automatic_posting(Session& s) { s.con.bell(); }

}  // namespace rentora
