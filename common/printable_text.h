#pragma once
// Printable ASCII (32-126): the bytes that stand for themselves wherever the
// printer's text goes, in the PC character set and in UTF-8 alike.
#include <cstddef>
#include <string_view>

namespace rentora {

inline bool printable(char c) {
  // Less 32, the printable bytes are those below 95 (the others wrap past).
  return static_cast<unsigned char>(c - 0x20) < 0x5F;
}

// True when `is_other` holds for no byte (also for no bytes). The bytes are
// taken in blocks of a fixed length, the last block the last bytes (it may
// overlap the one before), and the blocks' other bytes are gathered place
// by place, to be looked for once at the end: loops the compiler makes over
// many bytes at a time. Fewer bytes than a block are taken one by one.
template <class IsOther>
bool none_of_bytes(std::string_view bytes, IsOther is_other) {
  constexpr std::size_t kBlock = 16;
  const std::size_t size = bytes.size();
  if (size < kBlock) {
    for (const char c : bytes) {
      if (is_other(static_cast<unsigned char>(c))) return false;
    }
    return true;
  }
  unsigned char others[kBlock] = {};
  const auto gather = [&others, &is_other](const char* block) {
    for (std::size_t k = 0; k < kBlock; ++k) {
      others[k] |= static_cast<unsigned char>(is_other(static_cast<unsigned char>(block[k])));
    }
  };
  for (std::size_t i = 0; i + kBlock < size; i += kBlock) gather(bytes.data() + i);
  gather(bytes.data() + size - kBlock);
  unsigned char any = 0;
  for (const unsigned char other : others) any |= other;
  return any == 0;
}

// True when every byte is printable ASCII (also for no bytes): the printed
// lines' test, made for each line on its way to the paper.
inline bool all_printable(std::string_view bytes) {
  return none_of_bytes(
      bytes, [](unsigned char c) { return static_cast<unsigned char>(c - 0x20) >= 0x5F; });
}

// True when every byte is printable ASCII or a line end (CR, LF): printed
// text as a text file keeps it but for its CRs.
inline bool all_printable_or_line_ends(std::string_view bytes) {
  return none_of_bytes(bytes, [](unsigned char c) {
    return (static_cast<unsigned char>(c - 0x20) >= 0x5F) & (c != '\r') & (c != '\n');
  });
}

}  // namespace rentora
