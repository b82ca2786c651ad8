#pragma once
// The system's error codes and the seam through which every failure reaches
// the active error trap at the point where it happened.
#include <source_location>
#include <string>

namespace rentora {

namespace error {
// Printer class.
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDeviceUnavailable = 68;
// Disk full class.
inline constexpr int kDiskFull = 61;
// Reopen class.
inline constexpr int kFileAlreadyOpen = 55;
// File-in-use class.
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccess = 75;
// Failures the traps treat as unexpected, in the same numbering.
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDiskMedia = 72;
}  // namespace error

// A failure as the traps see it: the code ("BASIC ERROR NUMBER") and the
// location number of the failed statement ("ERROR LINE").
struct RuntimeError {
  int code = 0;
  int line = 0;
};

using Where = std::source_location;

// The active error trap. `on_error` is called where the failure happened;
// returning from it means "repeat the failed operation"; every other outcome
// (to the menu, restarting a function or the program) leaves by an exception.
class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;
  virtual void on_error(const RuntimeError& e) = 0;

  // Raises `code` at `where`: calls the trap and returns when it asks for a retry.
  void raise(int code, const Where& where) {
    on_error(RuntimeError{code, static_cast<int>(where.line())});
  }
};

// A failure that ends the run (the setup program installs no trap of its own).
struct FatalError {
  RuntimeError error;
};

class FatalErrors : public ErrorHandler {
 public:
  void on_error(const RuntimeError& e) override { throw FatalError{e}; }
};

// The error code for an operating-system error number on a data file.
int disk_error_code(int errno_value);
// The error code for an operating-system error number on the printer.
int printer_error_code(int errno_value);
// A short description of an error code, for reports outside the traps.
std::string describe_error(int code);

}  // namespace rentora
