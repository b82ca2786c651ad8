/*
 * Turns a document's fields into a file name stem: the name is folded byte by byte to capitals and
 * digits, through a table for accented letters, then joined between the formatted number and the
 * kind.
 */
#include "common/tenant_document.h"

#include <cstdio>
#include <string_view>

namespace rentora {
namespace {

// The letters of the PC character set from 128 on, without their accents
// (0 for the characters that are no letters).
const char* plain_letter(unsigned char c) {
  static constexpr const char* kFrom128[] = {
      "C", "U", "E", "A", "A", "A", "A", "C", "E", "E", "E", "I", "I", "I", "A", "A",    // 128
      "E", "AE", "AE", "O", "O", "O", "U", "U", "Y", "O", "U", nullptr, nullptr,         // 144
      nullptr, nullptr, "F", "A", "I", "O", "U", "N", "N"};                               // 160
  // Covers 128 to 165; a null entry inside the table, such as 155, counts as no letter too.
  if (c >= 128 && c - 128 < static_cast<int>(std::size(kFrom128))) return kFrom128[c - 128];
  if (c == 225) return "SS";  // the sharp s
  return nullptr;
}

}  // namespace

std::string file_name_part(std::string_view name) {
  std::string part;
  bool gap = false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    std::string_view letters;
    char one = 0;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      one = static_cast<char>(c);
    } else if (c >= 'a' && c <= 'z') {
      one = static_cast<char>(c - 'a' + 'A');
    } else if (const char* plain = plain_letter(c)) {
      letters = plain;
    }
    if (one != 0) letters = std::string_view(&one, 1);
    if (letters.empty()) {
      gap = true;
      continue;
    }
    // The dash waits for the next kept letter, so "SMITH, MARY " gives "SMITH-MARY" with nothing
    // trailing.
    if (gap && !part.empty()) part += '-';
    gap = false;
    part += letters;
  }
  return part;
}

std::string document_file_stem(const TenantDocument& d) {
  // The widths are minimums: number 12345 prints all five digits, and even the longest values fit
  // in 64 bytes.
  char head[64];
  std::snprintf(head, sizeof head, "%08ld-%c%04d", d.day, d.inactive ? 'R' : 'P', d.number);
  std::string stem = head;
  const std::string name = file_name_part(d.name_in_file);
  if (!name.empty()) stem += "-" + name;
  return stem + "-" + d.kind;
}

}  // namespace rentora
