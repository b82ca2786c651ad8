/*
 * Classifies ledger codes and finds the code of a stored line from the sign of its amount and its
 * description; the matcher runs the full search only when its remembered match does not answer.
 */
#include "domain/ledger_codes.h"

#include <cmath>
#include <string>

#include "common/text.h"

namespace rentora {

bool is_ledger_code(float code) {
  return code >= 1 && code <= 18 && std::floor(code) == code;
}

bool is_expense_code(float code) {
  return code >= 10 && code <= 18;
}

int ledger_code_of(float amount, std::string_view description,
                   const std::array<std::string, 19>& code_descriptions) {
  const bool income = amount > 0;
  for (int k = income ? 1 : 10; k <= (income ? 9 : 18); ++k) {
    if (text::equal(code_descriptions[static_cast<std::size_t>(k)], description)) return k;
  }
  return 0;
}

int LedgerCodeMatcher::look_up(float amount, std::string_view description) {
  const int k = ledger_code_of(amount, description, descriptions_);
  // The remembered text is the table's own string, not the caller's view, whose buffer may hold
  // another line by the next call.
  if (k != 0) last_[amount > 0 ? 1 : 0] = {descriptions_[static_cast<std::size_t>(k)], k};
  return k;
}

}  // namespace rentora
