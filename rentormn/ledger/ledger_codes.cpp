/*
 * Classifies ledger codes, finds the code behind a stored line from its amount and description,
 * and handles the code table and code entry on the screen. The descriptions come from a table
 * indexed directly by code, so a typed number must pass the whole-number range check before it
 * selects one.
 */
#include "rentormn/ledger/ledger_codes.h"

#include <cmath>
#include <string>

#include "common/text.h"
#include "rentormn/state/session.h"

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
  // The remembered view refers to the table's own string, not the caller's text, so it outlives
  // the caller's buffer; a failed search keeps the earlier match.
  if (k != 0) last_[amount > 0 ? 1 : 0] = {descriptions_[static_cast<std::size_t>(k)], k};
  return k;
}

void show_ledger_code_table(Session& s) {
  Console& con = s.con;
  const auto& d = s.settings.LedgerCodeDescription;
  con.normal();
  con.at_column(13);
  con.bar();
  con.print("  INCOME  ");
  con.normal();
  con.at_column(48);
  con.bar();
  con.print("  EXPENSES  ");
  con.normal();
  con.newline();
  con.print_line();
  for (int k = 1; k <= 9; ++k) {
    con.at_column(10);
    con.print(std::to_string(k) + " " + d[static_cast<std::size_t>(k)]);
    con.at_column(45);
    // Expense codes sit nine above the income code on the same row, so row 1 pairs 1 with 10.
    con.print(std::to_string(k + 9) + " " + d[static_cast<std::size_t>(k + 9)]);
    con.newline();
  }
}

void ledger_code_entry(Session& s, std::string_view prompt, LedgerCodeChoice& choice) {
  const float code = text::value_of(s.con.question(prompt, false));
  choice.code = code;
  // The check comes before the conversion to an index: 2.5 would otherwise be cut to 2 and pick
  // that description.
  if (is_ledger_code(code)) {
    choice.description = s.settings.LedgerCodeDescription[static_cast<std::size_t>(code)];
  }
}

}  // namespace rentora
