#include "rentormn/rnreport/sort_table.h"

#include <utility>

#include "common/text.h"

namespace rentora {

void sort_slots(SortTable& table) {
  const int n = table.slots();
  // The exchanges are made on the slots' places, not on their keys; the keys
  // and numbers are put in the final order once at the end.
  std::vector<int> place(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) place[static_cast<std::size_t>(i)] = i;
  const auto& keys = table.keys;
  auto key = [&](int j) -> const std::string& {
    return keys[static_cast<std::size_t>(place[static_cast<std::size_t>(j)])];
  };
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= n - gap; ++i) {
      for (int j = i; j > 0; j -= gap) {
        if (!text::less(key(j + gap), key(j))) break;
        std::swap(place[static_cast<std::size_t>(j)], place[static_cast<std::size_t>(j + gap)]);
      }
    }
  }
  std::vector<std::string> sorted_keys(keys.size());
  std::vector<int> sorted_numbers(keys.size(), 0);
  for (std::size_t i = 0; i < place.size(); ++i) {
    const auto from = static_cast<std::size_t>(place[i]);
    sorted_keys[i] = std::move(table.keys[from]);
    sorted_numbers[i] = table.numbers[from];
  }
  table.keys = std::move(sorted_keys);
  table.numbers = std::move(sorted_numbers);
}

}  // namespace rentora
