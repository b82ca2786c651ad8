#pragma once
// Printable ASCII (32-126): the bytes that stand for themselves wherever the
// printer's text goes, in the PC character set and in UTF-8 alike.
#include <algorithm>
#include <string_view>

namespace rentora {

inline bool printable(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x7F;
}

// True when every byte is printable ASCII (also for no bytes).
inline bool all_printable(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), printable);
}

}  // namespace rentora
