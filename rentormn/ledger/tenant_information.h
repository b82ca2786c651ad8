#pragma once
// Tenant information editing from the ledger screen, with the owner copy,
// vacating ("VACANT") and erasing ("EMPTY").
namespace rentora {
class Session;

// The correction "I": edits the TenantRecord in the name buffer field by
// field; returns for the redisplay of the ledger.
void edit_tenant_information(Session& s);

// Rewrites the ledger block of `property` as a cleared block (its starting
// balance line first) and points its TenantRecord, in the name buffer, at it.
void clear_ledger(Session& s, int property);

}  // namespace rentora
