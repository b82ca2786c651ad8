#pragma once
// Runs a piece of a test in a forked child, for faults that end a process
// (a signal) or that must not touch the test process (a file-size limit),
// and shell commands whose output a test reads.
#include <functional>
#include <string>

namespace rentora::testing {

struct ChildResult {
  bool exited = false;  // false: the child was ended by a signal
  int signal = 0;       // that signal
  std::string output;   // what the body returned
};

// Forks, runs `body` in the child and hands back what it returned.
ChildResult in_child(const std::function<std::string()>& body);

// What a shell command writes to its standard output.
std::string command_output(const std::string& command);

}  // namespace rentora::testing
