#include "rentormn/setup/new_property_setup.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet: the menu key only sounds the bell.
void new_property_setup(Session& s) { s.con.bell(); }

}  // namespace rentora
