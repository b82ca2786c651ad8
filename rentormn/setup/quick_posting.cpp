#include "rentormn/setup/quick_posting.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet: the menu key only sounds the bell.
void quick_posting(Session& s) { s.con.bell(); }

}  // namespace rentora
