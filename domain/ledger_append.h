#pragma once
// Where a new ledger line of a property goes, and the one place that appends
// it. A property P owns ledger records 100P-99 to 100P; its lines run from
// the first of them to LastLedgerRecord (0 = none).
#include <optional>
#include <string>

#include "common/record_files.h"

namespace rentora {

inline constexpr long kLedgerBlockSize = 100;

inline long first_ledger_record(int property) {
  return kLedgerBlockSize * property - 99;
}
inline long last_ledger_record(int property) {
  return kLedgerBlockSize * property;
}

// Where the lines of one ledger live, and how far that ledger may grow.
struct LedgerRoom {
  long first = 0;      // record of line 1
  long end = 0;        // the last record the ledger may ever use
  long last = 0;       // record of the last line; first - 1 when there is none
  bool sound = false;  // false: a damaged pointer, no line is read or written

  int lines() const { return sound && last >= first ? static_cast<int>(last - first + 1) : 0; }
  // No record is left for a new line.
  bool full() const { return !sound || last >= end; }
  long record_of_line(int n) const { return first + n - 1; }
};

// The record for a new line of `property`, or nothing when the block is full.
// A LastLedgerRecord that does not point into the property's own block (a
// damaged record) also gives nothing: no line is ever written outside the block.
std::optional<long> next_ledger_record(int property, float last_ledger_record);

// The number of lines up to LastLedgerRecord, 0 when it is 0 or does not
// point into the block.
int ledger_line_count(int property, float last_ledger_record);

// The room of the active ledger of `property` whose TenantRecord holds
// `last_ledger_record`: its block, and no sound lines when the pointer does
// not point into it.
LedgerRoom active_ledger_room(int property, float last_ledger_record);

// The balance of the active ledger of `property` whose TenantRecord holds
// `last_ledger_record`: the plain single-precision sum of the amounts of its
// lines from line 1 on, as the ledger screen adds them up and stores it.
// The lines are read through the ledger channel's buffer; a ledger with no
// sound lines has the balance 0.
float ledger_balance(RecordFiles& files, int property, float last_ledger_record);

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
bool append_ledger_line(RecordFiles& files, int property, const NewLedgerLine& line,
                        BalanceUpdate balance);

}  // namespace rentora
