#include "rentormn/state/session.h"

namespace rentora {

Session::Session(Platform& p)
    : platform(p),
      con(p.display, p.keyboard, p.pauses),
      traps(*this),
      files(p.files, traps),
      printer(p.printer, traps) {}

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
