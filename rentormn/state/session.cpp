#include "rentormn/state/session.h"

namespace rentora {

Session::Session(Platform& p)
    : platform(p),
      con(p.display, p.keyboard, p.pauses),
      traps(*this),
      files(p.files, traps),
      printer(p.printer, traps) {
  // The printer sends what it holds before the program waits for the user
  // and before a data file is written. A trap's own questions send nothing:
  // the failure it answers comes first.
  con.before_waiting([this] {
    if (!traps.handling()) printer.flush();
  });
  files.before_write([this] { printer.flush(); });
}

std::string Session::today() {
  return date_text(platform.clock.today());
}

void Session::reset() {
  files.close_all();
  traps.reset();
  settings = Settings{};
  messages = MessageIndex{};
  inactive_messages = MessageIndex{};
  ledger = LedgerState{};
  report = ReportState{};
  con.whole_window();
  con.normal();
}

}  // namespace rentora
