/*
 * Turns the command line into either a folder to run on or an exit status. The arguments are first
 * sorted into an action without touching the disk; the folder is checked only when that action is
 * to run, so help and version answer even where the data folder is unusable. The caller's folder
 * is written only on success.
 */
#include "common/program_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/version.h"

namespace rentora {

// The first argument that settles the matter wins: "--help -x" shows the help, "-x --help" is
// refused.
ProgramLine read_program_line(const std::vector<std::string>& args) {
  ProgramLine line;
  bool folder_given = false;
  bool options_end = false;
  for (const std::string& arg : args) {
    // Only the first "--" is a marker; a second one is taken as a folder of that name.
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && (arg == "--help" || arg == "-h")) {
      line.action = ProgramLine::Action::Help;
      return line;
    } else if (!options_end && arg == "--version") {
      line.action = ProgramLine::Action::Version;
      // A lone "-" is no option and falls through to be a folder name.
      return line;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      line.action = ProgramLine::Action::Refuse;
      line.problem = "unknown option " + arg;
      return line;
    } else if (folder_given) {
      line.action = ProgramLine::Action::Refuse;
      line.problem = "one data folder only: " + line.folder + " and " + arg + " were given";
      return line;
    } else if (arg.empty()) {
      line.action = ProgramLine::Action::Refuse;
      line.problem = "an empty name is no data folder";
      return line;
    } else {
      line.folder = arg;
      folder_given = true;
    }
  }
  return line;
}

std::optional<std::string> unusable_folder(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT) return folder + ": no such directory";
    return folder + ": cannot be read (" + std::strerror(errno) + ")";
  }
  // stat follows links, so a link to a directory passes.
  if (!S_ISDIR(st.st_mode)) return folder + ": not a directory";
  // The programs read the files, create those that are missing and keep
  // their journal in the folder.
  if (::access(folder.c_str(), R_OK | X_OK) != 0) {
    return folder + ": cannot be read (" + std::strerror(errno) + ")";
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    return folder + ": cannot be written (" + std::strerror(errno) + ")";
  }
  return std::nullopt;
}

std::optional<int> answer_program_line(const std::string& program, const char* help, int argc,
                                       char** argv, std::string& folder) {
  // Needs argc of at least 1, since the range starts after the program's name.
  const ProgramLine line = read_program_line(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case ProgramLine::Action::Help:
      std::fputs(help, stdout);
      // Flushing here lets output that could not be written, as on a full disk, give status 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case ProgramLine::Action::Version:
      std::fputs(version_line(program).c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case ProgramLine::Action::Refuse:
      std::fprintf(stderr, "%s: %s\n(%s --help shows how to call it)\n", program.c_str(),
                   line.problem.c_str(), program.c_str());
      return 2;
    case ProgramLine::Action::Run:
      break;
  }
  if (const auto problem = unusable_folder(line.folder)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), problem->c_str());
    return 2;
  }
  folder = line.folder;
  return std::nullopt;
}

}  // namespace rentora
