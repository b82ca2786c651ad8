#pragma once
// The rentora command line: check, backup, restore and export of the office
// in a data directory, beside the two programs.
#include <iosfwd>
#include <string>
#include <vector>

#include "common/clock.h"

namespace rentora::tool {

// Runs one command (`args` without the program name). Results go to `out`,
// messages to `err`. Exit status: 0 done (check: no damage), 1 damage found
// (export: damaged records left out), 2 nothing could be done (a wrong
// command line, a file in use, a file that could not be read or written).
int run_rentora(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                Clock& clock);

}  // namespace rentora::tool
