#include "rentormn/reports/sort_table.h"

#include <algorithm>
#include <array>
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

struct Entry {
  std::uint64_t leading;
  int slot;
};

// Puts the entries in the order of their leading bytes, a byte at a time
// from the last (each pass keeps the order of the one before); a byte that
// all entries share takes no pass.
void order_by_leading_bytes(std::vector<Entry>& entries) {
  constexpr std::size_t kBytes = 8;
  std::array<std::array<std::size_t, 256>, kBytes> counts{};
  for (const Entry& e : entries) {
    for (std::size_t b = 0; b < kBytes; ++b) ++counts[b][(e.leading >> (8 * b)) & 0xFF];
  }
  std::vector<Entry> other(entries.size());
  for (std::size_t b = 0; b < kBytes; ++b) {
    auto& count = counts[b];
    const std::size_t first = (entries.front().leading >> (8 * b)) & 0xFF;
    if (count[first] == entries.size()) continue;
    std::size_t at = 0;
    for (std::size_t& c : count) at += std::exchange(c, at);
    for (const Entry& e : entries) other[count[(e.leading >> (8 * b)) & 0xFF]++] = e;
    entries.swap(other);
  }
}

}  // namespace

void sort_slots(SortTable& table) {
  const int n = table.slots();
  const auto& keys = table.keys;
  // Each slot's key is first given its rank among the keys (equal keys the
  // same rank), so that the exchanges compare numbers; they are the same
  // exchanges as on the keys themselves.
  std::vector<Entry> by_key;
  by_key.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) by_key.push_back({leading_bytes(keys[static_cast<std::size_t>(i)]), i});
  if (!by_key.empty()) order_by_leading_bytes(by_key);
  // Keys alike in their first eight bytes are put in order among themselves.
  auto by_whole_key = [&keys](const Entry& a, const Entry& b) {
    return text::less(keys[static_cast<std::size_t>(a.slot)], keys[static_cast<std::size_t>(b.slot)]);
  };
  for (auto run = by_key.begin(); run != by_key.end();) {
    auto run_end = run + 1;
    while (run_end != by_key.end() && run_end->leading == run->leading) ++run_end;
    if (run_end - run > 1) std::sort(run, run_end, by_whole_key);
    run = run_end;
  }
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
  // Slot i takes what slot place[i] holds: each cycle of the places is
  // followed round once, in place.
  for (std::size_t i = 0; i < place.size(); ++i) {
    if (static_cast<std::size_t>(place[i]) == i) continue;
    std::string key = std::move(table.keys[i]);
    const int number = table.numbers[i];
    std::size_t at = i;
    for (;;) {
      const auto from = static_cast<std::size_t>(place[at]);
      place[at] = static_cast<int>(at);
      if (from == i) break;
      table.keys[at] = std::move(table.keys[from]);
      table.numbers[at] = table.numbers[from];
      at = from;
    }
    table.keys[at] = std::move(key);
    table.numbers[at] = number;
  }
}

}  // namespace rentora
