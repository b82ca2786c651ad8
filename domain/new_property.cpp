/*
 * Turns typed answers into their stored form, and clears the ledger pointer and balance of a new
 * property's record when the pointer is unusable.
 */
#include "domain/new_property.h"

#include "common/layouts.h"
#include "common/text.h"
#include "domain/ledger_append.h"

namespace rentora {

bool accept_answer(EntryRule rule, std::size_t longest, std::string& typed, float& rent) {
  if (typed.size() > longest) return false;
  switch (rule) {
    case EntryRule::Text:
      return true;
    case EntryRule::Dashes:
      typed = text::replace_all(typed, '/', '-');
      return true;
    case EntryRule::Lease:
      if (typed.empty()) {
        typed = "0";  // no lease date
        return true;
      }
      typed = text::replace_all(typed, '/', '-');
      // The length test comes first so that typed[5] exists: "03/05/24" has become "03-05-24" and
      // passes, "3/5/24" fails at typed[2].
      return typed.size() >= 6 && typed[2] == '-' && typed[5] == '-';
    case EntryRule::Rent:
      if (typed.find(',') != std::string::npos) return false;
      rent = text::value_of(typed);
      return true;
    case EntryRule::DueDay:
      if (typed.size() == 1) typed = "0" + typed;
      return true;
  }
  return false;
}

void start_new_property(Record& t, int property) {
  t.set_integer(tenant::PropertyNumber, property);
  const float last = t.number(tenant::LastLedgerRecord);
  // A pointer that is set but counts no lines lies outside the block: property 3 owns 201 to 300,
  // so 450 is cleared, with its balance.
  if (last != 0 && ledger_line_count(property, last) == 0) {
    t.set_number(tenant::LastLedgerRecord, 0);
    t.set_number(tenant::CurrentBalance, 0);
  }
}

}  // namespace rentora
