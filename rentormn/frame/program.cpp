#include "rentormn/frame/program.h"

#include <csignal>
#include <cstdio>
#include <iostream>

#include "common/clock.h"
#include "common/display.h"
#include "common/file_system.h"
#include "common/monotonic_clock.h"
#include "common/paced_display.h"
#include "common/printer.h"
#include "common/terminal.h"
#include "domain/restore_plan.h"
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
  // A restore of the files that was cut off is finished before anything
  // reads them.
  if (!tool::finish_cut_off_restore_at_start(files, "RENTORMN", std::cerr)) return 2;
  Terminal terminal;
  SteadyClock steady;
  PacedDisplay display(terminal, steady);
  SystemClock clock;
  SleepPauses pauses;
  DestinationPrinter printer(DestinationPrinter::from_environment(),
                             DestinationPrinter::timeout_from_environment());
  printer.use_folder(files.directory());
  if (DestinationPrinter::each_document_from_environment()) printer.file_each_document();
  Platform platform{display, terminal, pauses, clock, files, printer};
  Session session(platform);
  try {
    run_rentormn(session);
    session.con.show();  // the last screen, whole, as the program ends
  } catch (const EndedAtTerminal&) {
  }
  return 0;
}

}  // namespace rentora
