#pragma once
// The ledger codes: 1-9 are income codes (the amount is stored as typed),
// 10-18 expense codes (stored negated; 10 is the rent charge). The code table
// and the code entry serve transaction entry and both postings.
#include <array>
#include <string>
#include <string_view>

#include "common/text.h"
#include "rentormn/state/ledger_state.h"

namespace rentora {

class Session;

inline constexpr int kRentChargeCode = 10;

// True for a whole number from 1 to 18.
bool is_ledger_code(float code);
// True for the expense codes 10-18.
bool is_expense_code(float code);

// The code a stored ledger line belongs to by its description (the line
// stores the text, not the number): a positive amount among the income codes
// 1-9, any other amount among the expense codes 10-18, the first code whose
// description equals all 20 characters of the line's. 0 when none matches
// (the starting balance, a description changed since).
int ledger_code_of(float amount, std::string_view description,
                   const std::array<std::string, 19>& code_descriptions);

// The same answers for a run over many lines, with the code table unchanged
// while it runs: each side remembers the description it matched last (the
// lines of a ledger repeat a few descriptions), which answers with one
// comparison when it comes again.
class LedgerCodeMatcher {
 public:
  explicit LedgerCodeMatcher(const std::array<std::string, 19>& code_descriptions)
      : descriptions_(code_descriptions) {}
  int code_of(float amount, std::string_view description) {
    const Match& last = last_[amount > 0 ? 1 : 0];
    if (last.code != 0 && text::equal(last.description, description)) return last.code;
    return look_up(amount, description);
  }

 private:
  int look_up(float amount, std::string_view description);

  struct Match {
    std::string_view description;
    int code = 0;
  };
  const std::array<std::string, 19>& descriptions_;
  Match last_[2];  // the expense side, the income side
};

// Prints the table of the 18 descriptions in two columns from the cursor row:
// the "  INCOME  " and "  EXPENSES  " titles, an empty row, nine rows.
void show_ledger_code_table(Session& s);

// After the caller's prompt, a question entry (no "? ") read as a number
// (0 when it is not one). The chosen code becomes that number; a code 1-18
// also chooses its description, any other number leaves the description.
void ledger_code_entry(Session& s, std::string_view prompt, LedgerCodeChoice& choice);

}  // namespace rentora
