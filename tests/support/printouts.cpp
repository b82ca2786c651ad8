/*
 * Turns printouts into pages of text lines that can be compared. PDFs go through poppler's
 * command-line tools and plain printouts through a page cutter, and text_lines evens out the
 * spacing of both.
 */
#include "support/printouts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/cp437.h"

namespace rentora::testing {

bool poppler_installed() {
  // The shell check runs once per process; later calls reuse its answer.
  static const bool installed =
      std::system(
          "{ command -v pdfinfo && command -v pdftotext && command -v pdffonts; }"
          " >/dev/null 2>&1") == 0;
  return installed;
}

int pdf_pages(const std::string& pdf) {
  const std::string info = command_output("pdfinfo '" + pdf + "' 2>&1");
  const auto at = info.find("Pages:");
  // stoi skips the padding after the label and stops at the line end, so "Pages:   3" gives 3.
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  // Directory iteration has no set order, so sorting keeps comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::string part;
  // getline keeps empty pieces in the middle but adds none after a final separator: "a,,b," gives
  // "a", "" and "b".
  std::istringstream in(text);
  while (std::getline(in, part, at)) parts.push_back(part);
  return parts;
}

std::vector<Page> plain_pages(const std::string& printed) {
  std::string text;
  cp437::append_text_utf8(text, printed);
  std::vector<Page> pages;
  Page page;
  for (const std::string& line : split(text, '\n')) {
    std::string rest = line;
    if (!rest.empty() && rest[0] == '\f') {
      // A feed right after a 66th line finds the page already stored and empty, so it adds no
      // blank page.
      if (!page.empty()) pages.push_back(page);
      page.clear();
      continue;
    }
    page.push_back(rest);
    if (page.size() == 66) {
      pages.push_back(page);
      page.clear();
    }
  }
  if (!page.empty()) pages.push_back(page);
  return pages;
}

std::vector<std::string> text_lines(const Page& page) {
  std::vector<std::string> out;
  for (const std::string& line : page) {
    std::string squeezed;
    for (char c : line) {
      // Drops a space at the start of the line or after another space, so "  A   B" becomes "A B".
      if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
      squeezed += c;
    }
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    if (!squeezed.empty()) out.push_back(squeezed);
  }
  return out;
}

std::vector<std::vector<std::string>> pdf_text_lines(const std::string& pdf) {
  auto pages = split(command_output("pdftotext -layout '" + pdf + "' -"), '\f');
  // The text ends with a form feed after its last page.
  if (!pages.empty() && pages.back().find_first_not_of("\n ") == std::string::npos) {
    pages.pop_back();
  }
  std::vector<std::vector<std::string>> out;
  for (const std::string& page : pages) out.push_back(text_lines(split(page, '\n')));
  return out;
}

}  // namespace rentora::testing
