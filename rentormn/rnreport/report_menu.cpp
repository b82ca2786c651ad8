#include "rentormn/rnreport/report_menu.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet: the menu key only sounds the bell.
void report_printing_menu(Session& s) { s.con.bell(); }

}  // namespace rentora
