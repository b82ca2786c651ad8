/*
 * Forks a program onto a pseudo-terminal and keeps a model of its screen. Output moves only when
 * pump() is called: it reads the waiting bytes, logs them raw and hands them to feed(), which
 * updates the cursor, the cells and their backgrounds. The waiting methods, and type() when a
 * write is refused, call pump() themselves, so there is no reader thread and the screen is only as
 * fresh as the last of these calls. The text queries look at the model, not at the program.
 */
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace rentora::testing {

PtySession::PtySession(const std::string& program, const std::string& dir,
                       const std::vector<std::string>& env, int rows, int cols)
    : PtySession(program, std::vector<std::string>{}, dir, env, rows, cols) {}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& args,
                       const std::string& dir, const std::vector<std::string>& env, int rows,
                       int cols)
    : rows_(rows), cols_(cols) {
  // execv wants a null-terminated array with the program's own name first. The pointers borrow
  // from the caller's strings, which outlive the fork.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  start([&] {
    if (::chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::execv(program.c_str(), argv.data());
    _exit(127);
  });
}

PtySession::PtySession(const std::function<int()>& child, int rows, int cols)
    : rows_(rows), cols_(cols) {
  // _exit ends the forked copy without running the exit handlers and static destructors inherited
  // from the test process.
  start([&] { _exit(child()); });
}

void PtySession::start(const std::function<void()>& in_child) {
  // Each cell holds one whole character as UTF-8, and -1 in the background grid stands for the
  // terminal's default.
  cells_.assign(static_cast<std::size_t>(rows_),
                std::vector<std::string>(static_cast<std::size_t>(cols_), " "));
  bgs_.assign(static_cast<std::size_t>(rows_),
              std::vector<int>(static_cast<std::size_t>(cols_), -1));
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  child_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  // In the child, the defaults are set before in_child() runs, so a test's own environment entries
  // replace them.
  if (child_ == 0) {
    ::setenv("TERM", "xterm", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    in_child();
    _exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  // A child already reaped by wait_exit must not be signalled or waited for again, as its process
  // number may have been reused.
  if (!exited_ && child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::type(const std::string& keys) {
  std::size_t done = 0;
  while (done < keys.size()) {
    const ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      // The terminal is non-blocking, so a write can be partial or refused while its buffer is
      // full. Reading output meanwhile lets a program that is blocked on writing go on and take
      // its keys.
      pump(10);
    }
  }
}

::testing::AssertionResult PtySession::answer(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    // The text is looked for on the whole current screen, so one still showing from an earlier
    // step matches at once. Each step needs a text that appears only when its question is asked.
    if (!wait_for(step.text)) {
      return ::testing::AssertionFailure() << "never saw \"" << step.text << "\"\n" << screen();
    }
    type(step.keys);
  }
  return ::testing::AssertionSuccess();
}

void PtySession::resize(int rows, int cols) {
  // The emulator's screen takes the new size at once, what it shows kept.
  rows_ = rows;
  cols_ = cols;
  cells_.resize(static_cast<std::size_t>(rows));
  bgs_.resize(static_cast<std::size_t>(rows));
  for (auto& line : cells_) line.resize(static_cast<std::size_t>(cols), " ");
  for (auto& line : bgs_) line.resize(static_cast<std::size_t>(cols), -1);
  // A smaller screen could leave the cursor outside the grid, where the next character would be
  // written out of range.
  row_ = std::min(row_, rows - 1);
  col_ = std::min(col_, cols - 1);
  // Setting the size on the terminal also makes the kernel signal the change (SIGWINCH) to the
  // foreground program.
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

void PtySession::pump(int timeout_ms) {
  struct pollfd p {
    master_, POLLIN, 0
  };
  // The timeout covers only the wait for the first bytes; after that the loop takes what is there
  // until a read would block or the terminal has closed.
  if (::poll(&p, 1, timeout_ms) <= 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return;
    raw_.append(buf, static_cast<std::size_t>(n));
    feed(std::string(buf, static_cast<std::size_t>(n)));
  }
}

void PtySession::put(const std::string& ch) {
  if (col_ >= cols_) col_ = cols_ - 1;  // autowrap is off: the last column is overwritten
  cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)] = ch;
  bgs_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)] = bg_;
  ++col_;
}

void PtySession::colours(const std::string& params) {
  // Only the background matters here: 0 (or nothing) resets it, 40-47 and
  // 100-107 set it, 49 gives back the default.
  std::size_t at = 0;
  // The body runs at least once, so an empty parameter string counts as 0 and resets. "1;44"
  // leaves 4, and "0;101" resets and then sets 9.
  do {
    const std::size_t end = std::min(params.find(';', at), params.size());
    const int n = end > at ? std::atoi(params.substr(at, end - at).c_str()) : 0;
    if (n == 0 || n == 49) bg_ = -1;
    if (n >= 40 && n <= 47) bg_ = n - 40;
    if (n >= 100 && n <= 107) bg_ = n - 100 + 8;
    at = end + 1;
  } while (at <= params.size());
}

void PtySession::feed(const std::string& bytes) {
  // A read can end inside an escape sequence or a character, so the tail kept from the last call
  // goes in front of the new bytes.
  std::string data = pending_ + bytes;
  pending_.clear();
  std::size_t i = 0;
  while (i < data.size()) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == 0x1b) {
      if (i + 1 >= data.size()) {
        pending_ = data.substr(i);
        return;
      }
      if (data[i + 1] != '[') {
        i += 2;
        continue;
      }
      std::size_t j = i + 2;
      while (j < data.size() && !(data[j] >= 0x40 && data[j] <= 0x7e)) ++j;
      if (j >= data.size()) {
        pending_ = data.substr(i);
        return;
      }
      const std::string params = data.substr(i + 2, j - i - 2);
      const char final = data[j];
      if (final == 'H') {
        int r = 1, col = 1;
        // Positions arrive 1-based and are kept 0-based: "5;10" gives row 4, column 9, and no
        // parameters give the top left corner. Clamping keeps the cursor inside the grid.
        if (std::sscanf(params.c_str(), "%d;%d", &r, &col) < 1) r = 1;
        row_ = std::max(0, std::min(rows_ - 1, r - 1));
        col_ = std::max(0, std::min(cols_ - 1, col - 1));
      } else if (final == 'J' && params == "2") {
        for (auto& line : cells_) std::fill(line.begin(), line.end(), " ");
        for (auto& line : bgs_) std::fill(line.begin(), line.end(), bce_ ? bg_ : -1);
      } else if (final == 'm') {
        colours(params);
      }
      i = j + 1;
      continue;
    }
    if (c == '\r') {
      col_ = 0;
      ++i;
      continue;
    }
    if (c == '\n') {
      if (row_ < rows_ - 1) ++row_;
      ++i;
      continue;
    }
    if (c == '\b') {
      if (col_ > 0) --col_;
      ++i;
      continue;
    }
    if (c < 0x20) {
      ++i;
      continue;
    }
    if (!utf8_) {
      if (c >= 0x80 && c <= 0x9F) {
        ++c1_;
      } else if (c >= 0x80) {
        // Latin-1 codes equal the Unicode ones, so two UTF-8 bytes are enough: 0xE9 becomes 0xC3
        // 0xA9.
        put(std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))});
      } else {
        put(std::string(1, static_cast<char>(c)));
      }
      ++i;
      continue;
    }
    // The first byte tells the character's length: 0xE2 shifted right by 4 is 14, so three bytes
    // are taken together into one cell.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    if (i + len > data.size()) {
      pending_ = data.substr(i);
      return;
    }
    put(data.substr(i, len));
    i += len;
  }
}

bool PtySession::wait_for(const std::string& text, std::chrono::milliseconds timeout) {
  // Rows are joined with line ends and lose their trailing spaces, so the text must fit on one row
  // and not end in a space.
  return wait_until([&] { return screen().find(text) != std::string::npos; }, timeout);
}

bool PtySession::wait_until(const std::function<bool()>& condition,
                            std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before the deadline, so a condition that already holds succeeds even with a zero
    // timeout.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    pump(50);
  }
}

void PtySession::drain(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    // Never waits past the end, so that short drains stay short.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // The lower bound of 1 keeps a remainder under a millisecond from turning into a busy loop.
    pump(static_cast<int>(std::clamp<long long>(left, 1, 20)));
  }
}

std::string PtySession::row(int r) const {
  std::string out;
  for (const std::string& c : cells_[static_cast<std::size_t>(r - 1)]) out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string PtySession::screen() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "\n";
  return out;
}

int PtySession::wait_exit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    // Reading goes on during the wait, since a program with unread output could block on a full
    // terminal and never end.
    pump(20);
    int status = 0;
    if (::wait4(child_, &status, WNOHANG, &usage_) == child_) {
      exited_ = true;
      // Collects the last output written before the exit, so that screen() and output() include
      // it.
      pump(0);
      // A death by signal is told as 128 plus its number, as shells do: signal 9 gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
  }
  return -1;
}

}  // namespace rentora::testing
