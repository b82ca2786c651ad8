// CATSETUP, the setup program: the company heading and the ledger-code
// descriptions of CATSETUP.DAT in the current directory.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "catsetup/catsetup.h"
#include "common/console.h"
#include "common/display.h"
#include "common/errors.h"
#include "common/file_system.h"
#include "common/record_files.h"
#include "common/terminal.h"
#include "domain/restore_plan.h"

int main() {
  using namespace rentora;
  // Every write checks its own result: one past the file-size limit fails
  // as a full disk instead of ending the program with the terminal raw.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!Terminal::available()) {
    std::fprintf(stderr, "CATSETUP must be started in a terminal.\n");
    return 1;
  }
  FatalErrors errors;
  PosixFileSystem fs(".");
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
