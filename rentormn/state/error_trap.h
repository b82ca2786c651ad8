#pragma once
// The two error traps. Every file and printer failure reaches `on_error` at
// the point of failure. The trap talks to the user and then either returns
// (the failed operation is repeated) or leaves by one of the exceptions
// below, which the frame catches: back to the main menu, the running report
// (or inactive-files or features function) started again, or the whole
// program started afresh.
#include "common/errors.h"

namespace rentora {

class Session;

// Abandon what is running and show the main menu.
struct ToMainMenu {};
// Start the running function again from its beginning.
struct RestartFunction {};
// End the run and start the main program afresh (title screen included).
struct RestartProgram {};

// The classes of error codes the traps tell apart.
enum class ErrorClass { Printer, DiskFull, Reopen, FileInUse, Unexpected };
// The same in both traps.
ErrorClass classify(int code);

class ErrorTraps : public ErrorHandler {
 public:
  explicit ErrorTraps(Session& s) : s_(s) {}

  void on_error(const RuntimeError& e) override;

  // The company heading and report date line install the shared-routine trap;
  // it stays for the rest of the run.
  void install_shared_trap() { shared_installed_ = true; }
  bool shared_trap_installed() const { return shared_installed_; }
  // True while a trap answers a failure.
  bool handling() const { return handling_ > 0; }
  // A restartable function has done its work: what it printed is sent while
  // a retry can still start it again.
  void restartable_function_ends();

  // A new run: no shared-routine trap, no open scopes.
  void reset();

  // Marks the code of the shared-routine group while it runs.
  class SharedRoutine {
   public:
    explicit SharedRoutine(ErrorTraps& t) : t_(t) { ++t_.shared_depth_; }
    ~SharedRoutine() { --t_.shared_depth_; }
    SharedRoutine(const SharedRoutine&) = delete;
    SharedRoutine& operator=(const SharedRoutine&) = delete;

   private:
    ErrorTraps& t_;
  };

  // Marks a report, inactive-files or features function: a retry of the main
  // trap starts it again from its beginning.
  class RestartableFunction {
   public:
    explicit RestartableFunction(ErrorTraps& t) : t_(t) { ++t_.restartable_depth_; }
    ~RestartableFunction() { --t_.restartable_depth_; }
    RestartableFunction(const RestartableFunction&) = delete;
    RestartableFunction& operator=(const RestartableFunction&) = delete;

   private:
    ErrorTraps& t_;
  };

  // An unexpected failure that is not an error code (an internal fault):
  // reported like an unexpected error of the main trap, then the main menu.
  [[noreturn]] void unexpected(int code, int line);

 private:
  void main_trap(const RuntimeError& e);
  void shared_trap(const RuntimeError& e);
  // The main trap's retry: repeat the operation, or restart the function.
  void retry();
  void report_unexpected(const RuntimeError& e);
  bool file_in_use_quit();

  Session& s_;
  bool shared_installed_ = false;
  int shared_depth_ = 0;
  int restartable_depth_ = 0;
  int handling_ = 0;
};

// Runs a report, inactive-files or features function; when the main trap
// retries a failure inside it, it starts again from its beginning.
template <class Function>
void run_restartable(ErrorTraps& traps, Function&& function) {
  for (;;) {
    try {
      ErrorTraps::RestartableFunction scope(traps);
      function();
      traps.restartable_function_ends();
      return;
    } catch (const RestartFunction&) {
    }
  }
}

}  // namespace rentora
