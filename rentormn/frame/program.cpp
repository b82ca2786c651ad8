#include "rentormn/frame/program.h"

#include <csignal>
#include <cstdio>

#include "common/clock.h"
#include "common/display.h"
#include "common/file_system.h"
#include "common/printer.h"
#include "common/terminal.h"
#include "rentormn/frame/startup.h"
#include "rentormn/state/session.h"

namespace rentora {

int run_program(FileSystem& files) {
  // Every write checks its own result: one past the file-size limit fails
  // as a full disk instead of ending the program with the terminal raw.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!Terminal::available()) {
    std::fprintf(stderr, "RENTORMN must be started in a terminal.\n");
    return 1;
  }
  Terminal terminal;
  SystemClock clock;
  SleepPauses pauses;
  DestinationPrinter printer(DestinationPrinter::from_environment(),
                             DestinationPrinter::timeout_from_environment());
  Platform platform{terminal, terminal, pauses, clock, files, printer};
  Session session(platform);
  run_rentormn(session);
  return 0;
}

}  // namespace rentora
