#include "rentormn/reports/sort_table.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rentora {
namespace {

// The first eight character codes of a key as one number, zeros after a
// shorter key: keys whose numbers differ are in the order of their numbers;
// keys with the same number are compared whole.
std::uint64_t leading_codes(const std::string& key) {
  std::uint64_t codes = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    codes = codes << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return codes;
}

}  // namespace

void sort_slots(SortTable& table) {
  const auto n = static_cast<std::size_t>(table.slots());
  const std::vector<std::string>& keys = table.keys;
  // The exchanges are made on the slots' places (place[i]: the slot whose key
  // stands at i now, with its leading codes beside it); the keys and numbers
  // move once, at the end.
  std::vector<std::size_t> place(n + 1);
  std::vector<std::uint64_t> leading(n + 1);
  for (std::size_t i = 0; i <= n; ++i) {
    place[i] = i;
    leading[i] = leading_codes(keys[i]);
  }
  // Keys compare by their character codes, a shorter key before a longer one
  // it begins.
  auto less = [&](std::size_t a, std::size_t b) {
    if (leading[a] != leading[b]) return leading[a] < leading[b];
    return keys[place[a]] < keys[place[b]];
  };
  for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
    for (std::size_t i = 1; i + gap <= n; ++i) {
      for (std::size_t j = i; j > 0 && less(j + gap, j); j = j > gap ? j - gap : 0) {
        std::swap(place[j], place[j + gap]);
        std::swap(leading[j], leading[j + gap]);
      }
    }
  }
  std::vector<std::string> sorted_keys(n + 1);
  std::vector<int> sorted_numbers(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    sorted_keys[i] = std::move(table.keys[place[i]]);
    sorted_numbers[i] = table.numbers[place[i]];
  }
  table.keys = std::move(sorted_keys);
  table.numbers = std::move(sorted_numbers);
}

}  // namespace rentora
