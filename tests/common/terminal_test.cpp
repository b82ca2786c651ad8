// The terminal backend on a real pseudo-terminal, in a forked copy of the
// test program.
#include "common/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;

// The keyboard poll of a printing loop asks the kernel only once the kernel
// has signalled that input arrived, and then the key typed is seen at once:
// the check before the next printed line finds it.
TEST(Terminal, APollAsksTheKernelOnlyOnceItSignalledInputAndThenSeesTheKey) {
  PtySession p([] {
    Terminal terminal;
    if (terminal.poll_key()) return 10;
    sigset_t io;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    sigprocmask(SIG_BLOCK, &io, nullptr);
    if (::write(STDOUT_FILENO, "READY", 5) != 5) return 11;
    struct pollfd in {
      STDIN_FILENO, POLLIN, 0
    };
    if (::poll(&in, 1, 20000) != 1) return 12;  // the key is there to be read
    // The signal is held back: as far as the poll knows, nothing arrived.
    for (int i = 0; i < 3; ++i) {
      if (terminal.poll_key()) return 13;
    }
    sigprocmask(SIG_UNBLOCK, &io, nullptr);  // delivered here
    const auto key = terminal.poll_key();
    if (!key || *key != 'Q') return 14;
    return terminal.poll_key() ? 15 : 0;
  });
  ASSERT_TRUE(p.wait_for("READY")) << p.screen();
  p.type("Q");
  EXPECT_EQ(p.wait_exit(), 0);
}

}  // namespace
}  // namespace rentora
