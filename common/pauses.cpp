/*
 * Blocks the calling thread for half a millisecond per count, rounded down.
 */
#include <chrono>
#include <thread>

#include "common/display.h"

namespace rentora {

void SleepPauses::pause(int counts) {
  std::this_thread::sleep_for(std::chrono::milliseconds(counts / 2));
}

}  // namespace rentora
