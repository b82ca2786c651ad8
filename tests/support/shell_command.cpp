/*
 * Runs a program through std::system, its two output streams sent to files that are read back and
 * then removed.
 */
#include "support/shell_command.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace rentora::testing {

Shell run(const std::string& program, const std::string& arguments, const TempDir& dir) {
  const std::string out = dir.file(".out");
  const std::string err = dir.file(".err");
  const std::string command = "cd '" + dir.path() + "' && '" + program + "' " + arguments +
                              " </dev/null >" + out + " 2>" + err;
  const int rc = std::system(command.c_str());
  // A shell that did not exit normally gives -1, which no exit code can equal.
  Shell s{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(out), read_file(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return s;
}

}  // namespace rentora::testing
