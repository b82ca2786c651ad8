#pragma once
#include <string_view>

namespace rentora {

class Session;

// Asks the starting and ending property numbers (ENTER: the first and the
// last) into StartPropertyNumber and EndPropertyNumber.
void property_range_entry(Session& s);

// Asks the starting and ending address (sort type 2) or name (3 and 4) into
// RangeStart and RangeEnd; other sort types ask nothing.
void address_or_name_range_entry(Session& s, int sort_type);

// Whether a range question prints its empty row once, before the first
// ask (the caller prints it), or before every ask, the refused ones too.
enum class EmptyRow { Once, EveryAsk };

// Which numbers below the start the ending number's notice answers: all of
// them, 0 and negatives included (the account summary), or only those from 1
// to the capacity, a number outside it being asked again silently first (the
// outstanding balances, as the labels' range).
enum class TooLowCheck { BeforeRange, AfterRange };

// The range question of a report's own dialogue (not the shared group): a
// number entry without "? " asked until it is a property number from 1 to
// the capacity and not below `lowest`. A number below `lowest` shows
// `too_low_notice` first when one is given (the ending number's question).
// A typed fraction stands for its nearest property number. With no capacity
// no number can be accepted; the caller checks for that before asking.
int property_number_entry(Session& s, std::string_view prompt, int lowest,
                          std::string_view too_low_notice = {}, EmptyRow empty_row = EmptyRow::Once,
                          TooLowCheck check = TooLowCheck::BeforeRange);

}  // namespace rentora
