#pragma once
// What the terminal can do beyond the escape sequences that every terminal
// in use understands, from its terminfo entry.

namespace rentora {

struct TerminalCapabilities {
  // Background colour erase: an erase fills with the background colour set
  // (xterm, the Linux console), not with the terminal's own default (GNU
  // screen without defbce, tmux).
  bool background_colour_erase = false;

  // The capabilities of terminal type `type` ($TERM when null). A missing or
  // unknown type, or a machine without its terminfo entry, has none of them.
  static TerminalCapabilities of(const char* type = nullptr);
};

}  // namespace rentora
