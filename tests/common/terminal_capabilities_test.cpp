/*
 * Checks that background colour erase is looked up by terminal type, given by name or taken from
 * TERM.
 */
#include "common/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace rentora {
namespace {

TEST(TerminalCapabilities, BackgroundColourEraseComesFromTheTerminfoEntry) {
  struct Case {
    const char* type;
    bool bce;
  };
  // An unknown or empty type must give false, not an error.
  for (const Case& c : {Case{"xterm", true}, Case{"linux", true}, Case{"screen-bce", true},
                        Case{"screen", false}, Case{"tmux", false}, Case{"dumb", false},
                        Case{"no-such-terminal", false}, Case{"", false}}) {
    EXPECT_EQ(TerminalCapabilities::of(c.type).background_colour_erase, c.bce) << c.type;
  }
}

TEST(TerminalCapabilities, WithoutTermNothingIsAssumed) {
  const char* was = std::getenv("TERM");
  // Copied before TERM changes, since getenv's pointer may not survive setenv or unsetenv; nullopt
  // keeps unset apart from empty.
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  ::unsetenv("TERM");
  EXPECT_FALSE(TerminalCapabilities::of().background_colour_erase);
  ::setenv("TERM", "xterm", 1);
  // Fails if of() kept its answer from the call made without TERM.
  EXPECT_TRUE(TerminalCapabilities::of().background_colour_erase);
  if (saved) {
    ::setenv("TERM", saved->c_str(), 1);
  } else {
    ::unsetenv("TERM");
  }
}

}  // namespace
}  // namespace rentora
