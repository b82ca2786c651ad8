#include "common/cp437.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "common/printable_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#endif

namespace rentora::cp437 {
namespace {

constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

char32_t to_unicode(std::uint8_t c) {
  if (c < 0x20) return kLow[c];
  if (c == 0x7F) return 0x2302;
  if (c < 0x80) return c;
  return kHigh[c - 0x80];
}

std::optional<std::uint8_t> from_unicode(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return static_cast<std::uint8_t>(u);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == u) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

namespace {

// Writes the UTF-8 form of one code point at `o` (room for four bytes);
// returns the end.
char* put_utf8(char* o, char32_t u) {
  if (u < 0x80) {
    *o++ = static_cast<char>(u);
  } else if (u < 0x800) {
    *o++ = static_cast<char>(0xC0 | (u >> 6));
    *o++ = static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (u >> 12));
    *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (u & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (u >> 18));
    *o++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (u & 0x3F));
  }
  return o;
}

}  // namespace

void append_utf8(std::string& out, char32_t u) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(put_utf8(bytes, u) - bytes));
}

namespace {

#if defined(__SSE2__)
// Bytes looked at in one step.
constexpr std::size_t kStep = 16;

// How many of the sixteen bytes at `p` lead as printable ASCII (16 when all do).
unsigned plain_lead(const char* p) {
  const unsigned mask = not_printable_bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  return mask == 0 ? 16 : static_cast<unsigned>(std::countr_zero(mask));
}
#else
constexpr std::size_t kStep = 8;

// How many of the eight bytes at `p` lead as printable ASCII (8 when all do).
unsigned plain_lead(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  const std::uint64_t below_space = (w - kOnes * 0x20) & ~w & kTopBits;
  const std::uint64_t x = w ^ (kOnes * 0x7F);
  const std::uint64_t delete_char = (x - kOnes) & ~x & kTopBits;
  const std::uint64_t other = (w & kTopBits) | below_space | delete_char;
  if (other == 0) return 8;
  if constexpr (std::endian::native != std::endian::little) {
    unsigned n = 0;
    while (printable(p[n])) ++n;
    return n;
  }
  // A borrow only runs upward from a byte that is itself not plain, so the
  // lowest flagged byte is the first one.
  return static_cast<unsigned>(std::countr_zero(other)) / 8;
}
#endif

// Room the converted form of `size` bytes may need: three bytes a character
// and the slack of one wide step for whole-step copies.
std::size_t converted_room(std::size_t size) {
  return 3 * size + 32;
}

// Converts the byte at `p`, which is not printable ASCII, to `o`; both move
// on past what was taken and written. A text file leaves out a CR before an
// LF and each printer control sequence (an escape and its one command byte).
[[gnu::always_inline]] inline void convert_other(char*& o, const char*& p, const char* end,
                                                 bool text_file) {
  const char ch = *p++;
  const auto c = static_cast<std::uint8_t>(ch);
  if (text_file && c == '\r' && p < end && *p == '\n') {
    // A line end: the LF alone.
    *o++ = '\n';
    ++p;
  } else if (text_file && c == 0x1B) {
    // A printer control sequence (escape and its one command byte) means
    // nothing in a text file: it is left out rather than shown as glyphs.
    if (p < end) ++p;
  } else if (c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0x1B) {
    // Line ends, tabs, form feeds and escape bytes pass through as themselves.
    *o++ = ch;
  } else {
    o = put_utf8(o, to_unicode(c));
  }
}

// One step over the bytes at `p` (at least kStep of them): the step is stored
// whole at `o`, and both go on after its leading plain bytes only; true when
// all of them were plain.
[[gnu::always_inline]] inline bool plain_step(char*& o, const char*& p) {
  const unsigned n = plain_lead(p);
  std::memcpy(o, p, kStep);
  o += n;
  p += n;
  return n == kStep;
}

// Writes the UTF-8 form of `pc_text` at `o` (which has converted_room of
// it); returns the end. Runs of printable ASCII are copied a step at a time.
char* write_converted_by_steps(char* o, std::string_view pc_text, bool text_file) {
  const char* p = pc_text.data();
  const char* const end = p + pc_text.size();
  while (p < end) {
    if (static_cast<std::size_t>(end - p) >= kStep) {
      if (plain_step(o, p)) continue;
    } else if (printable(*p)) {
      *o++ = *p++;
      continue;
    }
    convert_other(o, p, end, text_file);
  }
  return o;
}

#if defined(__x86_64__) && defined(__SSE2__)
// The same with steps of 32 bytes, for processors with AVX2 (asked at run
// time); a shorter rest goes by the steps of 16.
__attribute__((target("avx2"))) char* write_converted_by_wide_steps(char* o,
                                                                   std::string_view pc_text,
                                                                   bool text_file) {
  const char* p = pc_text.data();
  const char* const end = p + pc_text.size();
  while (p < end) {
    const auto left = static_cast<std::size_t>(end - p);
    if (left >= 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      // As signed bytes, those below 32 and those from 128 up are both "less than 32".
      const __m256i other = _mm256_or_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), v),
                                            _mm256_cmpeq_epi8(v, _mm256_set1_epi8(0x7F)));
      const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(other));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), v);
      if (mask == 0) {
        o += 32;
        p += 32;
        continue;
      }
      const auto n = static_cast<unsigned>(std::countr_zero(mask));
      o += n;
      p += n;
    } else if (left >= kStep) {
      if (plain_step(o, p)) continue;
    } else if (printable(*p)) {
      *o++ = *p++;
      continue;
    }
    convert_other(o, p, end, text_file);
  }
  return o;
}

char* write_converted(char* o, std::string_view pc_text, bool text_file) {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide ? write_converted_by_wide_steps(o, pc_text, text_file)
              : write_converted_by_steps(o, pc_text, text_file);
}
#else
char* write_converted(char* o, std::string_view pc_text, bool text_file) {
  return write_converted_by_steps(o, pc_text, text_file);
}
#endif

void append_converted(std::string& out, std::string_view pc_text, bool text_file) {
  const std::size_t at = out.size();
  out.resize(at + converted_room(pc_text.size()));
  char* const end = write_converted(out.data() + at, pc_text, text_file);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

std::string to_utf8(std::string_view pc_text) {
  std::string out;
  append_converted(out, pc_text, false);
  return out;
}

void append_text_utf8(std::string& out, std::string_view printed) {
  append_converted(out, printed, true);
}

std::string_view text_utf8(std::string_view printed, ByteBuffer& room) {
  room.clear();
  char* const start = room.reserve(converted_room(printed.size()));
  char* const end = write_converted(start, printed, true);
  room.commit(static_cast<std::size_t>(end - start));
  return room.view();
}

std::string from_utf8(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    char32_t u = 0;
    std::size_t len = 1;
    if (b < 0x80) {
      u = b;
    } else if ((b & 0xE0) == 0xC0) {
      u = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      u = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      u = b & 0x07;
      len = 4;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    if (i + len > s.size()) {
      out.push_back('?');
      break;
    }
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cb = static_cast<std::uint8_t>(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      u = (u << 6) | (cb & 0x3F);
    }
    i += ok ? len : 1;
    if (!ok) {
      out.push_back('?');
      continue;
    }
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (auto c = from_unicode(u)) {
      out.push_back(static_cast<char>(*c));
    } else {
      out.push_back('?');
    }
  }
  return out;
}

}  // namespace rentora::cp437
