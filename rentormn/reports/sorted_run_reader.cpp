/*
 * Serves records in sorted order while the file itself is read in record order. read() copies from
 * the gathered part and calls gather_from() when the slot lies outside it. Keys and numbers of
 * slots not yet gathered must stay unchanged in the table.
 */
#include "rentormn/reports/sorted_run_reader.h"

#include <algorithm>
#include <cstring>

namespace rentora {

// A part holds at least one record, even when a record is longer than part_bytes.
SortedRunReader::SortedRunReader(RecordFiles& files, Channel c, const SortTable& table,
                                 std::size_t part_bytes)
    : files_(files),
      channel_(c),
      table_(table),
      length_(files.buffer(c).length()),
      part_records_(std::max<std::size_t>(1, part_bytes / files.buffer(c).length())),
      place_of_record_(static_cast<std::size_t>(table.slots()) + 1, -1) {}

void SortedRunReader::read(int slot) {
  if (slot < first_ || slot > last_) gather_from(slot);
  const auto place =
      static_cast<std::size_t>(place_of_slot_[static_cast<std::size_t>(slot - first_)]);
  std::memcpy(files_.buffer(channel_).data(), part_.data() + place * length_, length_);
}

void SortedRunReader::gather_from(int slot) {
  first_ = slot;
  last_ = slot - 1;
  place_of_slot_.clear();
  int places = 0;
  int last_record = 0;
  // With room for 2 records and keys in slots 1, 3 and 4, the part spans slots 1 to 3 and
  // place_of_slot_ becomes 0, -1, 1.
  for (int s = slot; s <= table_.slots() && static_cast<std::size_t>(places) < part_records_; ++s) {
    const auto i = static_cast<std::size_t>(s);
    last_ = s;
    if (table_.keys[i].empty()) {
      place_of_slot_.push_back(-1);
      continue;
    }
    const int record = table_.numbers[i];
    place_of_slot_.push_back(places);
    place_of_record_[static_cast<std::size_t>(record)] = places++;
    last_record = std::max(last_record, record);
  }
  part_.resize(static_cast<std::size_t>(places) * length_);
  // Every record up to the part's last is looked at, so that the file is
  // read in blocks, in order; the part's own are kept.
  for (int record = 1; record <= last_record; ++record) {
    int& place = place_of_record_[static_cast<std::size_t>(record)];
    const RecordView view = files_.peek(channel_, record);
    if (place < 0) continue;
    std::memcpy(part_.data() + static_cast<std::size_t>(place) * length_, view.data(), length_);
    // Unmarked again, or the next part's pass would copy this record over one of its own.
    place = -1;
  }
}

}  // namespace rentora
