#pragma once
// Printable ASCII (32-126): the bytes that stand for themselves wherever the
// printer's text goes, in the PC character set and in UTF-8 alike.
#include <string_view>

namespace rentora {

inline bool printable(char c) {
  // As an unsigned byte, those below 32 wrap past 126 - 32 too.
  return static_cast<unsigned char>(c - 0x20) < 0x5F;
}

// True when every byte is printable ASCII (also for no bytes).
bool all_printable(std::string_view bytes);

}  // namespace rentora
