#include "rentormn/rnreport/sort_table.h"

#include <utility>

#include "common/text.h"

namespace rentora {

void sort_slots(SortTable& table) {
  const int n = table.slots();
  auto& keys = table.keys;
  auto& numbers = table.numbers;
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= n - gap; ++i) {
      for (int j = i; j > 0; j -= gap) {
        const auto a = static_cast<std::size_t>(j);
        const auto b = static_cast<std::size_t>(j + gap);
        if (!text::less(keys[b], keys[a])) break;
        std::swap(keys[a], keys[b]);
        std::swap(numbers[a], numbers[b]);
      }
    }
  }
}

}  // namespace rentora
