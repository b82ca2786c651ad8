#pragma once
// Writing to a printer that may not take the bytes: a device, a FIFO or the
// input of a print command. A printer that takes no byte for the timeout has
// timed out; one whose reader went away is a device fault. Neither raises a
// signal.
#include <chrono>
#include <cstddef>
#include <string_view>

namespace rentora {

// Writes `bytes` from `done` on to `fd` (opened non-blocking), moving `done`
// past what was taken; each byte taken gives the printer the whole timeout
// again. 0 when all went, else the error code of the failure.
int write_within(int fd, std::string_view bytes, std::size_t& done,
                 std::chrono::milliseconds timeout);

}  // namespace rentora
