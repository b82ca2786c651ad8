#include "support/printouts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace rentora::testing {

bool poppler_installed() {
  static const bool installed =
      std::system(
          "{ command -v pdfinfo && command -v pdftotext && command -v pdffonts; }"
          " >/dev/null 2>&1") == 0;
  return installed;
}

int pdf_pages(const std::string& pdf) {
  const std::string info = command_output("pdfinfo '" + pdf + "' 2>&1");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace rentora::testing
