#pragma once
// Writes whose failure is reported as an error code, never as a signal. A
// printer whose reader went away (SIGPIPE) or a printer file that would grow
// past the size limit of the process (SIGXFSZ) would otherwise end the
// program with the terminal left raw. While a `HeldWriteSignals` lives, both signals are
// held; one that a write of this scope raised is taken back unseen when the
// scope ends, and the write itself fails with EPIPE or EFBIG.
#include <signal.h>

namespace rentora {

class HeldWriteSignals {
 public:
  HeldWriteSignals();
  ~HeldWriteSignals();
  HeldWriteSignals(const HeldWriteSignals&) = delete;
  HeldWriteSignals& operator=(const HeldWriteSignals&) = delete;

 private:
  sigset_t held_;
  sigset_t pending_before_;
  sigset_t old_mask_;
};

}  // namespace rentora
