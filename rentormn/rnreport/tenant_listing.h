#pragma once
namespace rentora {
class Session;
// Report menu key 2: the tenant listing in one of the four sort orders.
void tenant_listing(Session& s);
// The six-line listing entry of the TenantRecord in the name buffer.
void print_listing_entry(Session& s);
}  // namespace rentora
