#include "rentora/office_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "support/harness.h"

namespace rentora {
namespace {

// A window of three records over a ledger file of ten whole records and a
// part record: every record reads as the file holds it, in whatever order
// it is asked for, and records past the whole ones read as zeros.
TEST(RecordWindow, ReadsEachRecordAsTheFileHoldsItWhateverTheOrder) {
  testing::TempDir dir;
  std::string bytes;
  for (int n = 1; n <= 10; ++n) bytes += std::string(ledger::kLength, static_cast<char>('A' + n));
  bytes += "PART";
  std::ofstream(dir.file("CATSETUP.DAT"));
  std::ofstream(dir.file("RNLDGRFL.DAT"), std::ios::binary) << bytes;
  const tool::OfficeLocks locks(dir.path(), tool::LockMode::Shared);
  tool::RecordWindow window(locks, Channel::Ledger, 3 * ledger::kLength);
  EXPECT_EQ(window.count(), 10);

  const std::vector<long> order = {1, 2, 3, 4, 10, 9, 5, 3, 11, 0, -1, 8, 7, 6, 1};
  for (const long n : order) {
    const std::string_view got = window.record(n).text(ledger::Remark);
    const char expected = n >= 1 && n <= 10 ? static_cast<char>('A' + n) : '\0';
    EXPECT_EQ(got, std::string(ledger::Remark.width, expected)) << "record " << n;
  }

  // A file that is not there reads as empty.
  tool::RecordWindow missing(locks, Channel::Features);
  EXPECT_EQ(missing.count(), 0);
  EXPECT_EQ(missing.record(1).integer(features::FeaturesPropertyNumber), 0);
}

}  // namespace
}  // namespace rentora
