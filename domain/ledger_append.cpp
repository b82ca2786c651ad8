/*
 * Keeps each property's ledger lines in a block of records of its own, filled from the first
 * record on, with the last one used stored as a float in the tenant record. Each function checks
 * that stored number before relying on it, so a damaged one gives no record, no lines or a zero
 * balance. Appending writes the line and then moves the pointer, within one operation.
 */
#include "domain/ledger_append.h"

#include <cmath>

#include "common/layouts.h"

namespace rentora {

namespace {

// LastLedgerRecord as a record number of the property's own block, or
// nothing when it points elsewhere (a damaged record). The range is checked
// on the stored number itself, so that no huge value is ever converted.
std::optional<long> last_record_in_block(int property, float last) {
  // The floor test turns away fractions and also NaN, which is unequal to itself; infinities fail
  // the range test below.
  if (property < 1 || std::floor(last) != last) return std::nullopt;
  const long first = first_ledger_record(property);
  if (last < static_cast<float>(first) || last > static_cast<float>(last_ledger_record(property))) {
    return std::nullopt;
  }
  return static_cast<long>(last);
}

}  // namespace

std::optional<long> next_ledger_record(int property, float last) {
  if (property < 1) return std::nullopt;
  // 0 means that the property has no line yet.
  if (last == 0) return first_ledger_record(property);
  const auto l = last_record_in_block(property, last);
  // A last record at the end of the block means it is full, and the next number would belong to
  // another block.
  if (!l || *l >= last_ledger_record(property)) return std::nullopt;
  return *l + 1;
}

int ledger_line_count(int property, float last) {
  if (last == 0) return 0;
  const auto l = last_record_in_block(property, last);
  // In a block starting at 101, a last record of 103 makes 103 - 101 + 1 = 3 lines.
  return l ? static_cast<int>(*l - first_ledger_record(property) + 1) : 0;
}

LedgerRoom active_ledger_room(int property, float last) {
  LedgerRoom room;
  room.first = first_ledger_record(property);
  room.end = last_ledger_record(property);
  // One below the first record stands for no lines, and stays so when the pointer is damaged;
  // `sound` tells the two cases apart.
  room.last = room.first - 1;
  if (property < 1) return room;
  if (last == 0) {
    room.sound = true;
    return room;
  }
  if (const auto l = last_record_in_block(property, last)) {
    room.sound = true;
    room.last = *l;
  }
  return room;
}

float ledger_balance(RecordFiles& files, int property, float last) {
  const LedgerRoom room = active_ledger_room(property, last);
  float balance = 0;
  for (int n = 1; n <= room.lines(); ++n) {
    // Each read replaces the ledger buffer, so a caller loses what it held there.
    files.read(Channel::Ledger, room.record_of_line(n));
    balance += files.buffer(Channel::Ledger).number(ledger::Amount);
  }
  return balance;
}

bool append_ledger_line(RecordFiles& files, int property, const NewLedgerLine& line,
                        BalanceUpdate balance) {
  // The caller must already have this property's record in the Name buffer, because it is changed
  // here and written back whole.
  Record& t = files.buffer(Channel::Name);
  const auto record = next_ledger_record(property, t.number(tenant::LastLedgerRecord));
  if (!record) return false;
  // Lives until the return, so it spans both writes.
  RecordFiles::Operation line_and_pointer(files);
  Record& l = files.buffer(Channel::Ledger);
  l.set_number(ledger::Amount, line.amount);
  l.set_text(ledger::Description, line.description);
  l.set_text(ledger::TransactionDate, line.date);
  l.set_integer(ledger::LedgerPropertyNumber, property);
  l.set_text(ledger::Remark, line.remark);
  files.write(Channel::Ledger, *record);
  t.set_number(tenant::LastLedgerRecord, static_cast<float>(*record));
  if (balance == BalanceUpdate::AddAmount) {
    t.set_number(tenant::CurrentBalance, t.number(tenant::CurrentBalance) + line.amount);
  }
  files.write(Channel::Name, property);
  return true;
}

}  // namespace rentora
