#pragma once
// The release of Rentora the three programs belong to, as the build names it.
#include <string>

namespace rentora {

// "1.0.0"
const char* release();
// The line --version prints: "rentormn (Rentora) 1.0.0".
std::string version_line(const std::string& program);

}  // namespace rentora
