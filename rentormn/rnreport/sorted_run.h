#pragma once
namespace rentora {
class Session;
// The sorted run over address, tenant surname or owner surname (SortType 2-4):
// a listing (ReportChoice 2) or statements (ReportChoice 3) in sort order.
void sorted_run(Session& s);
}  // namespace rentora
