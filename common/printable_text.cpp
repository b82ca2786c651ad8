/*
 * Checks sixteen bytes a step under SSE2, stopping at the first failure.
 */
#include "common/printable_text.h"

namespace rentora {

bool all_printable(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    if (not_printable_bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) != 0) {
      return false;
    }
  }
#endif
  // At most 15 bytes remain after the SSE2 steps; without SSE2, all.
  for (; p < end; ++p) {
    if (!printable(*p)) return false;
  }
  return true;
}

}  // namespace rentora
