#pragma once
// A program run as a shell runs it, in a folder and with no terminal: its
// exit status and what it wrote to standard output and standard error.
#include <string>

#include "support/harness.h"

namespace rentora::testing {

struct Shell {
  int status;
  std::string out;
  std::string err;
};

// Runs `program arguments` in `dir`, its output caught.
Shell run(const std::string& program, const std::string& arguments, const TempDir& dir);

}  // namespace rentora::testing
