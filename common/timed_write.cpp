/*
 * Waits with poll until the descriptor can take bytes, writes as many as it accepts, and repeats
 * until all are gone, a call fails or the deadline passes. Because `done` belongs to the caller,
 * it still tells after a failure how far the writing came.
 */
#include "common/timed_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "common/errors.h"
#include "common/write_signals.h"

namespace rentora {

int write_within(int fd, std::string_view bytes, std::size_t& done,
                 std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const HeldWriteSignals held;
  auto deadline = Clock::now() + timeout;
  while (done < bytes.size()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return error::kDeviceTimeout;
    struct pollfd p {
      fd, POLLOUT, 0
    };
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno != EINTR) return printer_error_code(errno);
    if (ready <= 0) continue;
    // poll also returns on an error or hang-up; the write then fails and its errno names the
    // fault.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return printer_error_code(errno);
    }
    done += static_cast<std::size_t>(n);
    deadline = Clock::now() + timeout;  // the printer took bytes: it is there
  }
  return 0;
}

}  // namespace rentora
