#pragma once
// A real program started in a pseudo-terminal of 80 x 25: keys are typed at
// it and its screen is read back through a small terminal emulator that
// understands the escape sequences the program sends.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <array>
#include <chrono>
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
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void type(const std::string& keys);
  // Reads output until some row contains `text`; false after the timeout.
  bool wait_for(const std::string& text,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));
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
  int wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads whatever the program writes during `time`.
  void drain(std::chrono::milliseconds time);
  // Everything the program wrote, as received.
  const std::string& output() const { return raw_; }
  void resize(int rows, int cols);

 private:
  void pump(int timeout_ms);
  void feed(const std::string& bytes);
  void put(const std::string& utf8_char);

  pid_t child_ = -1;
  int master_ = -1;
  int rows_, cols_;
  std::vector<std::vector<std::string>> cells_;
  int row_ = 0, col_ = 0;
  std::string pending_;  // an incomplete escape sequence or UTF-8 character
  std::string raw_;
  int status_ = -1;
  bool exited_ = false;
};

}  // namespace rentora::testing
