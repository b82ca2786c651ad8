// The README's commands build every program its examples call: `make run`
// (through its `programs` step) and `make build`, read from what make would
// run (`make -n`), so that nothing is built here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace rentora {
namespace {

// What `make -n TARGET` prints in the source folder.
std::string dry_run(const std::string& target) {
  return testing::command_output("make -s -n -C '" RENTORA_SOURCE_DIR "' " + target + " 2>&1");
}

// Whether the build steps in `commands` leave `program` in the build folder:
// a build of every target, or one that names it.
bool builds(const std::string& commands, const std::string& program) {
  std::istringstream lines(commands);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("cmake --build") == std::string::npos) continue;
    const std::size_t targets = line.find("--target");
    if (targets == std::string::npos) return true;
    std::istringstream names(line.substr(targets + 8));
    for (std::string name; names >> name;) {
      if (name == program) return true;
    }
  }
  return false;
}

TEST(MakeTargets, RunAndBuildBuildEveryProgram) {
  for (const std::string target : {"run", "build"}) {
    const std::string commands = dry_run(target);
    for (const std::string program : {"rentormn", "catsetup", "rentora", "make_sample_office"}) {
      EXPECT_TRUE(builds(commands, program))
          << "make " << target << " does not build " << program << ":\n"
          << commands;
    }
  }
}

}  // namespace
}  // namespace rentora
