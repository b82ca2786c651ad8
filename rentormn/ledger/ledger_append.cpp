/*
 * Finds the record for a property's next ledger line and appends it there. append_ledger_line gets
 * the record from next_ledger_record before it changes a buffer, so a refused append leaves
 * buffers and files as they were.
 */
#include "rentormn/ledger/ledger_append.h"

#include <cmath>

#include "common/layouts.h"
#include "rentormn/frame/session.h"

namespace rentora {

std::optional<long> next_ledger_record(int property, float last) {
  if (property < 1) return std::nullopt;
  const long first = first_ledger_record(property);
  if (last == 0) return first;
  // A fraction is refused here, before the cast could truncate it to a plausible record.
  if (std::floor(last) != last) return std::nullopt;
  const auto l = static_cast<long>(last);
  // Property 3 owns 201 to 300: 299 gives 300, but 300 has no successor in the block.
  if (l < first || l >= last_ledger_record(property)) return std::nullopt;
  return l + 1;
}

int ledger_line_count(int property, float last) {
  if (property < 1 || last == 0 || std::floor(last) != last) return 0;
  const auto l = static_cast<long>(last);
  const long first = first_ledger_record(property);
  // The block's last record is valid here: for property 3, 300 gives 100 lines.
  if (l < first || l > last_ledger_record(property)) return 0;
  return static_cast<int>(l - first + 1);
}

bool append_ledger_line(Session& s, int property, const NewLedgerLine& line, BalanceUpdate balance) {
  Record& t = s.name();
  const auto record = next_ledger_record(property, t.number(tenant::LastLedgerRecord));
  if (!record) return false;
  Record& l = s.ledger_line();
  l.set_number(ledger::Amount, line.amount);
  l.set_text(ledger::Description, line.description);
  l.set_text(ledger::TransactionDate, line.date);
  l.set_integer(ledger::LedgerPropertyNumber, property);
  l.set_text(ledger::Remark, line.remark);
  // Until LastLedgerRecord is stored below, this record lies past the ledger's counted end.
  s.files.write(Channel::Ledger, *record);
  t.set_number(tenant::LastLedgerRecord, static_cast<float>(*record));
  if (balance == BalanceUpdate::AddAmount) {
    t.set_number(tenant::CurrentBalance, t.number(tenant::CurrentBalance) + line.amount);
  }
  s.files.write(Channel::Name, property);
  return true;
}

}  // namespace rentora
