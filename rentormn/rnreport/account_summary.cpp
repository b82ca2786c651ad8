#include "rentormn/rnreport/account_summary.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet.
void account_summary_report(Session& s) { s.con.bell(); }

}  // namespace rentora
