#pragma once
#include "common/record_files.h"

namespace rentora {
class Session;

// The sorted run over address, tenant surname or owner surname (SortType 2-4)
// within RangeStart..RangeEnd: a listing (ReportChoice 2) or statements
// (ReportChoice 3, with the ledger file and the statement options prepared)
// in sort order, closed by "TENANTS LISTED: " (and "TOTAL BALANCE DUE: " for
// statements) and a form feed. Any other SortType returns at once.
void sorted_run(Session& s);

// The records a sorted run reads and what it prints for each.
struct SortedRunFiles {
  Channel names = Channel::Name;
  // The inactive records: one slot per record of RNNAMEOF.DAT, only erased
  // records left out, the whole address and the whole owner name (with the
  // old property number) as keys, the inactive report heading.
  bool inactive = false;
  bool statements = false;
  // Prints the statement of record `record`, whose TenantRecord is in the
  // buffer of `names`.
  void (*statement)(Session& s, long record) = nullptr;
};
void sorted_run(Session& s, const SortedRunFiles& files);

}  // namespace rentora
