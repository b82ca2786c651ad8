#pragma once
// Microsoft Binary Format singles: the 4-byte number form of every money
// amount and ledger pointer in the data files.
#include <array>
#include <bit>
#include <cstdint>

namespace rentora::mbf {

// Byte 3 holds the exponent (bias 129, 0 means zero), bit 7 of byte 2 the sign
// and the rest the 23 fraction bits of a 1.m mantissa, most significant first.
std::array<std::uint8_t, 4> encode(float value);
// Exponents 1 and 2 (below the IEEE single's normal range).
float decode_small(const std::uint8_t* bytes);
inline float decode(const std::uint8_t* b) {
  if (b[3] > 2) {
    // A normal IEEE single: the same fraction bits, the exponent two lower.
    const std::uint32_t word = b[0] | (b[1] << 8) | (static_cast<std::uint32_t>(b[2]) << 16);
    return std::bit_cast<float>(((word & 0x800000u) << 8) |
                                (static_cast<std::uint32_t>(b[3] - 2) << 23) | (word & 0x7FFFFFu));
  }
  if (b[3] == 0) return 0.0f;
  return decode_small(b);
}

}  // namespace rentora::mbf
