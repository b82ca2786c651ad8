#pragma once
// Small pieces shared by the tenant listing, the sorted runs and the account
// summary report.
#include <string>

#include "common/record_files.h"

namespace rentora {

class Session;

// Clears the screen and shows "PRESS `Q' TO INTERRUPT PRINTING" on row 1 for
// as long as the report prints.
void show_printing_notice(Session& s);

// Opens a channel the report reads unless it is open already. A report that
// the error trap starts again finds its files closed (or still open) and
// must not fail on either.
void open_report_file(Session& s, Channel c);

}  // namespace rentora
