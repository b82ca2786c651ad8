#include "rentormn/setup/miscellaneous_menu.h"

#include "rentormn/state/session.h"

namespace rentora {

// Not available yet: the menu key only sounds the bell.
void miscellaneous_menu(Session& s) {
  s.con.bell();
}

}  // namespace rentora
