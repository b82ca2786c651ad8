#include "common/page_position.h"

namespace rentora {

std::size_t line_ends_in(std::string_view bytes) {
  // Counted in fixed blocks, each place of a block counted apart in a byte
  // for up to 255 blocks and then added up: loops the compiler makes over
  // many bytes at a time.
  constexpr std::size_t kBlock = 16;
  constexpr int kBlocksPerCount = 255;
  const char* p = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t total = 0;
  std::size_t i = 0;
  while (size - i >= kBlock) {
    unsigned char counts[kBlock] = {};
    for (int b = 0; b < kBlocksPerCount && size - i >= kBlock; ++b, i += kBlock) {
      for (std::size_t k = 0; k < kBlock; ++k) {
        counts[k] = static_cast<unsigned char>(counts[k] + (p[i + k] == '\n' ? 1 : 0));
      }
    }
    for (const unsigned char count : counts) total += count;
  }
  for (; i < size; ++i) total += p[i] == '\n' ? 1 : 0;
  return total;
}

void PagePosition::follow(std::string_view bytes) {
  // Most sends hold no form feed: only their line ends move the paper.
  if (!after_form_feed_ && bytes.find('\f') == std::string_view::npos) {
    line_ = static_cast<int>((static_cast<std::size_t>(line_) + line_ends_in(bytes)) % kFormLines);
    return;
  }
  for (const char c : bytes) {
    switch (c) {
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
