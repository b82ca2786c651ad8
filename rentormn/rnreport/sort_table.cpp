#include "rentormn/rnreport/sort_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/text.h"

namespace rentora {
namespace {

// The first eight bytes of a key as a number in their order, zeros after a
// shorter key: keys whose numbers differ are in the order of their numbers.
std::uint64_t leading_bytes(const std::string& key) {
  char bytes[8] = {};
  std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), 8));
  return text::words::ordered_8(bytes);
}

}  // namespace

void sort_slots(SortTable& table) {
  const int n = table.slots();
  const auto& keys = table.keys;
  // Each slot's key is first given its rank among the keys (equal keys the
  // same rank), so that the exchanges compare numbers; they are the same
  // exchanges as on the keys themselves.
  struct Entry {
    std::uint64_t leading;
    int slot;
  };
  std::vector<Entry> by_key;
  by_key.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) by_key.push_back({leading_bytes(keys[static_cast<std::size_t>(i)]), i});
  std::sort(by_key.begin(), by_key.end(), [&keys](const Entry& a, const Entry& b) {
    if (a.leading != b.leading) return a.leading < b.leading;
    return text::less(keys[static_cast<std::size_t>(a.slot)], keys[static_cast<std::size_t>(b.slot)]);
  });
  std::vector<int> rank(static_cast<std::size_t>(n) + 1, 0);
  bool repeated = false;  // some key is the key of more than one slot
  int ranked = 0;
  for (std::size_t k = 0; k < by_key.size(); ++k) {
    const auto slot = static_cast<std::size_t>(by_key[k].slot);
    if (k > 0) {
      const auto before = static_cast<std::size_t>(by_key[k - 1].slot);
      if (by_key[k].leading == by_key[k - 1].leading && text::equal(keys[slot], keys[before])) {
        repeated = true;
      } else {
        ++ranked;
      }
    }
    rank[slot] = ranked;
  }

  // The exchanges are made on the slots' places; the keys and numbers are
  // put in the final order once at the end. Keys all different have one
  // order only, the one just found.
  std::vector<int> place(static_cast<std::size_t>(n) + 1, 0);
  if (!repeated) {
    for (std::size_t k = 0; k < by_key.size(); ++k) place[k + 1] = by_key[k].slot;
  } else {
    for (int i = 0; i <= n; ++i) place[static_cast<std::size_t>(i)] = i;
    auto rank_at = [&](int j) {
      return rank[static_cast<std::size_t>(place[static_cast<std::size_t>(j)])];
    };
    for (int gap = n / 2; gap > 0; gap /= 2) {
      for (int i = 1; i <= n - gap; ++i) {
        for (int j = i; j > 0; j -= gap) {
          if (!(rank_at(j + gap) < rank_at(j))) break;
          std::swap(place[static_cast<std::size_t>(j)], place[static_cast<std::size_t>(j + gap)]);
        }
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
