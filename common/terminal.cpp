#include "common/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/terminal_capabilities.h"

namespace rentora {
namespace {

struct termios g_saved;
// True while the terminal is taken over. Whichever of the destructor, the exit hook or a signal
// comes first clears it and restores; the others then do nothing.
std::atomic<bool> g_active{false};
int g_resize_pipe[2] = {-1, -1};

// Alternate screen, automatic wrap off, cursor hidden, colours reset, screen cleared. kLeave
// undoes these and leaves the alternate screen last, so its clear does not touch the user's own
// screen.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
constexpr char kLeave[] = "\x1b[0m\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";

void restore_terminal() {
  if (!g_active.exchange(false)) return;
  // Only async-signal-safe calls: this runs from signal handlers too.
  ssize_t ignored = ::write(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
  (void)ignored;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
  InputArrival::disarm();
}

// Raises the signal again under its default action, so that the process still ends by that signal
// after the terminal is restored.
void on_fatal_signal(int sig) {
  restore_terminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_resize(int) {
  const int saved = errno;
  const char c = 'r';
  ssize_t ignored = ::write(g_resize_pipe[1], &c, 1);
  (void)ignored;
  InputArrival::note();  // a poll of the keyboard looks, and finds the resize
  errno = saved;
}

// The words of `text` in lines of at most `width` characters; a word longer
// than a line is cut.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      } else {
        lines.emplace_back(word.substr(0, width));
        word.remove_prefix(width);
      }
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The keys that end the program at the notice: Q, q and Ctrl-C.
constexpr std::string_view kEndingKeys = "Qq\x03";

}  // namespace

bool Terminal::available() {
  return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
}

Terminal::Terminal()
    : charset_(TerminalCharset::locale_codeset()),
      renderer_(charset_, TerminalCapabilities::of().background_colour_erase),
      arrival_(STDIN_FILENO) {
  ::tcgetattr(STDIN_FILENO, &g_saved);
  struct termios raw = g_saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  g_active = true;
  std::atexit(restore_terminal);
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) {
    ::signal(sig, on_fatal_signal);
  }
  if (g_resize_pipe[0] < 0 && ::pipe2(g_resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_resize_pipe[0] = g_resize_pipe[1] = -1;
  }
  struct sigaction sa {};
  sa.sa_handler = on_resize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &sa, nullptr);
  write_out(kEnter);
  handle_resize();
}

Terminal::~Terminal() {
  restore_terminal();
}

// A write may take only part of the text, so it goes on from where it stopped. An interrupted
// write is repeated; after another error the rest is dropped.
void Terminal::write_out(const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void Terminal::handle_resize() {
  struct winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else {
    // When no size can be had, the screen's own size is assumed, so fits() holds and drawing goes
    // ahead.
    rows_ = Screen::kRows;
    cols_ = Screen::kCols;
  }
  drawn_ = false;  // the terminal may have lost what it showed: draw it all again
}

void Terminal::draw_too_small() {
  // Autowrap is off: each line is cut to the width there is.
  const std::string paragraphs[] = {"Rentora needs a terminal of at least 80 columns and 25 rows.",
                                    "This one has " + std::to_string(cols_) + " columns and " +
                                        std::to_string(rows_) + " rows: please make it larger.",
                                    "Or press Q (or Ctrl-C) to end the program."};
  std::string out = "\x1b[0m\x1b[2J";
  int row = 1;
  for (const std::string& p : paragraphs) {
    for (const std::string& line : wrapped(p, static_cast<std::size_t>(cols_))) {
      if (row > rows_) break;
      out += "\x1b[" + std::to_string(row++) + ";1H" + line;
    }
  }
  write_out(out);
  drawn_ = false;
}

void Terminal::present(const Screen& screen) {
  // A terminal too small for the screen shows a plain notice and the program
  // waits until it is made larger.
  while (!fits()) {
    draw_too_small();
    wait_while_too_small();
  }
  if (!drawn_) {
    // What the terminal shows is unknown after a resize or a notice, so the renderer must not
    // build on its last frame.
    renderer_.forget();
    drawn_ = true;
  }
  write_out(renderer_.frame(screen));
}

void Terminal::bell() {
  write_out("\a");
}

void Terminal::wait_while_too_small() {
  // Keys typed at the notice are not kept for the screen behind it, which
  // nobody can see: Q or Ctrl-C ends the program, and any other key is
  // refused with the bell.
  const int rows = rows_, cols = cols_;
  for (;;) {
    struct pollfd fds[2] = {{g_resize_pipe[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int n = ::poll(fds, 2, 500);
    if (n < 0 && errno != EINTR) return;
    if (n > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[256];
      const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
      if (got <= 0) terminal_gone();
      const std::string_view typed(buf, static_cast<std::size_t>(got));
      if (typed.find_first_of(kEndingKeys) != std::string_view::npos) throw EndedAtTerminal{};
      bell();
    }
    if (n > 0 && (fds[0].revents & POLLIN)) {
      char buf[64];
      while (::read(g_resize_pipe[0], buf, sizeof buf) > 0) {
      }
    }
    // A resize signal, or a look at the size now and then should one be missed.
    if (n == 0 || (fds[0].revents & POLLIN)) {
      handle_resize();
      if (rows_ != rows || cols_ != cols) return;
    }
  }
}

void Terminal::terminal_gone() {
  // Nobody can answer any more.
  restore_terminal();
  // Skips the exit hooks and destructors, hence the explicit restore before it.
  std::_Exit(1);
}

// The timeout starts afresh after an interrupted poll or a handled resize, so a call can last
// longer than `timeout_ms`.
bool Terminal::fill(int timeout_ms) {
  for (;;) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_resize_pipe[0], POLLIN, 0}};
    const int n = ::poll(fds, g_resize_pipe[0] >= 0 ? 2 : 1, timeout_ms);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    if (fds[1].revents & POLLIN) {
      char buf[64];
      while (::read(g_resize_pipe[0], buf, sizeof buf) > 0) {
      }
      handle_resize();
      // Drawn again from inside the wait, so callers of wait_key() need not know of resizes.
      present(renderer_.last());
      // Look at the keys again: those typed while a notice was up are gone.
      continue;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[256];
      const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
      if (got <= 0) terminal_gone();
      input_.append(buf, static_cast<std::size_t>(got));
      return true;
    }
  }
}

std::optional<int> Terminal::decode() {
  while (!input_.empty()) {
    const auto b = static_cast<unsigned char>(input_[0]);
    if (b == 0x1B) {
      if (input_.size() == 1 && !fill(30)) {
        input_.erase(0, 1);
        return key::kEscape;
      }
      if (input_.size() >= 2 && (input_[1] == '[' || input_[1] == 'O')) {
        // A control sequence: its final byte ends it.
        std::size_t i = 2;
        for (;;) {
          while (i < input_.size() && !(input_[i] >= 0x40 && input_[i] <= 0x7E)) ++i;
          if (i < input_.size() || !fill(30)) break;
        }
        if (i >= input_.size()) {
          input_.clear();
          return key::kOther;
        }
        const char final = input_[i];
        input_.erase(0, i + 1);
        switch (final) {
          case 'A':
            return key::kUp;
          case 'B':
            return key::kDown;
          case 'C':
            return key::kRight;
          case 'D':
            return key::kLeft;
          default:
            return key::kOther;
        }
      }
      input_.erase(0, 1);
      return key::kEscape;
    }
    if (b == 0x7F || b == 0x08) {
      input_.erase(0, 1);
      return key::kBackspace;
    }
    if (b == '\r' || b == '\n') {
      input_.erase(0, 1);
      // A terminal that sends CR LF for ENTER gives one key.
      if (b == '\r' && !input_.empty() && input_[0] == '\n') input_.erase(0, 1);
      return key::kEnter;
    }
    if (b < 0x80) {
      input_.erase(0, 1);
      return b;
    }
    // A typed character of the terminal's set: its PC character, or its
    // transliteration (several plain keys for one, as EUR for the euro
    // sign), or nothing when it has neither.
    TerminalCharset::Typed typed = charset_.typed(input_);
    if (typed.length == 0) {
      if (fill(30)) continue;
      typed = {1, {}};  // cut off: the start of it goes
    }
    input_.erase(0, typed.length);
    if (typed.pc.empty()) continue;
    input_.insert(0, typed.pc, 1);
    return static_cast<unsigned char>(typed.pc[0]);
  }
  return std::nullopt;
}

int Terminal::wait_key() {
  for (;;) {
    if (auto k = decode()) return *k;
    fill(-1);
  }
}

std::optional<int> Terminal::poll_key() {
  if (input_.empty()) {
    // Nothing has arrived since the kernel was last asked and had nothing.
    if (!arrival_.may_have_arrived()) return std::nullopt;
    arrival_.looking();
    if (fill(0)) arrival_.more_may_wait();
  }
  return decode();
}

}  // namespace rentora
