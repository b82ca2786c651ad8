#include "rentormn/reports/sorted_run_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/layouts.h"
#include "common/text.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::tenant_named;
using testing::TestOffice;

// Parts of every size, from one record to the whole run: each slot gets its
// own record in the buffer, free slots in between take no place, and a part
// ends where it is full.
TEST(SortedRunReader, HandsOutEachSlotsRecordWhateverThePartSize) {
  constexpr int kRecords = 9;
  TestOffice o(kRecords);
  for (int p = 1; p <= kRecords; ++p)
    o.build.tenant(p, tenant_named("TENANT " + std::to_string(p)));
  o.s.files.open(Channel::Name);
  // Slots 1-9: records in an order of their own, slots 2 and 6 free.
  SortTable table(kRecords);
  const int records[] = {0, 7, 0, 2, 9, 1, 0, 5, 3, 8};
  for (int slot = 1; slot <= kRecords; ++slot) {
    const auto at = static_cast<std::size_t>(slot);
    table.numbers[at] = records[at];
    if (records[at] != 0) table.keys[at] = "KEY " + std::to_string(slot);
  }
  for (std::size_t part : {1u, 2u, 3u, 7u, 9u, 100u}) {
    SCOPED_TRACE("part of " + std::to_string(part) + " records");
    SortedRunReader reader(o.s.files, Channel::Name, table, part * tenant::kLength);
    for (int slot = 1; slot <= kRecords; ++slot) {
      const int record = records[static_cast<std::size_t>(slot)];
      if (record == 0) continue;
      reader.read(slot);
      EXPECT_EQ(text::trim_right(o.s.name().text(tenant::TenantName)),
                "TENANT " + std::to_string(record))
          << "slot " << slot;
    }
  }
}

}  // namespace
}  // namespace rentora
