#include "rentormn/reports/sorted_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "rentormn/reports/sort_table.h"
#include "rentormn/reports/tenant_listing.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::golden;
using testing::starting_balance;
using testing::tenant_named;
using testing::TestOffice;

// ---- the diminishing-gap sort ----------------------------------------------

// The slot numbers in sorted order for keys given in slot order 1..n.
std::vector<int> sorted_slots(const std::vector<std::string>& keys) {
  SortTable table(static_cast<int>(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    table.keys[i + 1] = keys[i];
    table.numbers[i + 1] = static_cast<int>(i + 1);
  }
  sort_slots(table);
  // Each key travels with its number.
  for (std::size_t i = 1; i < table.keys.size(); ++i) {
    EXPECT_EQ(table.keys[i], keys[static_cast<std::size_t>(table.numbers[i] - 1)]);
  }
  return std::vector<int>(table.numbers.begin() + 1, table.numbers.end());
}

struct SortCase {
  std::vector<std::string> keys;
  std::vector<int> order;
};

TEST(SortSlots, OrdersKeysAndLeavesEqualKeysWhereTheExchangesPutThem) {
  const std::vector<SortCase> cases = {
      // Traced by hand. Gap 2: slot 3 (A) below slot 1 (B) -> 3 2 1 4 5; slot 5
      // (A) below slot 3 (B) -> 3 2 5 4 1, and not below slot 1 (equal A). Gap 1:
      // only slot 5 (B) below slot 4 (C) -> 3 2 5 1 4. The three A's come out
      // as 3, 2, 5, not in slot order.
      {{"B", "A", "A", "C", "A"}, {3, 2, 5, 1, 4}},
      // Gap 2 moves slot 4 ahead of slot 2; gap 1 never exchanges equal keys.
      {{"A", "B", "A", "A", "B"}, {1, 4, 3, 2, 5}},
      // Free slots (empty keys) gather at the front.
      {{"SMITH ", "", "ADAMS ", ""}, {2, 4, 3, 1}},
      // The "+" sorts between the space and the letters.
      {{"SMITHSON ", "SMITH+JOHN               ", "SMITH "}, {3, 2, 1}},
      {{"X"}, {1}},
      {{}, {}},
      // All different, some alike in their first eight characters.
      {{"MCDONALD ", "MCDONALDS ", "MCDONAL ", "ADAMS ", "MCDONALD+"}, {4, 3, 1, 5, 2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sorted_slots(c.keys), c.order) << ::testing::PrintToString(c.keys);
  }
}

// The exchanges made on the keys themselves, as the sort is defined.
std::vector<int> exchanged_on_keys(const std::vector<std::string>& keys) {
  const int n = static_cast<int>(keys.size());
  std::vector<std::string> k(keys.size() + 1);
  std::vector<int> number(keys.size() + 1, 0);
  for (int i = 1; i <= n; ++i) {
    k[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i - 1)];
    number[static_cast<std::size_t>(i)] = i;
  }
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= n - gap; ++i) {
      for (int j = i; j > 0; j -= gap) {
        const auto a = static_cast<std::size_t>(j), b = static_cast<std::size_t>(j + gap);
        if (!(k[b] < k[a])) break;
        std::swap(k[a], k[b]);
        std::swap(number[a], number[b]);
      }
    }
  }
  return std::vector<int>(number.begin() + 1, number.end());
}

// Many tables of repeated and nearly alike keys (free slots among them):
// the order is the one the exchanges on the keys make, equal keys included.
TEST(SortSlots, EqualKeysEndWhereTheExchangesOnTheKeysPutThem) {
  const std::vector<std::string> words = {"",       "SMITH ",     "SMITHSON ", "SMITH+",
                                          "ADAMS ", "MCDONALD ",  "MCDONALDS ", "VACANT",
                                          "\xC4X ", "MCDONALD  "};
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int table = 0; table < 300; ++table) {
    std::vector<std::string> keys(next() % 60);
    for (auto& key : keys) key = words[next() % words.size()];
    EXPECT_EQ(sorted_slots(keys), exchanged_on_keys(keys)) << ::testing::PrintToString(keys);
  }
}

// ---- sorted listings ----------------------------------------------------------

TEST(SortedRun, ListingByTenantNamePrintsEqualSurnamesInSortOrder) {
  TestOffice o(5);
  o.build.tenant(1, tenant_named("JOHN BROWN", "10 ASH ST", 500));
  o.build.tenant(2, tenant_named("MARY ADAMS", "20 BIRCH ST", 510));
  o.build.tenant(3, tenant_named("PAUL ADAMS", "30 CEDAR ST", 520));
  o.build.tenant(4, tenant_named("ERIC CLARK", "40 DOGWOOD ST", 530));
  o.build.tenant(5, tenant_named("ANNA ADAMS", "50 ELM ST", 540));
  o.keys.type("3\r\r\r");  // tenant name; today; whole range
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("listing_by_tenant_name.prn"));
  EXPECT_TRUE(o.display.saw("SORTING BY TENANT NAME - PLEASE WAIT"));
  EXPECT_EQ(o.row(1), "PRESS `Q' TO INTERRUPT PRINTING");
  EXPECT_EQ(o.s.report.ReportChoice, 2);
  EXPECT_EQ(o.s.report.ListedCount, 0);
}

// The property numbers of the listing entries, in printed order.
std::vector<int> listed_properties(const std::string& printed) {
  std::vector<int> numbers;
  std::size_t at = 0;
  while ((at = printed.find("OWNER:", at)) != std::string::npos) {
    const std::size_t line = printed.rfind('\n', at) + 1;
    numbers.push_back(std::stoi(printed.substr(line, 3)));
    at += 6;
  }
  return numbers;
}

// Runs the listing of `sort_type` over the range typed as `start`/`end`.
std::vector<int> sorted_listing(TestOffice& o, char sort_type, const std::string& start = "",
                                const std::string& end = "") {
  o.keys.key(sort_type).type("\r").line(start).line(end);
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  return listed_properties(o.printed());
}

TEST(SortedRun, SurnameKeysOrderTheTenantsAndAnEmptyKeyIsLeftOut) {
  TestOffice o(6);
  o.build.tenant(1, tenant_named("JOHN SMITHSON"));
  o.build.tenant(2, tenant_named("SMITH+JOHN"));
  o.build.tenant(3, tenant_named("MARY SMITH"));
  o.build.tenant(4, tenant_named("VACANT"));
  o.build.tenant(5, tenant_named("JOHN +SMITH"));  // empty key: not printed
  o.build.tenant(6, tenant_named("EMPTY"));
  EXPECT_EQ(sorted_listing(o, '3'), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_NE(o.printed().find("TENANTS LISTED:  4 "), std::string::npos);
}

TEST(SortedRun, NameRangeComparesWholeKeys) {
  TestOffice o(4);
  o.build.tenant(1, tenant_named("MARY SMITH"));  // key "SMITH ": greater than "SMITH"
  o.build.tenant(2, tenant_named("JOE ADAMS"));
  o.build.tenant(3, tenant_named("AL ROBERTS"));
  o.build.tenant(4, tenant_named("VACANT"));
  EXPECT_EQ(sorted_listing(o, '3', "B", "SMITH"), (std::vector<int>{3}));
}

TEST(SortedRun, DefaultNameRangeIncludesEveryCapitalLetterKey) {
  TestOffice o(3);
  o.build.tenant(1, tenant_named("ZEKE ZZYZX"));
  o.build.tenant(2, tenant_named("AL ADAMS"));
  o.build.tenant(3, tenant_named("VACANT"));
  EXPECT_EQ(sorted_listing(o, '3'), (std::vector<int>{2, 3, 1}));
}

TEST(SortedRun, AddressKeysAreTheFirstTenCharacters) {
  TestOffice o(4);
  o.build.tenant(1, tenant_named("A ONE", "1200 MAPLE ST"));
  o.build.tenant(2, tenant_named("B TWO", "1100 OAK ST"));
  o.build.tenant(3, tenant_named("C THREE", "1200 MAPLE AVE"));  // equal key with property 1
  o.build.tenant(4, tenant_named("D FOUR", "1300 PINE ST"));
  // Equal keys keep their slot order here; the range bound is cut to 10 characters too.
  EXPECT_EQ(sorted_listing(o, '2', "1150", "1200 MAPLE XYZ"), (std::vector<int>{1, 3}));
  EXPECT_TRUE(o.display.saw("SORTING BY PROPERTY ADDRESS - PLEASE WAIT"));
  EXPECT_NE(o.printed().find("********** TENANTS LISTED BY ADDRESS **********"), std::string::npos);
}

TEST(SortedRun, OwnerNameRunLeavesOutPropertiesWithoutAnOwner) {
  TestOffice o(3);
  TenantFields t = tenant_named("JOE ADAMS");
  t.OwnerName = "ZOE OWEN";
  o.build.tenant(1, t);
  o.build.tenant(2, tenant_named("AL BAKER"));  // no owner name
  t = tenant_named("VACANT");
  t.OwnerName = "OLIVER KING";
  o.build.tenant(3, t);
  EXPECT_EQ(sorted_listing(o, '4'), (std::vector<int>{3, 1}));
  EXPECT_NE(o.printed().find("********** TENANTS LISTED BY OWNER NAME **********"),
            std::string::npos);
}

TEST(SortedRun, InterruptedWithQStopsAndClearsTheRange) {
  TestOffice o(3);
  for (int p = 1; p <= 3; ++p) o.build.tenant(p, tenant_named("TENANT T" + std::to_string(p)));
  o.keys.type("3\r").line("A").line("");
  o.keys.press_during_printing('q', 1).line("Q");
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  const std::string out = o.printed();
  EXPECT_EQ(listed_properties(out), (std::vector<int>{1}));
  EXPECT_EQ(out.find("TENANTS LISTED:"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\f\n");
  EXPECT_EQ(o.s.report.RangeStart, "");
}

TEST(SortedRun, ARecordWithADamagedPropertyNumberIsListedFromItsOwnRecord) {
  TestOffice o(3);
  o.build.tenant(1, tenant_named("AL ADAMS"));
  o.build.tenant_record(Channel::Name, 2, 0, tenant_named("BO BAKER"));
  o.build.tenant_record(Channel::Name, 3, 9, tenant_named("CY CLARK"));
  EXPECT_EQ(sorted_listing(o, '3'), (std::vector<int>{1, 0, 9}));
  const std::string out = o.printed();
  EXPECT_NE(out.find("BO BAKER"), std::string::npos);
  EXPECT_NE(out.find("CY CLARK"), std::string::npos);
  EXPECT_NE(out.find("TENANTS LISTED:  3 "), std::string::npos);
}

// ---- sorted statement runs ---------------------------------------------------

// The property numbers after "P#" of the printed statements, in order.
std::vector<int> statement_properties(const std::string& printed) {
  std::vector<int> numbers;
  for (auto at = printed.find("P# "); at != std::string::npos; at = printed.find("P# ", at + 1)) {
    numbers.push_back(std::stoi(printed.substr(at + 3)));
  }
  return numbers;
}

// A statement run by tenant name as the statement menu prepares it: the
// ledger file open, the short block, no template, no dates, no notice.
void prepare_statement_run(TestOffice& o, const std::string& balance_filter) {
  o.s.files.open(Channel::Name);
  o.s.files.open(Channel::Ledger);
  ReportState& r = o.s.report;
  r.ReportChoice = 3;
  r.SortType = 3;
  r.ReportDate = "12-23-26";
  r.RangeStart = "";
  r.RangeEnd = "zzzzz";
  r.StatementLineNumber = 1;
  r.options.CollectionTemplateFlag = "N";
  r.options.SuppressFlag = "S";
  r.options.BalanceFilter = balance_filter;
}

void statement_fixture(TestOffice& o) {
  o.build.property(1, tenant_named("JOHN BROWN"), {starting_balance(-100)});
  o.build.property(2, tenant_named("ANNA ADAMS"), {starting_balance(0)});
  o.build.property(3, tenant_named("PAUL ADAMS"), {starting_balance(-50)});
  o.build.tenant(4, tenant_named("EMPTY"));
}

TEST(SortedRun, StatementRunPrintsInSortOrderWithTheTotalBalanceDue) {
  TestOffice o(4);
  statement_fixture(o);
  prepare_statement_run(o, "A");
  EXPECT_TRUE(o.run([&] { sorted_run(o.s); }));
  const std::string out = o.printed();
  // Keys BROWN, ADAMS, ADAMS in slots 1-3: the exchanges put property 3 first.
  EXPECT_EQ(statement_properties(out), (std::vector<int>{3, 2, 1}));
  // No listing heading: each statement prints its own.
  EXPECT_EQ(out.find("TENANTS LISTED BY"), std::string::npos);
  const std::string closing = "\nTENANTS LISTED:  3 \nTOTAL BALANCE DUE:    -$150.00\n\f\n";
  ASSERT_GE(out.size(), closing.size());
  EXPECT_EQ(out.substr(out.size() - closing.size()), closing);
  EXPECT_EQ(o.s.report.TotalBalanceDue, 0);
  EXPECT_EQ(o.s.report.ListedCount, 0);
}

TEST(SortedRun, OutstandingBalancesOnlyLeavesOutZeroBalances) {
  TestOffice o(4);
  statement_fixture(o);
  prepare_statement_run(o, "O");
  EXPECT_TRUE(o.run([&] { sorted_run(o.s); }));
  const std::string out = o.printed();
  EXPECT_EQ(statement_properties(out), (std::vector<int>{3, 1}));
  EXPECT_NE(out.find("\nTENANTS LISTED:  2 \nTOTAL BALANCE DUE:    -$150.00\n\f\n"),
            std::string::npos);
}

TEST(SortedRun, ListingRunsSelectAllBalancesWhateverTheStatementFilter) {
  TestOffice o(4);
  statement_fixture(o);
  o.s.report.options.BalanceFilter = "O";
  EXPECT_EQ(sorted_listing(o, '3'), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(o.printed().find("TOTAL BALANCE DUE"), std::string::npos);
}

TEST(SortedRun, OtherSortTypesReturnAtOnce) {
  TestOffice o(2);
  o.build.tenant(1, tenant_named("AL ADAMS"));
  for (int type : {0, 1, 5}) {
    o.s.report.SortType = type;
    EXPECT_TRUE(o.run([&] { sorted_run(o.s); }));
  }
  EXPECT_TRUE(o.printer.bytes().empty());
}

}  // namespace
}  // namespace rentora
