#include "common/mbf.h"

#include <bit>
#include <cmath>

namespace rentora::mbf {

std::array<std::uint8_t, 4> encode(float value) {
  if (std::isnan(value)) return {0, 0, 0, 0};
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t sign = bits >> 31;
  std::uint32_t exponent = (bits >> 23) & 0xFF;
  std::uint32_t fraction = bits & 0x7FFFFF;
  // Zero and the denormal numbers below the MBF range become zero.
  if (exponent == 0) return {0, 0, 0, 0};
  exponent += 2;
  // Values beyond the MBF range (2^127 and up, infinities) keep their sign at
  // the largest magnitude the format holds.
  if (exponent > 0xFF) {
    exponent = 0xFF;
    fraction = 0x7FFFFF;
  }
  return {static_cast<std::uint8_t>(fraction & 0xFF),
          static_cast<std::uint8_t>((fraction >> 8) & 0xFF),
          static_cast<std::uint8_t>(((fraction >> 16) & 0x7F) | (sign << 7)),
          static_cast<std::uint8_t>(exponent)};
}

float decode_small(const std::uint8_t* b) {
  const std::uint32_t fraction = b[0] | (b[1] << 8) | ((b[2] & 0x7Fu) << 16);
  const double mantissa = 1.0 + static_cast<double>(fraction) / 8388608.0;
  const double magnitude = std::ldexp(mantissa, static_cast<int>(b[3]) - 129);
  const auto result = static_cast<float>(magnitude);
  return (b[2] & 0x80) ? -result : result;
}

}  // namespace rentora::mbf
