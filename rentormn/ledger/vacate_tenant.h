#pragma once
// Moving a tenant out: the new name "VACANT" of the tenant information edit.
#include <string>

namespace rentora {
class Session;

// Asks for confirmation, copies the TenantRecord in the name buffer, its
// ledger lines and messages to the inactive files, and leaves `property` as a
// "VACANT" record with a cleared ledger. Returns for the redisplay of the
// ledger with the name, ledger and message files open.
void vacate_tenant(Session& s, int property);

// The inactive OwnerName: the first 22 characters of the owner name and the
// last three characters of the old property number written with a leading
// space (" 7", " 12", "123"), padded to 25 characters.
std::string inactive_owner_name(const std::string& owner_name, int property);

}  // namespace rentora
