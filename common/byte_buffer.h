#pragma once
// A growing run of bytes appended to in place: the printer's held lines.
// Appends cost a bounds test and a copy; the room grows by doubling and is
// kept when the bytes are taken out. Short copies and runs of spaces, the
// pieces of a printed line, are made without a library call.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/printable_text.h"

namespace rentora {

class ByteBuffer {
 public:
  std::size_t size() const { return size_; }
  std::string_view view() const { return std::string_view(data_.get(), size_); }

  void append(const char* bytes, std::size_t n) {
    if (n + kSlack > room_ - size_) grow(n);
    copy(data_.get() + size_, bytes, n);
    size_ += n;
  }
  void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
  // `n` spaces.
  void spaces(std::size_t n) {
    if (n + kSlack > room_ - size_) grow(n);
    // Whole words of spaces, the last one reaching into the slack.
    char* const o = data_.get() + size_;
    for (std::size_t i = 0; i < n; i += 8) std::memcpy(o + i, "        ", 8);
    size_ += n;
  }
  // Copies `n` bytes to `o`; pieces of up to 32 bytes without a library call.
  static void copy(char* o, const char* bytes, std::size_t n) {
    if (n > 16 && n <= 32) {
      std::memcpy(o, bytes, 16);
      std::memcpy(o + n - 16, bytes + n - 16, 16);
    } else if (n >= 8 && n <= 16) {
      // Two words that overlap in the middle cover the whole piece.
      std::memcpy(o, bytes, 8);
      std::memcpy(o + n - 8, bytes + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(o, bytes, 4);
      std::memcpy(o + n - 4, bytes + n - 4, 4);
    } else if (n < 4) {
      // One to three bytes: the first, the middle and the last cover them.
      if (n > 0) {
        o[0] = bytes[0];
        o[n / 2] = bytes[n / 2];
        o[n - 1] = bytes[n - 1];
      }
    } else {
      std::memcpy(o, bytes, n);
    }
  }
  // The same copy, telling whether a byte that is not printable ASCII (a
  // line end, a form feed or another control byte, or a character from 128
  // up) is among the bytes; it is told from the words the copy loads, not
  // from the bytes just stored.
  [[gnu::always_inline]] static bool copy_telling_other(char* o, const char* bytes,
                                                        std::size_t n) {
#if defined(__SSE2__)
    auto other = [](__m128i v) { return not_printable_bytes(v) != 0; };
    if (n > 16 && n <= 32) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + n - 16), b);
      return other(a) || other(b);
    }
    if (n >= 8 && n <= 16) {
      const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
      const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + n - 8));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), a);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o + n - 8), b);
      return other(_mm_unpacklo_epi64(a, b));
    }
    if (n >= 4 && n < 8) {
      int a, b;
      std::memcpy(&a, bytes, 4);
      std::memcpy(&b, bytes + n - 4, 4);
      std::memcpy(o, &a, 4);
      std::memcpy(o + n - 4, &b, 4);
      // The other eight places hold spaces.
      return other(_mm_set_epi32(0x20202020, 0x20202020, b, a));
    }
#endif
    if (n > 0 && n < 4) {
      // The first, the middle and the last byte are all of them.
      const char first = bytes[0], middle = bytes[n / 2], last = bytes[n - 1];
      o[0] = first;
      o[n / 2] = middle;
      o[n - 1] = last;
      return !printable(first) || !printable(middle) || !printable(last);
    }
    copy(o, bytes, n);
    return !all_printable(std::string_view(bytes, n));
  }
  // Makes room for `n` more bytes (and the slack) and gives where they go;
  // `commit` then counts the bytes written there.
  char* reserve(std::size_t n) {
    if (n + kSlack > room_ - size_) grow(n);
    return data_.get() + size_;
  }
  void commit(std::size_t n) { size_ += n; }
  // Takes the first `n` bytes out; the rest moves to the front.
  void erase_front(std::size_t n) {
    if (n >= size_) {
      size_ = 0;
      return;
    }
    std::memmove(data_.get(), data_.get() + n, size_ - n);
    size_ -= n;
  }
  void clear() { size_ = 0; }
  // Keeps the first `n` bytes (n at most size()).
  void truncate(std::size_t n) { size_ = n; }

 private:
  // Room always left beyond the bytes, for whole-word stores.
  static constexpr std::size_t kSlack = 16;

  void grow(std::size_t n) {
    std::size_t room = room_ < 256 ? 256 : room_;
    while (room - size_ < n + kSlack) room *= 2;
    auto bigger = std::make_unique_for_overwrite<char[]>(room);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    room_ = room;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t room_ = 0;
};

}  // namespace rentora
