#include "common/write_signals.h"

#include <pthread.h>

#include <ctime>

namespace rentora {
namespace {

constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

}  // namespace

HeldWriteSignals::HeldWriteSignals() {
  sigemptyset(&held_);
  for (int sig : kWriteSignals) sigaddset(&held_, sig);
  sigpending(&pending_before_);
  pthread_sigmask(SIG_BLOCK, &held_, &old_mask_);
}

HeldWriteSignals::~HeldWriteSignals() {
  sigset_t pending;
  sigpending(&pending);
  for (int sig : kWriteSignals) {
    // Only a signal raised inside this scope is taken back; one that was
    // already waiting, or that the caller holds itself, stays as it was.
    if (!sigismember(&pending, sig) || sigismember(&pending_before_, sig) ||
        sigismember(&old_mask_, sig)) {
      continue;
    }
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    const struct timespec now {};
    sigtimedwait(&one, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

}  // namespace rentora
