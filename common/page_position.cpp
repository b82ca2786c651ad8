#include "common/page_position.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rentora {

namespace {

// Calls `visit` with each byte below 13 among the bytes (the line ends and
// form feeds are among them; text has few), in order, while it returns true;
// false when it stopped. Sixteen bytes a step where the compiler targets
// SSE2, the last step overlapping the one before it.
template <typename Visit>
bool each_byte_below_13(std::string_view bytes, Visit visit) {
  const char* p = bytes.data();
  const std::size_t size = bytes.size();
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i below_13 = _mm_set1_epi8(12);
    auto step = [&](const char* at, unsigned keep) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, below_13), v);
      for (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(low)) & keep; m != 0; m &= m - 1) {
        if (!visit(at[std::countr_zero(m)])) return false;
      }
      return true;
    };
    const char* const last = p + size - 16;
    for (; p < last; p += 16) {
      if (!step(p, 0xFFFF)) return false;
    }
    // The last sixteen bytes, of which only those not yet looked at count.
    const auto seen = static_cast<unsigned>(p - last);
    return step(last, (0xFFFFu << seen) & 0xFFFF);
  }
#endif
  for (std::size_t i = 0; i < size; ++i) {
    if (static_cast<unsigned char>(p[i]) < 13 && !visit(p[i])) return false;
  }
  return true;
}

}  // namespace

bool may_move_paper(std::string_view bytes) {
  return !each_byte_below_13(bytes, [](char) { return false; });
}

void PagePosition::follow(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  // Most sends hold no form feed: only their line ends move the paper.
  if (!after_form_feed_) {
    int lines = 0;
    const bool no_form_feed = each_byte_below_13(bytes, [&lines](char c) {
      lines += c == '\n' ? 1 : 0;
      return c != '\f';
    });
    if (no_form_feed) {
      line_ = (line_ + lines) % kFormLines;
      return;
    }
  }
  while (p < end) {
    switch (*p++) {
      case '\f':
        line_ = 0;
        after_form_feed_ = true;
        break;
      case '\n':
        if (after_form_feed_) {
          after_form_feed_ = false;
        } else if (++line_ == kFormLines) {
          line_ = 0;
        }
        break;
      case '\r':
        break;
      default:
        after_form_feed_ = false;  // text after the form feed prints on the new form
        break;
    }
  }
}

}  // namespace rentora
