#include "common/page_position.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rentora {

namespace {

#if defined(__SSE2__)
// Line ends among the bytes, or -1 when a form feed is among them: sixteen
// bytes a step, the last step overlapping the one before it.
int line_ends_without_form_feed(const char* p, const char* end) {
  const auto size = static_cast<std::size_t>(end - p);
  if (size < 16) {
    int lines = 0;
    for (; p < end; ++p) {
      if (*p == '\f') return -1;
      lines += *p == '\n' ? 1 : 0;
    }
    return lines;
  }
  const __m128i below_13 = _mm_set1_epi8(12);
  int lines = 0;
  auto step = [&](const char* at, unsigned keep) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Bytes 0-12, among them the line ends and form feeds: few, one at a time.
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, below_13), v);
    for (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(low)) & keep; m != 0; m &= m - 1) {
      const char c = at[std::countr_zero(m)];
      if (c == '\f') return false;
      lines += c == '\n' ? 1 : 0;
    }
    return true;
  };
  const char* const last = end - 16;
  for (; p < last; p += 16) {
    if (!step(p, 0xFFFF)) return -1;
  }
  // The last sixteen bytes, of which only those not yet looked at count.
  const auto seen = static_cast<unsigned>(p - last);
  if (!step(last, (0xFFFFu << seen) & 0xFFFF)) return -1;
  return lines;
}
#else
int line_ends_without_form_feed(const char* p, const char* end) {
  const auto n = static_cast<std::size_t>(end - p);
  if (std::memchr(p, '\f', n) != nullptr) return -1;
  int lines = 0;
  for (; p < end; ++p) lines += *p == '\n' ? 1 : 0;
  return lines;
}
#endif

}  // namespace

bool may_move_paper(std::string_view bytes) {
  const char* p = bytes.data();
  const std::size_t size = bytes.size();
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i below_13 = _mm_set1_epi8(12);
    auto low = [&](const char* at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, below_13), v)) != 0;
    };
    // Sixteen bytes a step, the last step overlapping the one before it.
    const char* const last = p + size - 16;
    for (; p < last; p += 16) {
      if (low(p)) return true;
    }
    return low(last);
  }
#endif
  for (std::size_t i = 0; i < size; ++i) {
    if (static_cast<unsigned char>(p[i]) < 13) return true;
  }
  return false;
}

void PagePosition::follow(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  // Most sends hold no form feed: only their line ends move the paper.
  if (!after_form_feed_) {
    const int lines = line_ends_without_form_feed(p, end);
    if (lines >= 0) {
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
