#pragma once
// The starting-balance line: line 1 of a ledger block, "STARTING BALANCE",
// which the clearing of a ledger writes with nothing carried, the year-end
// closing with the balance carried forward, and an office set up from a
// spreadsheet with the balance a tenant brings along.
#include <string_view>

#include "common/record.h"

namespace rentora {

inline constexpr std::string_view kStartingBalance = "STARTING BALANCE";

// Sets every field of the ledger record in `line` to the starting-balance
// line of `amount` dated `date`, owned by `property_number`, with a blank
// remark.
void set_starting_balance_line(Record& line, float amount, std::string_view date,
                               int property_number);

// Sets the ledger record in `line` to a blank record of a block, as the
// clearing and the closing leave the records after line 1: amount 0, blank
// texts, owned by no property.
void set_blank_line(Record& line);

// True for a starting-balance line that carries nothing: the first line of
// a block the clearing restarted, which a balance may take the place of.
bool is_empty_starting_balance(const Record& line);

}  // namespace rentora
