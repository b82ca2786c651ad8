#include "common/terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/cp437.h"

namespace rentora {
namespace {

constexpr const char* kAscii = "ANSI_X3.4-1968";

// One conversion between two character sets.
class Conversion {
 public:
  enum class Result { kDone, kIncomplete, kInvalid };

  Conversion(const std::string& from, const std::string& to)
      : cd_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Conversion() {
    if (ok()) ::iconv_close(cd_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole of `in` into `out`, from the initial state.
  Result run(std::string_view in, std::string& out) {
    out.assign(in.size() * 8 + 16, '\0');
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* from = const_cast<char*>(in.data());
    std::size_t from_left = in.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    if (::iconv(cd_, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1)) {
      const int e = errno;
      out.clear();
      return e == EINVAL ? Result::kIncomplete : Result::kInvalid;
    }
    ::iconv(cd_, nullptr, nullptr, &to, &to_left);  // the shift back to the initial state
    out.resize(static_cast<std::size_t>(to - out.data()));
    return Result::kDone;
  }

 private:
  iconv_t cd_;
};

// Transliteration follows the rules of the C.UTF-8 locale, which every
// glibc system has, so that it does not hang on which locales a machine
// carries (the plain C locale has none for accented letters). Without it,
// the program's own locale's rules apply. The locale is made once and kept.
class TransliterationRules {
 public:
  TransliterationRules() {
    static const locale_t rules = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (rules != locale_t{}) before_ = ::uselocale(rules);
  }
  ~TransliterationRules() {
    if (before_ != locale_t{}) ::uselocale(before_);
  }
  TransliterationRules(const TransliterationRules&) = delete;
  TransliterationRules& operator=(const TransliterationRules&) = delete;

 private:
  locale_t before_{};
};

// Transliteration into one set, under the rules above.
class Transliteration {
 public:
  explicit Transliteration(const std::string& codeset) : to_("UTF-8", codeset + "//TRANSLIT") {}

  // The transliteration of one UTF-8 character, when it has one.
  std::string of(std::string_view utf8_char) {
    std::string out;
    if (!to_.ok() || to_.run(utf8_char, out) != Conversion::Result::kDone) return {};
    // A character without a transliteration comes out as '?'.
    if (out.find('?') != std::string::npos) return {};
    return out;
  }

 private:
  TransliterationRules rules_;
  Conversion to_;
};

bool is_utf8_name(std::string_view name) {
  std::string n;
  for (char c : name) {
    if (c != '-' && c != '_') n.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  }
  return n == "UTF8";
}

// A byte a terminal shows as one character: not a control code.
bool plain_byte(const std::string& s) {
  if (s.size() != 1) return false;
  const auto b = static_cast<unsigned char>(s[0]);
  return b >= 0x20 && b != 0x7F && !(b >= 0x80 && b <= 0x9F);
}

// The plain ASCII stand-in for a block, shade or box line, or 0.
char stand_in(std::uint8_t c) {
  switch (c) {
    case 0xB0:  // shades
    case 0xB1:
    case 0xB2:
    case 0xDB:  // blocks
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
    case 0xFE:
      return '#';
    case 0xB3:  // vertical lines
    case 0xBA:
      return '|';
    case 0xC4:  // horizontal lines
      return '-';
    case 0xCD:
      return '=';
    default:
      return c >= 0xB4 && c <= 0xDA ? '+' : 0;  // corners, tees and crossings
  }
}

// The PC text of one typed character given as UTF-8: its PC character, else
// its plain transliteration, else nothing.
std::string pc_text(std::string_view utf8_char, Transliteration& to_ascii) {
  const std::string pc = cp437::from_utf8(utf8_char);
  if (pc.size() == 1 && pc != "?") return pc;
  std::string plain = to_ascii.of(utf8_char);
  for (char c : plain) {
    if (c < 0x20 || c > 0x7E) return {};
  }
  return plain;
}

}  // namespace

TerminalCharset::TerminalCharset(std::string_view codeset) : codeset_(codeset) {
  utf8_ = is_utf8_name(codeset_);
  if (utf8_) {
    codeset_ = "UTF-8";
  } else if (!Conversion("UTF-8", codeset_).ok() || !Conversion(codeset_, "UTF-8").ok()) {
    codeset_ = kAscii;
  }
  std::string utf8_char, out;
  const auto keep = [&](std::uint8_t pc, const std::string& bytes) {
    Shown& s = shown_[pc];
    s.size = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(s.bytes.data(), bytes.data(), bytes.size());
  };

  if (utf8_) {
    // Every character is there; a typed byte of 0xC2-0xF4 begins one, other
    // bytes from 0x80 are never a character's first.
    for (int c = 0; c < 256; ++c) {
      utf8_char.clear();
      cp437::append_utf8(utf8_char, cp437::to_unicode(static_cast<std::uint8_t>(c)));
      keep(static_cast<std::uint8_t>(c), utf8_char);
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
      lead_[static_cast<std::size_t>(b - 0x80)] =
          b >= 0xC2 && b <= 0xF4 ? Lead::kBegins : Lead::kInvalid;
    }
    return;
  }

  Conversion to_set("UTF-8", codeset_);
  Transliteration to_set_plainly(codeset_);
  for (int c = 0; c < 256; ++c) {
    const auto pc = static_cast<std::uint8_t>(c);
    utf8_char.clear();
    cp437::append_utf8(utf8_char, cp437::to_unicode(pc));
    if (to_set.run(utf8_char, out) != Conversion::Result::kDone || !plain_byte(out)) {
      if (const char s = stand_in(pc)) {
        out.assign(1, s);
      } else {
        out = to_set_plainly.of(utf8_char);
        if (!plain_byte(out)) out = "?";
      }
    }
    keep(pc, out);
  }

  Conversion from_set(codeset_, "UTF-8");
  Transliteration to_ascii(kAscii);
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::size_t i = static_cast<std::size_t>(b - 0x80);
    switch (from_set.run(std::string(1, static_cast<char>(b)), utf8_char)) {
      case Conversion::Result::kDone:
        lead_[i] = Lead::kCharacter;
        single_[i] = pc_text(utf8_char, to_ascii);
        break;
      case Conversion::Result::kIncomplete:
        lead_[i] = Lead::kBegins;
        break;
      case Conversion::Result::kInvalid:
        lead_[i] = Lead::kInvalid;
        break;
    }
  }
}

const TerminalCharset& TerminalCharset::utf8() {
  static const TerminalCharset set("UTF-8");
  return set;
}

std::string TerminalCharset::locale_codeset() {
  if (::setlocale(LC_CTYPE, "") != nullptr) return ::nl_langinfo(CODESET);
  // The locale named is not on this machine: its name may still say which
  // set the terminal uses ("en_US.UTF-8", "de_DE.ISO-8859-1@euro").
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name == nullptr || *name == '\0') continue;
    const std::string_view n(name);
    const std::size_t dot = n.find('.');
    if (dot == std::string_view::npos) break;
    const std::string_view set = n.substr(dot + 1, n.find('@', dot) - dot - 1);
    return is_utf8_name(set) ? "UTF-8" : std::string(set);
  }
  return kAscii;
}

TerminalCharset::Typed TerminalCharset::typed(std::string_view input) const {
  const auto first = static_cast<unsigned char>(input[0]);
  if (first < 0x80) return {1, std::string(1, static_cast<char>(first))};
  const std::size_t i = first - 0x80u;
  switch (lead_[i]) {
    case Lead::kCharacter:
      return {1, single_[i]};
    case Lead::kInvalid:
      return {1, {}};
    case Lead::kBegins:
      break;
  }
  // A character of several bytes: the shortest start of the input that
  // converts is the character.
  constexpr std::size_t kLongest = 8;
  Conversion from_set(codeset_, "UTF-8");
  std::string utf8_char;
  for (std::size_t n = 2; n <= std::min(input.size(), kLongest); ++n) {
    switch (from_set.run(input.substr(0, n), utf8_char)) {
      case Conversion::Result::kDone: {
        Transliteration to_ascii(kAscii);
        return {n, pc_text(utf8_char, to_ascii)};
      }
      case Conversion::Result::kInvalid:
        return {1, {}};
      case Conversion::Result::kIncomplete:
        break;
    }
  }
  if (input.size() >= kLongest) return {1, {}};
  return {0, {}};
}

}  // namespace rentora
