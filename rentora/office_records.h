#pragma once
// The records of a locked office read in blocks, for the jobs that go
// through a whole office (the checker, the exports) without holding its
// files in memory: a pass in record order costs one read per block.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "domain/office_files.h"

namespace rentora::tool {

// Whole records in a file, as the record stores count them.
long record_count(const OfficeLocks& files, Channel c);

// A window on one file: the record asked for and those after it, up to the
// block's size. Records past the end of the file read as zeros, as the
// record stores read them.
class RecordWindow {
 public:
  static constexpr std::size_t kBlock = 256 * 1024;
  RecordWindow(const OfficeLocks& files, Channel c, std::size_t block_bytes = kBlock);

  // Whole records in the file, as the record stores count them.
  long count() const { return count_; }
  // Record n (from 1); the view lasts until the next call.
  RecordView record(long n) {
    if (n < 1 || n > count_) return RecordView(zeros());
    if (n < first_ || n >= first_ + held_) fill(n);
    return RecordView(block_.data() + static_cast<std::size_t>(n - first_) * length_);
  }

 private:
  void fill(long n);
  static const std::uint8_t* zeros();

  const OfficeLocks& files_;
  Channel channel_;
  std::size_t length_;
  long count_;
  long per_block_;
  long first_ = 0;  // the first record held; 0 before the first read
  long held_ = 0;
  std::vector<std::uint8_t> block_;
};

// What the tool reads of CATSETUP.DAT's record 1.
struct CompanySettings {
  bool has_record = false;  // the file holds a whole record 1
  int capacity = 0;         // PropertyCapacity as stored (0 without a record)
  // LedgerCodeDescription 1-18 at their full 20 characters (index 0 unused;
  // all empty without a record).
  std::array<std::string, 19> descriptions;
};
CompanySettings read_company(const OfficeLocks& files);

}  // namespace rentora::tool
