#include "rentormn/reports/surname_key.h"

#include <bit>

#include "common/tenant_markers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rentora {
namespace {

// Where the name ends without its trailing spaces (most of a name field).
std::size_t end_without_spaces(std::string_view name) {
  std::size_t end = name.size();
#if defined(__SSE2__)
  // Sixteen bytes a step from the end: the last byte that is no space.
  for (; end >= 16; end -= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name.data() + end - 16));
    const auto others =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')))) & 0xFFFFu;
    if (others != 0) return end - 16 + static_cast<std::size_t>(std::bit_width(others));
  }
#endif
  while (end > 0 && name[end - 1] == ' ') --end;
  return end;
}

}  // namespace

std::string surname_key(std::string_view name) {
  if (tenant::is_vacant_name(name)) return "VACANT";

  // The "+" marks the word to sort by when it is not the last one.
  const std::size_t plus = name.find('+');
  if (plus != std::string_view::npos) {
    if (plus == 0) return std::string(name.substr(1));
    std::size_t j = plus;  // walks back over the word before the "+"
    while (j > 0 && name[j - 1] != ' ') --j;
    if (j == 0) return std::string(name);  // no space before the "+": the whole field
    return std::string(name.substr(j, plus - j));
  }

  // The last word, with the character that follows it in the field.
  const std::size_t end = end_without_spaces(name);  // one past the last character of the word
  if (end == 0) return {};
  std::size_t begin = end;
  while (begin > 0 && name[begin - 1] != ' ') --begin;
  return std::string(name.substr(begin, end - begin + 1));
}

}  // namespace rentora
