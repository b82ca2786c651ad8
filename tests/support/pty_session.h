#pragma once
// A real program started in a pseudo-terminal of 80 x 25: keys are typed at
// it and its screen is read back through a small terminal emulator that
// understands the escape sequences the program sends. The program runs in
// the C.UTF-8 locale unless its environment entries name another; the
// emulator reads UTF-8 and erases in the background colour set (as xterm
// does) unless told otherwise.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace rentora::testing {

class PtySession {
 public:
  // Starts `program` in directory `dir` with the extra environment entries
  // ("NAME=value"), on a terminal of `rows` x `cols`.
  PtySession(const std::string& program, const std::string& dir,
             const std::vector<std::string>& env = {}, int rows = 25, int cols = 80);
  // The same, with the command-line arguments `args`.
  PtySession(const std::string& program, const std::vector<std::string>& args,
             const std::string& dir, const std::vector<std::string>& env = {}, int rows = 25,
             int cols = 80);
  // Runs `child` in a forked copy of this process on the pseudo-terminal,
  // whose exit status is what it returns.
  explicit PtySession(const std::function<int()>& child, int rows = 25, int cols = 80);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void type(const std::string& keys);
  // Reads output until some row contains `text`; false after the timeout,
  // which only guards against a program that never shows it.
  bool wait_for(const std::string& text,
                std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Reads output until `condition` holds (the output received so far, a file
  // the program writes); false after the timeout.
  bool wait_until(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // A step of a dialogue: a text to wait for, then the keys typed at it.
  struct Step {
    std::string text;
    std::string keys;
  };
  // Takes the steps in turn; fails, with the screen, at the first text that
  // does not come.
  ::testing::AssertionResult answer(const std::vector<Step>& steps);
  // Row r (1-based) as UTF-8 with trailing spaces removed.
  std::string row(int r) const;
  std::string screen() const;
  // Waits for the program to end; its exit status, or -1 after the timeout.
  int wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // What the program used (CPU time, peak memory), once wait_exit saw it end.
  const struct rusage& usage() const { return usage_; }
  // Reads whatever the program writes during `time`.
  void drain(std::chrono::milliseconds time);
  // Everything the program wrote, as received.
  const std::string& output() const { return raw_; }
  void resize(int rows, int cols);

  // How the emulator takes what it is sent; set them before reading.
  // A terminal without background colour erase (GNU screen without defbce)
  // fills an erase with its own default background.
  void set_background_colour_erase(bool bce) { bce_ = bce; }
  // A terminal of a single-byte set shows each byte as its Latin-1
  // character; the bytes of 0x80-0x9F are control codes to it.
  void set_utf8(bool utf8) { utf8_ = utf8; }
  // The background colour of a cell (ANSI 0-7, bright 8-15; -1 the
  // terminal's own default).
  int background(int r, int c) const {
    return bgs_[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
  }
  // Bytes of 0x80-0x9F received by a single-byte terminal.
  int control_bytes_c1() const { return c1_; }

 private:
  void start(const std::function<void()>& in_child);
  void colours(const std::string& params);
  void pump(int timeout_ms);
  void feed(const std::string& bytes);
  void put(const std::string& utf8_char);

  pid_t child_ = -1;
  int master_ = -1;
  int rows_, cols_;
  std::vector<std::vector<std::string>> cells_;
  std::vector<std::vector<int>> bgs_;
  int row_ = 0, col_ = 0;
  int bg_ = -1;
  bool bce_ = true;
  bool utf8_ = true;
  int c1_ = 0;
  std::string pending_;  // an incomplete escape sequence or UTF-8 character
  std::string raw_;
  int status_ = -1;
  bool exited_ = false;
  struct rusage usage_ {};
};

}  // namespace rentora::testing
