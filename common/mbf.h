#pragma once
// Microsoft Binary Format singles: the 4-byte number form of every money
// amount and ledger pointer in the data files.
#include <array>
#include <cstdint>

namespace rentora::mbf {

// Byte 3 holds the exponent (bias 129, 0 means zero), bit 7 of byte 2 the sign
// and the rest the 23 fraction bits of a 1.m mantissa, most significant first.
std::array<std::uint8_t, 4> encode(float value);
float decode(const std::uint8_t* bytes);

}  // namespace rentora::mbf
