/*
 * Reads records of locked office files a block at a time. A RecordWindow holds one run of
 * consecutive records, and a request outside it makes fill() read a new run from that record on;
 * read_company needs only a window of one record.
 */
#include "rentora/office_records.h"

#include <algorithm>

#include "common/layouts.h"
#include "domain/tool_error.h"

namespace rentora::tool {

// The division drops an incomplete last record: 250 bytes at length 100 count as 2.
long record_count(const OfficeLocks& files, Channel c) {
  return static_cast<long>(files.size(c) / file_spec(c).record_length);
}

RecordWindow::RecordWindow(const OfficeLocks& files, Channel c, std::size_t block_bytes)
    : files_(files),
      channel_(c),
      length_(file_spec(c).record_length),
      count_(record_count(files, c)),
      per_block_(static_cast<long>(std::max<std::size_t>(1, block_bytes / length_))) {}

void RecordWindow::fill(long n) {
  // Cut at the end of the file: with 100 per block and 250 records, n = 201 holds 50.
  held_ = std::min(per_block_, count_ - n + 1);
  block_.resize(static_cast<std::size_t>(held_) * length_);
  files_.read_at(channel_, static_cast<std::uint64_t>(n - 1) * length_, block_);
  first_ = n;
}

const std::uint8_t* RecordWindow::zeros() {
  static const std::array<std::uint8_t, features::kLength> kZeros{};
  return kZeros.data();
}

CompanySettings read_company(const OfficeLocks& files) {
  RecordWindow window(files, Channel::Company, company::kLength);
  CompanySettings s;
  s.has_record = window.count() >= 1;
  if (!s.has_record) return s;
  const RecordView r = window.record(1);
  s.capacity = r.integer(company::PropertyCapacity);
  for (int k = 1; k <= 18; ++k) {
    s.descriptions[static_cast<std::size_t>(k)] =
        std::string(r.text(company::LedgerCodeDescription(k)));
  }
  return s;
}

}  // namespace rentora::tool
