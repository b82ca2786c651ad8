#pragma once
namespace rentora {
class Session;

// The sorted run over address, tenant surname or owner surname (SortType 2-4)
// within RangeStart..RangeEnd: a listing (ReportChoice 2) or statements
// (ReportChoice 3, with the ledger file and the statement options prepared)
// in sort order, closed by "TENANTS LISTED: " (and "TOTAL BALANCE DUE: " for
// statements) and a form feed. Any other SortType returns at once.
void sorted_run(Session& s);

}  // namespace rentora
