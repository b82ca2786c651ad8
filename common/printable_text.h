#pragma once
// Printable ASCII (32-126): the bytes that stand for themselves wherever the
// printer's text goes, in the PC character set and in UTF-8 alike.
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rentora {

inline bool printable(char c) {
  // As an unsigned byte, those below 32 wrap past 126 - 32 too.
  return static_cast<unsigned char>(c - 0x20) < 0x5F;
}

#if defined(__SSE2__)
// The bytes of `v` that are not printable ASCII, a bit each (bit i for byte i).
inline unsigned not_printable_bytes(__m128i v) {
  // Less 32, the printable bytes are those below 95 as unsigned bytes.
  const __m128i w = _mm_sub_epi8(v, _mm_set1_epi8(0x20));
  const __m128i edge = _mm_set1_epi8(0x5F);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(w, edge), w)));
}
#endif

// True when every byte is printable ASCII (also for no bytes).
bool all_printable(std::string_view bytes);

}  // namespace rentora
