#include "rentormn/state/error_trap.h"

#include "common/number_format.h"
#include "common/text.h"
#include "rentormn/state/session.h"

namespace rentora {

ErrorClass classify(int code) {
  switch (code) {
    // A printer that is not there (68) is a printer failure in both traps:
    // only a printer destination raises it, and the user can mend it.
    case error::kDeviceTimeout:
    case error::kDeviceFault:
    case error::kOutOfPaper:
    case error::kDeviceIo:
    case error::kDeviceUnavailable:
      return ErrorClass::Printer;
    case error::kDiskFull:
      return ErrorClass::DiskFull;
    case error::kFileAlreadyOpen:
      return ErrorClass::Reopen;
    case error::kPermissionDenied:
    case error::kPathFileAccess:
      return ErrorClass::FileInUse;
    default:
      return ErrorClass::Unexpected;
  }
}

void ErrorTraps::reset() {
  shared_installed_ = false;
  shared_depth_ = 0;
  restartable_depth_ = 0;
  handling_ = 0;
}

void ErrorTraps::restartable_function_ends() {
  s_.printer.flush();
}

void ErrorTraps::on_error(const RuntimeError& e) {
  struct Handling {
    int& depth;
    explicit Handling(int& d) : depth(++d) {}
    ~Handling() { --depth; }
  } handling(handling_);
  if (shared_installed_ && shared_depth_ > 0) {
    shared_trap(e);
  } else {
    main_trap(e);
  }
}

void ErrorTraps::retry() {
  if (restartable_depth_ > 0) throw RestartFunction{};
}

void ErrorTraps::report_unexpected(const RuntimeError& e) {
  Console& con = s_.con;
  s_.files.close_all();
  con.clear();
  con.print_line("AN UNEXPECTED ERROR HAS OCCURED");
  con.print_line();
  con.print_line();
  con.print_line("PLEASE WRITE DOWN THE FOLLOWING INFORMATION:");
  con.print_line();
  con.print_line();
  con.print_line("BASIC ERROR NUMBER: " + list_number(static_cast<float>(e.code)));
  con.print_line("ERROR LINE: " + list_number(static_cast<float>(e.line)));
  con.print_line();
  con.number("PRESS `ENTER' TO RETURN TO MAIN MENU", true);
  con.clear();
}

void ErrorTraps::main_trap(const RuntimeError& e) {
  Console& con = s_.con;
  // The disk-full notice goes below what the screen shows, so the cursor
  // keeps its row when the whole screen becomes the window again.
  const int row = con.screen().row();
  const bool past_row_end = con.screen().col() > Screen::kCols;
  const int col = past_row_end ? 1 : con.screen().col();
  con.normal();
  con.whole_window();
  switch (classify(e.code)) {
    case ErrorClass::Printer: {
      con.clear();
      con.print("PRINTER NOT READY....");
      const std::string answer =
          text::upper(con.question("PRESS `Q' TO QUIT OR `ENTER' TO CONTINUE WHEN READY", true));
      if (answer == "Q") {
        s_.files.close_all();
        throw ToMainMenu{};
      }
      con.pause(2000);
      retry();
      return;
    }
    case ErrorClass::DiskFull:
      con.locate(row, col);
      if (past_row_end) con.newline();
      con.print_line("DISK IS FULL");
      con.pause(2000);
      s_.files.close_all();
      throw ToMainMenu{};
    case ErrorClass::Reopen:
      s_.files.close_all();
      retry();
      return;
    case ErrorClass::FileInUse:
      // "Q" leaves the files open; the next open of a channel that is still
      // open closes them all and tries again.
      if (file_in_use_quit()) throw ToMainMenu{};
      retry();
      return;
    case ErrorClass::Unexpected:
      report_unexpected(e);
      throw ToMainMenu{};
  }
}

// The notice of a file held by another copy of the program, the same in
// both traps: true when the user quits.
bool ErrorTraps::file_in_use_quit() {
  Console& con = s_.con;
  con.clear();
  con.bell();
  con.print_line("***** FILE IS IN USE *****");
  con.print("PRESS `ENTER' TO TRY AGAIN OR `Q' TO QUIT");
  return text::upper(con.question("", true)) == "Q";
}

void ErrorTraps::shared_trap(const RuntimeError& e) {
  // This trap prints in whatever window and colours are current.
  Console& con = s_.con;
  switch (classify(e.code)) {
    case ErrorClass::Printer: {
      con.clear();
      con.print("PRINTER NOT READY....");
      const std::string answer =
          text::upper(con.question("PRESS `ENTER' WHEN PRINTER IS ON LINE OR `Q' TO QUIT", true));
      if (answer == "Q") throw RestartProgram{};
      con.clear();
      con.print_line("CHECKING PRINTER ...");
      return;
    }
    case ErrorClass::DiskFull:
      // No line end: in a one-row window it would scroll the notice away
      // before the pause; the restart clears the screen anyway.
      con.print("DISK IS FULL");
      con.pause(2000);
      throw RestartProgram{};
    case ErrorClass::Reopen:
      s_.files.close_all();
      return;
    case ErrorClass::FileInUse:
      if (file_in_use_quit()) throw RestartProgram{};
      return;
    case ErrorClass::Unexpected:
      report_unexpected(e);
      throw RestartProgram{};
  }
}

void ErrorTraps::unexpected(int code, int line) {
  s_.con.normal();
  s_.con.whole_window();
  report_unexpected(RuntimeError{code, line});
  throw ToMainMenu{};
}

}  // namespace rentora
