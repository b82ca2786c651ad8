#include "common/terminal_capabilities.h"

#include <term.h>
#include <unistd.h>

namespace rentora {

TerminalCapabilities TerminalCapabilities::of(const char* type) {
  TerminalCapabilities caps;
  int status = 0;
  // 0 when the entry was found (status 1); else the status says why not.
  if (::setupterm(type, STDOUT_FILENO, &status) != 0 || status != 1) return caps;
  caps.background_colour_erase = ::tigetflag(const_cast<char*>("bce")) > 0;
  ::del_curterm(cur_term);
  return caps;
}

}  // namespace rentora
