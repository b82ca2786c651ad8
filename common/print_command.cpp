#include "common/print_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "common/errors.h"
#include "common/timed_write.h"
#include "common/write_signals.h"

namespace rentora {

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to `timeout` for `child` to end: its wait status, or nothing
// while it still runs.
std::optional<int> wait_for(pid_t child, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == child) return status;
    if (r < 0 && errno != EINTR) return 0;  // reaped elsewhere: nothing to tell
    if (Clock::now() >= deadline) return std::nullopt;
    const struct timespec step { 0, 5'000'000 };
    ::nanosleep(&step, nullptr);
  }
}

std::string seconds_text(std::chrono::milliseconds t) {
  const long ms = static_cast<long>(t.count());
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

// The log file, opened for appending: the one named, else the same name in
// the user's state directory (XDG_STATE_HOME, or ~/.local/state) under
// "rentora", when the data folder cannot be written. -1 when neither opens.
int open_log(const std::string& name) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(name.c_str(), kFlags, 0660);
  if (fd >= 0) return fd;
  std::string dir;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    dir = state;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    dir = std::string(home) + "/.local/state";
    ::mkdir((std::string(home) + "/.local").c_str(), 0700);
  } else {
    return -1;
  }
  ::mkdir(dir.c_str(), 0700);
  dir += "/rentora";
  ::mkdir(dir.c_str(), 0700);
  const std::size_t slash = name.rfind('/');
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  return ::open((dir + "/" + file).c_str(), kFlags, 0600);
}

// Writes all of `bytes`; false when the log cannot take them.
bool write_whole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

PrintCommand::PrintCommand(std::string command, std::chrono::milliseconds timeout, std::string log)
    : command_(std::move(command)), timeout_(timeout), log_(std::move(log)) {}

PrintCommand::~PrintCommand() {
  if (child_ > 0) stop_run("stopped when the program ended");
}

int PrintCommand::start_run() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return printer_error_code(errno);
  errors_ = std::tmpfile();
  if (errors_ == nullptr) {
    const int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return disk_error_code(e);
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    forget_run();
    return printer_error_code(e);
  }
  if (pid == 0) {
    // The command runs in a process group of its own, so that it can be
    // stopped whole, with the signals as a shell would give them.
    ::setpgid(0, 0);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(fds[0], 0);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::dup2(::fileno(errors_), 2);
    ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // also here, so that it holds before the first stop
  ::close(fds[0]);
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  input_ = fds[1];
  child_ = pid;
  return 0;
}

int PrintCommand::feed(std::string_view bytes) {
  std::size_t done = 0;
  const int code = write_within(input_, bytes, done, timeout_);
  if (code == error::kDeviceTimeout) {
    stop_run("stopped: took no input for " + seconds_text(timeout_));
  } else if (code != 0) {
    // The command stopped reading: it ended, or will on its own.
    ::close(input_);
    input_ = -1;
    if (const std::optional<int> status = wait_for(child_, timeout_)) {
      bool failed = false;
      ended("stopped reading its input, " + outcome_of(*status, failed));
    } else {
      stop_run("stopped: stopped reading its input but went on running");
    }
  }
  return code;
}

int PrintCommand::send(std::string_view bytes) {
  // The job's copy past the size limit is a full disk, never a signal.
  const HeldWriteSignals held;
  if (child_ < 0) {
    if (const int code = start_run()) return code;
    // A new run after a failure gets the job's bytes so far first.
    if (const int code = copy_.replay([this](std::string_view kept) { return feed(kept); })) {
      if (child_ > 0) stop_run("stopped: the job's copy could not be read");
      return code;
    }
  }
  if (const int code = feed(bytes)) return code;
  if (const int code = copy_.append(bytes)) {
    // Without its copy the job could not be sent again whole: this run ends
    // and the retry starts a new one.
    stop_run("stopped: the job's copy could not be kept");
    return code;
  }
  return 0;
}

int PrintCommand::end_job() {
  const HeldWriteSignals held;
  if (child_ < 0) {
    if (copy_.empty()) return 0;  // nothing printed, or the job is done
    // A retry of a job whose run failed: the whole job to a new run.
    if (const int code = start_run()) return code;
    if (const int code = copy_.replay([this](std::string_view kept) { return feed(kept); })) {
      if (child_ > 0) stop_run("stopped: the job's copy could not be read");
      return code;
    }
  }
  const int code = finish_run();
  if (code == 0) copy_.clear();
  return code;
}

void PrintCommand::drop_job() {
  if (child_ > 0) stop_run("stopped: the job was given up");
  copy_.clear();
}

int PrintCommand::finish_run() {
  ::close(input_);
  input_ = -1;
  const std::optional<int> status = wait_for(child_, timeout_);
  if (!status) {
    stop_run("stopped: still running " + seconds_text(timeout_) + " after its job ended");
    return error::kDeviceTimeout;
  }
  bool failed = false;
  const std::string outcome = outcome_of(*status, failed);
  // A run that ended well is logged only when it told something.
  struct stat st {};
  const bool told = ::fstat(::fileno(errors_), &st) == 0 && st.st_size > 0;
  if (failed || told) {
    ended(outcome);
  } else {
    child_ = -1;
    forget_run();
  }
  return failed ? error::kDeviceFault : 0;
}

std::string PrintCommand::outcome_of(int status, bool& failed) {
  failed = true;
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  failed = WIFEXITED(status) && WEXITSTATUS(status) != 0;
  return "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 0);
}

void PrintCommand::ended(const std::string& outcome) {
  child_ = -1;
  log_run(outcome);
  forget_run();
}

void PrintCommand::stop_run(const std::string& outcome) {
  if (input_ >= 0) {
    ::close(input_);
    input_ = -1;
  }
  // Asked to end first, then made to.
  ::kill(-child_, SIGTERM);
  if (!wait_for(child_, std::chrono::milliseconds(1000))) {
    ::kill(-child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::kill(-child_, SIGKILL);  // what the command left of its group
  ended(outcome);
}

void PrintCommand::log_run(const std::string& outcome) {
  const HeldWriteSignals held;
  const int log = open_log(log_);
  if (log < 0) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  bool ok = write_whole(
      log, std::string(stamp) + " print command \"" + command_ + "\": " + outcome + "\n");
  // Its error output follows, as it wrote it, ending with a line end.
  char block[16 * 1024];
  char last = '\n';
  for (off_t at = 0; ok && errors_ != nullptr;) {
    const ssize_t n = ::pread(::fileno(errors_), block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ok = write_whole(log, std::string_view(block, static_cast<std::size_t>(n)));
    last = block[n - 1];
    at += n;
  }
  if (ok && last != '\n') write_whole(log, "\n");
  ::close(log);
}

void PrintCommand::forget_run() {
  if (errors_ != nullptr) {
    std::fclose(errors_);
    errors_ = nullptr;
  }
}

}  // namespace rentora
