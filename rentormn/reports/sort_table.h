#pragma once
// The sort table of the sorted runs: a key and a number for each slot 1 to n
// (slot 0 is never used), sorted in place by the diminishing-gap exchange
// sort. An empty key marks a free slot; free slots gather at the front.
#include <string>
#include <vector>

namespace rentora {

struct SortTable {
  explicit SortTable(int slots)
      : keys(static_cast<std::size_t>(slots < 0 ? 0 : slots) + 1), numbers(keys.size(), 0) {}

  int slots() const { return static_cast<int>(keys.size()) - 1; }

  std::vector<std::string> keys;  // SortKey of the slot's property; empty = free
  std::vector<int> numbers;       // the property (or record) number; 0 when free
};

// Sorts slots 1 to n by key, exchanging key and number together. The gap
// starts at n / 2 and halves down to 1; for each position the entry moves
// back by the gap while its key is strictly less than the one a gap before.
// Equal keys are never exchanged with each other directly: their final order
// is whatever these exchanges make of their slot order, and reports print it.
// The exchanges are made on the slots' places, each key's first eight
// character codes kept beside its place as one number, so that most
// comparisons are of two numbers (at 20,000 properties the comparisons of the
// strings alone cost as much as printing the listing).
void sort_slots(SortTable& table);

}  // namespace rentora
