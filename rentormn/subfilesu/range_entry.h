#pragma once
namespace rentora {

class Session;

// Asks the starting and ending property numbers (ENTER: the first and the
// last) into StartPropertyNumber and EndPropertyNumber.
void property_range_entry(Session& s);

// Asks the starting and ending address (sort type 2) or name (3 and 4) into
// RangeStart and RangeEnd; other sort types ask nothing.
void address_or_name_range_entry(Session& s, int sort_type);

}  // namespace rentora
