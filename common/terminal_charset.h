#pragma once
// The terminal's character set, as the user's locale names it: the bytes
// that show each PC character, and the PC characters of what is typed. Both
// are worked out once, when the terminal is taken over, so that a cell costs
// a table look-up. A character the set lacks is shown by a plain ASCII
// stand-in ('#' for blocks and shades, '+', '-', '=', '|' for box lines, the
// transliteration for others, '?' when there is none); a typed character
// that code page 437 lacks is taken as its transliteration (Í as I), and
// dropped only when it has none.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rentora {

class TerminalCharset {
 public:
  // The set named as nl_langinfo(CODESET) names it: "UTF-8", "ISO-8859-1",
  // "ANSI_X3.4-1968" (ASCII). A set the system cannot convert is taken as
  // ASCII.
  explicit TerminalCharset(std::string_view codeset);
  // The UTF-8 set, shared.
  static const TerminalCharset& utf8();
  // The character set of the user's locale: setlocale(LC_CTYPE, "") and its
  // CODESET. For a locale the system does not have, the set its name gives
  // ("en_US.UTF-8"), as the terminal most likely uses it; else ASCII.
  static std::string locale_codeset();

  const std::string& codeset() const { return codeset_; }
  bool is_utf8() const { return utf8_; }

  // Appends the bytes that show PC character c: one for a single-byte set,
  // never a byte of 0x80-0x9F, which terminals take as control codes.
  void append(std::string& out, std::uint8_t c) const {
    const Shown& s = shown_[c];
    out.append(s.bytes.data(), s.size);
  }
  std::string_view shown(std::uint8_t c) const { return {shown_[c].bytes.data(), shown_[c].size}; }

  // One typed character at the front of `input`, whose first byte is 0x80
  // or above: how many bytes it takes (0 while it is not complete), and its
  // PC text: one character, several plain ones (€ as EUR), or none.
  struct Typed {
    std::size_t length = 0;
    std::string pc;
  };
  Typed typed(std::string_view input) const;

 private:
  struct Shown {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
  };
  // What a typed byte of 0x80-0xFF is on its own.
  enum class Lead : std::uint8_t { kCharacter, kInvalid, kBegins };

  std::string codeset_;
  bool utf8_ = false;
  std::array<Shown, 256> shown_{};
  std::array<Lead, 128> lead_{};
  std::array<std::string, 128> single_;  // the PC text of a kCharacter byte
};

}  // namespace rentora
