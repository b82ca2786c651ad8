#pragma once
// The record layouts of the eight data files, field by field.
#include <array>

#include "common/record.h"

namespace rentora {

// TenantRecord (RNNAMEFL.DAT and its inactive copy RNNAMEOF.DAT), 320 bytes.
namespace tenant {
inline constexpr std::size_t kLength = 320;
inline constexpr Field TenantName{0, 25};
inline constexpr Field TenantAddress{25, 25};
inline constexpr Field TenantCityStZip{50, 25};
inline constexpr Field PropertyNumber{75, 3};
inline constexpr Field HomePhone{78, 12};
inline constexpr Field WorkPhone{90, 12};
inline constexpr Field LeaseExpiration{102, 8};
inline constexpr Field CurrentBalance{110, 7};
inline constexpr Field MonthlyRent{117, 7};
inline constexpr Field RentDueDay{124, 2};
inline constexpr Field Deposit{126, 4};
inline constexpr Field TenantSSN{130, 11};
inline constexpr Field OwnerName{141, 25};
inline constexpr Field OwnerAddress{166, 25};
inline constexpr Field OwnerCityStZip{191, 25};
inline constexpr Field OwnerSSN{216, 11};
inline constexpr Field MgmtFee{227, 5};
inline constexpr Field RentComm{232, 5};
inline constexpr Field OwnerPhone{237, 12};
inline constexpr Field LastLedgerRecord{249, 5};
inline constexpr Field Comment{254, 50};
}  // namespace tenant

// LedgerRecord (RNLDGRFL.DAT and RNLDGROF.DAT), 50 bytes.
namespace ledger {
inline constexpr std::size_t kLength = 50;
inline constexpr Field Amount{0, 8};
inline constexpr Field Description{8, 20};
inline constexpr Field TransactionDate{28, 8};
inline constexpr Field LedgerPropertyNumber{36, 3};
inline constexpr Field Remark{39, 11};
}  // namespace ledger

// MessageRecord (RNMESGFL.DAT and RNMESGOF.DAT), 123 bytes.
namespace message {
inline constexpr std::size_t kLength = 123;
inline constexpr Field MessagePropertyNumber{0, 3};
inline constexpr Field Message1{3, 60};
inline constexpr Field Message2{63, 60};
}  // namespace message

// CompanyRecord (CATSETUP.DAT, record 1), 451 bytes.
namespace company {
inline constexpr std::size_t kLength = 451;
inline constexpr Field CompanyName{0, 30};
inline constexpr Field CompanyAddress{30, 22};
inline constexpr Field CompanyCityStZip{52, 22};
inline constexpr Field CompanyPhone{74, 14};
// LedgerCodeDescription k for k = 1..18 (1-9 income, 10-18 expense).
constexpr Field LedgerCodeDescription(int k) {
  return Field{88 + 20 * static_cast<std::size_t>(k - 1), 20};
}
inline constexpr Field PropertyCapacity{448, 3};
}  // namespace company

// FeaturesRecord (RNPROPFL.DAT), 1400 bytes: the property number, 44 feature
// items and two comment lines.
namespace features {
inline constexpr std::size_t kLength = 1400;
inline constexpr Field FeaturesPropertyNumber{0, 3};
inline constexpr std::array<std::size_t, 44> kItemWidths = {
    65, 36, 27, 32, 5,  6,  27, 20, 20, 20, 25, 34, 4,  7,  3,  3,  20, 27, 31, 27, 27, 27,
    27, 27, 27, 33, 27, 27, 27, 33, 27, 33, 27, 27, 27, 33, 33, 39, 35, 27, 27, 27, 34, 27};
// Feature item k for k = 1..44.
constexpr Field Item(int k) {
  std::size_t offset = 3;
  for (int i = 1; i < k; ++i) offset += kItemWidths[static_cast<std::size_t>(i - 1)];
  return Field{offset, kItemWidths[static_cast<std::size_t>(k - 1)]};
}
inline constexpr Field CommentLine1{1147, 65};
inline constexpr Field CommentLine2{1212, 65};
}  // namespace features

}  // namespace rentora
