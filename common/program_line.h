#pragma once
// The command line of RENTORMN and CATSETUP, read before the terminal is
// taken over: the data folder (the current directory when not given),
// --help and --version.
#include <optional>
#include <string>
#include <vector>

namespace rentora {

struct ProgramLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::string folder = ".";  // the data folder
  std::string problem;       // why the line is refused
};

// Reads the arguments after the program's name: at most one DIR, --help
// (or -h), --version; after "--" every argument is a folder.
ProgramLine read_program_line(const std::vector<std::string>& args);

// Why the data files cannot be kept in `folder` (it is missing, is no
// folder, or cannot be read or written), or nothing when they can.
std::optional<std::string> unusable_folder(const std::string& folder);

// What a program does with its command line before anything else: prints
// `help` or the version line on standard output (exit status 0), or a
// refused line or an unusable folder in one line on standard error (exit
// status 2). Nothing when the program is to run on `folder`.
std::optional<int> answer_program_line(const std::string& program, const char* help, int argc,
                                       char** argv, std::string& folder);

}  // namespace rentora
