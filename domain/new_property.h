#pragma once
// A new property set up on its TenantRecord: how each answer for a field is
// checked and put in its stored form, and the state the record starts in.
// The setup dialogue and the import of tenants from a spreadsheet both go
// through these rules.
#include <cstddef>
#include <string>

#include "common/record.h"

namespace rentora {

// How an answer is checked and turned into its stored form.
enum class EntryRule {
  Text,    // taken as typed
  Dashes,  // phones and SS#: every "/" becomes "-"
  Lease,   // "MM-DD-YY", or empty for "0"
  Rent,    // a number: no "," allowed, the value of its leading number
  DueDay,  // one digit gets a leading "0"
};

// Checks an answer of at most `longest` characters against `rule` and puts
// it in its stored form; false refuses it. A rent's value goes to `rent`.
bool accept_answer(EntryRule rule, std::size_t longest, std::string& typed, float& rent);

// Makes the TenantRecord in `t`, as read from record `property`, that of the
// new property `property`, as the setup stores it: its PropertyNumber set,
// and its ledger as the record left it. No ledger line is written: a record
// never written has LastLedgerRecord 0, so the first posting goes to the
// first record of the block; an erased record keeps its restarted ledger. A
// damaged LastLedgerRecord that does not point into the property's own block
// would have later postings refused or lines of another property read; the
// new property starts with no lines instead. The other fields and the unused
// tail are left to the caller.
void start_new_property(Record& t, int property);

}  // namespace rentora
