/*
 * Fills and recognises the fixed first line of a ledger block; both setters assign the same five
 * fields, so a record reused from another line keeps none of its old values in them.
 */
#include "domain/starting_balance.h"

#include "common/layouts.h"
#include "common/text.h"

namespace rentora {

void set_starting_balance_line(Record& line, float amount, std::string_view date,
                               int property_number) {
  line.set_number(ledger::Amount, amount);
  line.set_text(ledger::Description, kStartingBalance);
  line.set_text(ledger::TransactionDate, date);
  line.set_integer(ledger::LedgerPropertyNumber, property_number);
  line.set_text(ledger::Remark, "");
}

void set_blank_line(Record& line) {
  line.set_number(ledger::Amount, 0);
  line.set_text(ledger::Description, "");
  line.set_text(ledger::TransactionDate, "");
  line.set_integer(ledger::LedgerPropertyNumber, 0);
  line.set_text(ledger::Remark, "");
}

bool is_empty_starting_balance(const Record& line) {
  // Date and owner are not looked at, and padding after the description is trimmed before
  // comparing.
  return line.number(ledger::Amount) == 0 &&
         text::trim_right(line.view(ledger::Description)) == kStartingBalance;
}

}  // namespace rentora
