/*
 * Forwards screens to the terminal, dropping a refresh that follows another too soon; present()
 * clears that state, so the next refresh passes.
 */
#include "common/paced_display.h"

namespace rentora {

void PacedDisplay::present(const Screen& screen) {
  last_sent_ = clock_.now();
  refreshing_ = false;
  terminal_.present(screen);
}

void PacedDisplay::refresh(const Screen& screen) {
  const auto now = clock_.now();
  if (refreshing_ && now - last_sent_ < kFrameInterval) return;
  last_sent_ = now;
  refreshing_ = true;
  terminal_.present(screen);
}

}  // namespace rentora
