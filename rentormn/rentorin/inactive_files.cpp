#include "rentormn/rentorin/inactive_files.h"

#include "rentormn/state/session.h"

namespace rentora {

// Not available yet: the menu key only sounds the bell.
void inactive_files(Session& s) {
  s.con.bell();
}

}  // namespace rentora
