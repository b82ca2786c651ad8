#pragma once
// The records a sorted run prints, in the order of its sort table, read from
// the file in record order: a part of the run at a time (the records of its
// next slots, at most 8 MiB of them: the whole run up to some 26,000
// properties) is gathered in one pass over the file, in blocks, then handed
// out slot by slot. The run keeps its keys and record numbers and this one
// part, never the whole file, and never reads a record at a time in sorted
// order (a read a property costs more than printing its entry).
#include <cstdint>
#include <vector>

#include "common/record_files.h"
#include "rentormn/reports/sort_table.h"

namespace rentora {

class SortedRunReader {
 public:
  // The bytes of the records gathered at most at once.
  static constexpr std::size_t kPartBytes = 8 * 1024 * 1024;

  SortedRunReader(RecordFiles& files, Channel c, const SortTable& table,
                  std::size_t part_bytes = kPartBytes);

  // Reads the record of `slot` (not a free one) into the channel's buffer.
  // Slots are asked in increasing order.
  void read(int slot);

 private:
  // Gathers the records of the slots from `slot` on, as many as a part holds.
  void gather_from(int slot);

  RecordFiles& files_;
  Channel channel_;
  const SortTable& table_;
  std::size_t length_;        // of one record
  std::size_t part_records_;  // records a part holds
  // The part: the records of slots first_ .. last_ that hold a key, in slot
  // order; for each slot of the part its record's place in it (-1: a free
  // slot), and while the part is gathered the place of each record it wants.
  std::vector<std::uint8_t> part_;
  std::vector<int> place_of_slot_;
  std::vector<int> place_of_record_;
  int first_ = 0;
  int last_ = -1;
};

}  // namespace rentora
