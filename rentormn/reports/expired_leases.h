#pragma once
#include <string_view>

namespace rentora {
class Session;

// Miscellaneous menu 2: the listing entry of every let property whose lease
// ended on or before the report date, with the count of expired leases.
void expired_leases_search(Session& s);

// True when a lease ending on `lease` has expired by the report date
// `report`. Dates compare as calendar dates, the two-digit years read in the
// window around `today_year`; a lease without a date (blank, "00-00-00" or a
// text whose value is 0) never expires.
bool lease_expired(std::string_view lease, std::string_view report, int today_year);

}  // namespace rentora
