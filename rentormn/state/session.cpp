#include "rentormn/state/session.h"

namespace rentora {

Session::Session(Platform& p)
    : platform(p),
      con(p.display, p.keyboard, p.pauses),
      traps(*this),
      files(p.files, traps),
      printer(p.printer, traps) {
  // The printer sends what it holds before the program waits for the user
  // and before records reach the data files. A trap's own questions send
  // nothing: the failure it answers comes first.
  con.before_waiting([this] {
    if (!traps.handling()) printer.flush();
  });
  files.before_write([this] { printer.flush(); });
  // A run never keeps a step whose printed line was lost.
  printer.on_sent([this](bool taken) {
    if (taken) {
      files.lines_printed();
    } else {
      files.lines_lost();
    }
  });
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
