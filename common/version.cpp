/*
 * Joins the release text fixed at compile time into the line a program prints.
 */
#include "common/version.h"

#ifndef RENTORA_VERSION
#error "the build defines RENTORA_VERSION"
#endif

namespace rentora {

const char* release() {
  return RENTORA_VERSION;
}

std::string version_line(const std::string& program) {
  return program + " (Rentora) " + release() + "\n";
}

}  // namespace rentora
