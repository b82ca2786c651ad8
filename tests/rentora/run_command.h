#pragma once
// The rentora command run in the test process, on the fixed test date: its
// exit status and what it wrote to standard output and standard error.
#include <sstream>
#include <string>
#include <vector>

#include "common/clock.h"
#include "support/fixed_clock.h"
#include "rentora/cli.h"

namespace rentora::testing {

struct Ran {
  int status;
  std::string out;
  std::string err;
};

inline Ran rentora(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  FixedClock clock{Date{2026, 12, 23}};
  const int status = tool::run_rentora(args, out, err, clock);
  return Ran{status, out.str(), err.str()};
}

}  // namespace rentora::testing
