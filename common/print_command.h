#pragma once
// The office's print command as a printer ("|lp -d OFFICE"): each print job
// is piped to a run of the command through the shell. A command that exits
// with a status other than 0, is ended by a signal, stops reading or does
// not end within the timeout after its job is a printer failure; a retry
// sends the whole job again to a new run. A run is never left going when
// the job moves on: a failed, given-up or stuck run is stopped (its whole
// process group) and reaped. What a run writes to its error output is
// appended to a log file with the time and the outcome, never dropped.
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/job_copy.h"
#include "common/printer.h"

namespace rentora {

class PrintCommand : public PrinterPort {
 public:
  // `log`: the file the runs' error output is appended to (where it cannot
  // be written, the same name in the user's state directory).
  PrintCommand(std::string command, std::chrono::milliseconds timeout, std::string log);
  ~PrintCommand() override;
  PrintCommand(const PrintCommand&) = delete;
  PrintCommand& operator=(const PrintCommand&) = delete;

  // The log file from now on.
  void log_to(std::string log) { log_ = std::move(log); }

  // Starts a run at the job's first bytes (and after a failure, with the
  // job's bytes so far first).
  int send(std::string_view bytes) override;
  // Ends the run's input and waits for it to end.
  int end_job() override;
  void drop_job() override;

 private:
  int start_run();
  // Writes to the running command within the timeout.
  int feed(std::string_view bytes);
  // The run after its input ended: 0 when it ended with status 0.
  int finish_run();
  // Stops the run (its process group) and reaps it; logs it with `outcome`.
  void stop_run(const std::string& outcome);
  // The outcome of a run that ended, as the log tells it; `failed` when it
  // is a printer failure (a status other than 0, or a signal).
  static std::string outcome_of(int status, bool& failed);
  // The run has ended and was reaped: it is logged with `outcome`.
  void ended(const std::string& outcome);
  // Appends the run's error output to the log, headed by the time, the
  // command and `outcome`.
  void log_run(const std::string& outcome);
  void forget_run();

  std::string command_;
  std::chrono::milliseconds timeout_;
  std::string log_;
  JobCopy copy_;                 // the job's bytes the run has taken
  pid_t child_ = -1;             // the running command (its process group)
  int input_ = -1;               // the write end of its input
  std::FILE* errors_ = nullptr;  // its error output
};

}  // namespace rentora
