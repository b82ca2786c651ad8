/*
 * Remembers through SIGIO whether input may have arrived on a descriptor, so that a caller can
 * skip asking the kernel while the flag is clear. The flag and the saved descriptor are shared by
 * the whole process, so one armed object at a time is assumed.
 */
#include "common/input_arrival.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace rentora {
namespace {

// Set until the kernel has been asked and had nothing: what arrived before
// the descriptor was armed is found by the first check.
std::atomic<bool> g_arrived{true};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
int g_fd = -1;
int g_saved_flags = 0;

void on_arrival(int) {
  g_arrived.store(true);
}

}  // namespace

InputArrival::InputArrival(int fd) {
  g_arrived.store(true);
  struct sigaction sa {};
  sa.sa_handler = on_arrival;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (::sigaction(SIGIO, &sa, nullptr) != 0) return;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return;
  // The signal goes to the constructing thread, not to whichever thread the kernel picks.
  struct f_owner_ex owner {};
  owner.type = F_OWNER_TID;
  owner.pid = ::gettid();
  if (::fcntl(fd, F_SETOWN_EX, &owner) != 0) return;
  if (::fcntl(fd, F_SETFL, flags | O_ASYNC) != 0) return;
  g_fd = fd;
  g_saved_flags = flags;
  armed_ = true;
}

InputArrival::~InputArrival() {
  if (!armed_) return;
  disarm();
  g_fd = -1;
}

// Unarmed, the answer is always yes, so a failed setup costs extra checks but misses no input.
bool InputArrival::may_have_arrived() const {
  return !armed_ || g_arrived.load();
}

// Belongs before the check for input: cleared afterwards, it would wipe out a signal that came
// during the check.
void InputArrival::looking() {
  g_arrived.store(false);
}

void InputArrival::note() {
  g_arrived.store(true);
}

void InputArrival::disarm() {
  if (g_fd < 0) return;
  const int saved = errno;
  ::fcntl(g_fd, F_SETFL, g_saved_flags);
  errno = saved;
}

}  // namespace rentora
