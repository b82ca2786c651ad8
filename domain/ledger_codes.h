#pragma once
// The ledger codes: 1-9 are income codes (the amount is stored as typed),
// 10-18 expense codes (stored negated; 10 is the rent charge), each named by
// one of the 18 descriptions of the company file.
#include <array>
#include <string>
#include <string_view>

#include "common/text.h"

namespace rentora {

inline constexpr int kRentChargeCode = 10;

// True for a whole number from 1 to 18.
bool is_ledger_code(float code);
// True for the expense codes 10-18.
bool is_expense_code(float code);

// The amount a line of `code` stores for an amount typed: negated for an
// expense code, as typed otherwise.
inline float stored_amount(float code, float typed) {
  return is_expense_code(code) ? -typed : typed;
}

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

}  // namespace rentora
