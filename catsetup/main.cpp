// CATSETUP, the setup program: the company heading and the ledger-code
// descriptions of CATSETUP.DAT in the data folder (the current directory
// when not given).
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "catsetup/catsetup.h"
#include "common/console.h"
#include "common/display.h"
#include "common/errors.h"
#include "common/file_system.h"
#include "common/program_line.h"
#include "common/record_files.h"
#include "common/terminal.h"
#include "domain/restore_plan.h"

namespace {

constexpr const char* kHelp =
    "usage: catsetup [DIR]\n"
    "       catsetup --help | --version\n"
    "\n"
    "CATSETUP records the company heading printed at the top of the reports, the\n"
    "nine income and nine expense ledger-code descriptions and the property\n"
    "capacity in CATSETUP.DAT, in DIR (the current directory when not given),\n"
    "where RENTORMN reads them at its start.\n"
    "\n"
    "Environment:\n"
    "  LANG, LC_ALL, LC_CTYPE   the terminal's character set (UTF-8 or single-byte)\n"
    "  TERM                     the terminal type, for its terminfo entry\n"
    "\n"
    "Exit status: 0 when the program ends, 1 without a terminal, 2 for a wrong\n"
    "command line, a folder that cannot be used, files that cannot be used now (a\n"
    "restore under way), or a CATSETUP.DAT that could not be read or written.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace rentora;
  std::string folder;
  if (const auto status = answer_program_line("catsetup", kHelp, argc, argv, folder)) {
    return *status;
  }
  // Every write checks its own result: one past the file-size limit fails
  // as a full disk instead of ending the program with the terminal raw.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!Terminal::available()) {
    std::fprintf(stderr, "CATSETUP must be started in a terminal.\n");
    return 1;
  }
  FatalErrors errors;
  PosixFileSystem fs(folder);
  // A restore of the files that was cut off is finished before anything
  // reads them.
  if (!tool::finish_cut_off_restore_at_start(fs, "CATSETUP", std::cerr)) return 2;
  RecordFiles files(fs, errors);
  int status = 0;
  RuntimeError failure;
  {
    Terminal terminal;
    SleepPauses pauses;
    Console con(terminal, terminal, pauses);
    try {
      run_catsetup(con, files);
      con.show();  // the last screen, whole, as the program ends
    } catch (const EndedAtTerminal&) {
    } catch (const FatalError& e) {
      failure = e.error;
      status = 2;
    }
  }
  if (status != 0) {
    std::fprintf(stderr, "CATSETUP: CATSETUP.DAT could not be used: error %d (%s).\n", failure.code,
                 describe_error(failure.code).c_str());
    std::fprintf(stderr, "The heading and ledger codes of a screen completed earlier are kept.\n");
  }
  return status;
}
