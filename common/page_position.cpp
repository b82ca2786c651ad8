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
  while (!bytes.empty()) {
    if (after_form_feed_) {
      // The line end sent with a form feed prints no line; text after the
      // form feed prints on the new form, and its line end counts.
      const char c = bytes.front();
      bytes.remove_prefix(1);
      if (c == '\f') {
        line_ = 0;
      } else if (c != '\r') {
        after_form_feed_ = false;
      }
      continue;
    }
    // Up to the next form feed, only the line ends move the paper.
    const std::size_t feed = bytes.find('\f');
    const std::string_view run = bytes.substr(0, feed);
    line_ = static_cast<int>((static_cast<std::size_t>(line_) + line_ends_in(run)) % kFormLines);
    if (feed == std::string_view::npos) return;
    line_ = 0;
    after_form_feed_ = true;
    bytes.remove_prefix(feed + 1);
  }
}

}  // namespace rentora
