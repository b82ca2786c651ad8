#pragma once
// Where a new ledger line of a property goes, and the one place that appends
// it. A property P owns ledger records 100P-99 to 100P; its lines run from
// the first of them to LastLedgerRecord (0 = none).
#include <optional>
#include <string>

#include "rentormn/ledger/ledger_book.h"

namespace rentora {

class Session;

inline constexpr long kLedgerBlockSize = 100;

inline long first_ledger_record(int property) {
  return kLedgerBlockSize * property - 99;
}
inline long last_ledger_record(int property) {
  return kLedgerBlockSize * property;
}

// The record for a new line of `property`, or nothing when the block is full.
// A LastLedgerRecord that does not point into the property's own block (a
// damaged record) also gives nothing: no line is ever written outside the block.
std::optional<long> next_ledger_record(int property, float last_ledger_record);

// The number of lines up to LastLedgerRecord, 0 when it is 0 or does not
// point into the block.
int ledger_line_count(int property, float last_ledger_record);

// The room of the active ledger of s.ledger.P, whose TenantRecord is in the
// name buffer: its block, and no sound lines when LastLedgerRecord does not
// point into it.
LedgerRoom active_ledger_room(Session& s);

struct NewLedgerLine {
  float amount = 0;  // signed as stored
  std::string description;
  std::string date;
  std::string remark;
};

enum class BalanceUpdate { Keep, AddAmount };

// Appends a line to the ledger of `property`, whose TenantRecord is in the
// name buffer: the LedgerRecord is written first, then LastLedgerRecord (and,
// with AddAmount, CurrentBalance + amount) in the TenantRecord, which is
// written to record `property`; both as one operation. Returns false, writing
// nothing, when the ledger is full.
bool append_ledger_line(Session& s, int property, const NewLedgerLine& line, BalanceUpdate balance);

}  // namespace rentora
