#pragma once
// Tenant information editing from the ledger screen, with the owner copy,
// vacating ("VACANT") and erasing ("EMPTY").
#include <string>

#include "rentormn/state/ledger_book.h"

namespace rentora {
class Session;

// The correction "I": edits the TenantRecord in the name buffer field by
// field; returns for the redisplay of the ledger. On an inactive record
// there is no owner copy and no "NONE", and both "EMPTY" and "VACANT" erase
// the record with its ledger lines.
void edit_tenant_information(Session& s, const LedgerBook& book = active_ledgers());

// Rewrites the ledger block of `property` as a cleared block (its starting
// balance line first) and points its TenantRecord, in the name buffer, at it.
// The lines cleared are those up to the LastLedgerRecord in the buffer.
void clear_ledger(Session& s, int property);
// The same, clearing the lines up to `old_last_record`. The starting-balance
// line is always written; a last record that does not point into the block
// (a damaged record) clears the whole block and nothing outside it.
void clear_ledger(Session& s, int property, float old_last_record);

// The owner data a new owner name carries to the other properties.
struct OwnerData {
  std::string OwnerName;
  std::string OwnerAddress;
  std::string OwnerCityStZip;
  std::string OwnerSSN;
  std::string OwnerPhone;
  std::string MgmtFee;
  std::string RentComm;
};

// Stores `owner` in every set-up property other than `property` whose owner
// name, without trailing spaces, is exactly `old_owner_name`; says so when
// there is none. Uses the name buffer.
void copy_owner_data(Session& s, int property, const std::string& old_owner_name,
                     const OwnerData& owner);

}  // namespace rentora
