#pragma once
namespace rentora {
class Session;
// Report menu key 2: the tenant listing in one of the four sort orders.
void tenant_listing(Session& s);
}  // namespace rentora
