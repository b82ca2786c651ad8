// build/rentora: the office's data checker, backup, restore and export.
#include <iostream>
#include <string>
#include <vector>

#include "common/clock.h"
#include "rentora/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  rentora::SystemClock clock;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return rentora::tool::run_rentora(args, std::cout, std::cerr, clock);
}
