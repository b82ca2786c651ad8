#include "common/cp437.h"

#include <array>
#include <cstddef>

#include "common/printable_text.h"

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

// The UTF-8 bytes of one code point.
struct Utf8Form {
  char bytes[4] = {};
  std::uint8_t size = 0;
};

constexpr Utf8Form utf8_form(char32_t u) {
  Utf8Form f;
  if (u < 0x80) {
    f.bytes[f.size++] = static_cast<char>(u);
  } else if (u < 0x800) {
    f.bytes[f.size++] = static_cast<char>(0xC0 | (u >> 6));
    f.bytes[f.size++] = static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    f.bytes[f.size++] = static_cast<char>(0xE0 | (u >> 12));
    f.bytes[f.size++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    f.bytes[f.size++] = static_cast<char>(0x80 | (u & 0x3F));
  } else {
    f.bytes[f.size++] = static_cast<char>(0xF0 | (u >> 18));
    f.bytes[f.size++] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    f.bytes[f.size++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    f.bytes[f.size++] = static_cast<char>(0x80 | (u & 0x3F));
  }
  return f;
}

// The UTF-8 form of every PC character, made once.
const std::array<Utf8Form, 256> kUtf8 = [] {
  std::array<Utf8Form, 256> forms{};
  for (std::size_t c = 0; c < forms.size(); ++c) {
    forms[c] = utf8_form(to_unicode(static_cast<std::uint8_t>(c)));
  }
  return forms;
}();

// Appends the UTF-8 form of `pc_text`, a byte at a time. A text file leaves
// out a CR before an LF and each printer control sequence (an escape and
// its one command byte).
void append_each(std::string& out, std::string_view pc_text, bool text_file) {
  const char* p = pc_text.data();
  const char* const end = p + pc_text.size();
  while (p < end) {
    const char c = *p++;
    if (printable(c)) {
      out += c;
    } else if (text_file && c == '\r' && p < end && *p == '\n') {
      // A line end: the LF alone.
      out += '\n';
      ++p;
    } else if (text_file && c == '\x1B') {
      // A printer control sequence means nothing in a text file: it is left
      // out rather than shown as glyphs.
      if (p < end) ++p;
    } else if (c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\x1B') {
      // Line ends, tabs, form feeds and escape bytes pass through as themselves.
      out += c;
    } else {
      const Utf8Form& f = kUtf8[static_cast<std::uint8_t>(c)];
      out.append(f.bytes, f.size);
    }
  }
}

// Printed bytes converted line by line: a line of printable ASCII stands as
// it is, with its line end (an LF alone for a text file). Where nothing
// changes at all (printable text and line ends for the screen's UTF-8) the
// bytes go at once; a text file's every line loses its CR, and the line
// that is found for that is tested then, in one pass over the bytes.
void append_converted(std::string& out, std::string_view pc_text, bool text_file) {
  if (!text_file && all_printable_or_line_ends(pc_text)) {
    out.append(pc_text);
    return;
  }
  while (!pc_text.empty()) {
    const std::size_t lf = pc_text.find('\n');
    const std::size_t length = lf == std::string_view::npos ? pc_text.size() : lf + 1;
    const std::string_view line = pc_text.substr(0, length);
    pc_text.remove_prefix(length);
    // The text before its line end, and whether that is a CR LF a text file
    // keeps as an LF alone.
    const bool ended = line.back() == '\n';
    const bool cr_lf = ended && line.size() > 1 && line[line.size() - 2] == '\r';
    const std::string_view text = line.substr(0, line.size() - (cr_lf ? 2 : ended ? 1 : 0));
    if (!all_printable(text)) {
      append_each(out, line, text_file);
    } else if (cr_lf && text_file) {
      out.append(line.substr(0, text.size() + 1));
      out.back() = '\n';
    } else {
      out.append(line);
    }
  }
}

}  // namespace

void append_utf8(std::string& out, char32_t u) {
  const Utf8Form f = utf8_form(u);
  out.append(f.bytes, f.size);
}

std::string to_utf8(std::string_view pc_text) {
  std::string out;
  append_converted(out, pc_text, false);
  return out;
}

void append_text_utf8(std::string& out, std::string_view printed) {
  append_converted(out, printed, true);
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
