/*
 * Turns typed values into a record's bytes and back. Each setter fills the field's whole width, so
 * nothing of a longer earlier value remains; fields must lie inside the record.
 */
#include "common/record.h"

#include <algorithm>
#include <cstring>

#include "common/mbf.h"

namespace rentora {

std::string Record::text(Field f) const {
  return std::string(reinterpret_cast<const char*>(bytes_.data() + f.offset), f.width);
}

void Record::set_text(Field f, std::string_view value) {
  const std::size_t n = std::min(value.size(), f.width);
  std::memcpy(bytes_.data() + f.offset, value.data(), n);
  std::memset(bytes_.data() + f.offset + n, ' ', f.width - n);
}

int Record::integer(Field f) const {
  const auto v = static_cast<std::uint16_t>(bytes_[f.offset] | (bytes_[f.offset + 1] << 8));
  // The cast restores the sign: bytes FE FF make 65534, read as -2.
  return static_cast<std::int16_t>(v);
}

void Record::set_integer(Field f, int value) {
  const auto v =
      static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767)));
  bytes_[f.offset] = static_cast<std::uint8_t>(v & 0xFF);
  bytes_[f.offset + 1] = static_cast<std::uint8_t>(v >> 8);
  std::memset(bytes_.data() + f.offset + 2, ' ', f.width - 2);
}

void Record::set_number(Field f, float value) {
  const auto b = mbf::encode(value);
  std::memcpy(bytes_.data() + f.offset, b.data(), 4);
  // The width must be at least 4, since the subtraction is unsigned.
  std::memset(bytes_.data() + f.offset + 4, ' ', f.width - 4);
}

void Record::clear() {
  std::fill(bytes_.begin(), bytes_.end(), 0);
}

}  // namespace rentora
