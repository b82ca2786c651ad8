/*
 * Checks, from a property's number and the last record its ledger points to, which record the next
 * line gets and how many lines the block holds, including pointers that make no sense.
 */
#include "domain/ledger_append.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/case_names.h"

namespace rentora {
namespace {

// Property 3 owns records 201 to 300, since (3 - 1) * 100 + 1 = 201. A last of 0 means no lines
// yet, so the next is 201; 299 gives 300 with 99 lines. No next record is expected for a full
// block or a pointer outside it.
struct PointerCase {
  int property;
  float last;
  std::optional<long> next;
  int lines;
};

class LedgerPointers : public ::testing::TestWithParam<PointerCase> {};

TEST_P(LedgerPointers, NewLinesStayInsideTheBlock) {
  const PointerCase& c = GetParam();
  EXPECT_EQ(next_ledger_record(c.property, c.last), c.next) << c.last;
  EXPECT_EQ(ledger_line_count(c.property, c.last), c.lines) << c.last;
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, LedgerPointers,
    ::testing::Values(PointerCase{3, 0, 201, 0}, PointerCase{3, 201, 202, 1},
                      PointerCase{3, 299, 300, 99}, PointerCase{3, 300, std::nullopt, 100},  // full
                      PointerCase{3, 301, std::nullopt, 0},     // the next block
                      PointerCase{3, 150, std::nullopt, 0},     // an earlier block
                      PointerCase{3, 201.5f, std::nullopt, 0},  // not a record number
                      PointerCase{3, -5, std::nullopt, 0}, PointerCase{3, 1e30f, std::nullopt, 0},
                      PointerCase{3, -3e38f, std::nullopt, 0},
                      PointerCase{3, std::numeric_limits<float>::max(), std::nullopt, 0},
                      PointerCase{0, 0, std::nullopt, 0}),
    [](const auto& i) {
      return testing::case_name_of("property", i.param.property, "last", i.param.last);
    });

}  // namespace
}  // namespace rentora
