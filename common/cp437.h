#pragma once
// The PC character set (code page 437): the 8-bit text of the data files, the
// screen cells and the printer, and its mapping to Unicode for the terminal
// and for printer destinations that are plain text files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rentora::cp437 {

inline constexpr char kFullBlock = '\xDB';  // character 219, the solid block

// Unicode code point shown for a PC character (control codes show their glyphs).
char32_t to_unicode(std::uint8_t c);

// The PC character for a code point, when the character set has one.
std::optional<std::uint8_t> from_unicode(char32_t u);

// UTF-8 text for PC-character-set bytes.
std::string to_utf8(std::string_view pc_text);

// Appends the UTF-8 text of printed bytes to `out`, for a plain text file:
// as to_utf8, with each CR directly before an LF left out, and each printer
// control sequence (an escape and its one command byte) left out.
void append_text_utf8(std::string& out, std::string_view printed);

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t u);

// PC-character-set bytes for UTF-8 text; characters the set lacks become '?'.
std::string from_utf8(std::string_view utf8);

}  // namespace rentora::cp437
