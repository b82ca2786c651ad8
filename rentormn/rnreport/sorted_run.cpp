#include "rentormn/rnreport/sorted_run.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet.
void sorted_run(Session&) {}

}  // namespace rentora
