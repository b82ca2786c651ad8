#include "rentormn/ledger/tenant_information.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet.
void edit_tenant_information(Session&) {}
void clear_ledger(Session&, int) {}

}  // namespace rentora
