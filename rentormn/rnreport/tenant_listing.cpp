#include "rentormn/rnreport/tenant_listing.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet.
void tenant_listing(Session& s) { s.con.bell(); }

}  // namespace rentora
