#include "common/printable_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rentora {

bool all_printable(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
#if defined(__SSE2__)
  // Sixteen bytes a step: less 32, the printable ones are below 95.
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i last = _mm_set1_epi8(0x5E);
  for (; end - p >= 16; p += 16) {
    const __m128i w =
        _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), space);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(w, last), w)) != 0xFFFF) return false;
  }
#endif
  for (; p < end; ++p) {
    if (!printable(*p)) return false;
  }
  return true;
}

}  // namespace rentora
