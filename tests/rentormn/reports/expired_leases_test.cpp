/*
 * Checks which leases count as ended on a report date, first through lease_expired alone and then
 * through the printed search. The date cases hand text dates straight to the function; the report
 * tests fill a TestOffice with tenants, queue keyboard answers, run expired_leases_search and
 * compare printout, screen and session state. Answers must be queued before the run and in the
 * order of the questions: one comes before the printer question, the next answers it. The page
 * line count stays in the session and carries into the next search.
 */
#include "rentormn/reports/expired_leases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::golden;
using testing::tenant_named;
using testing::TestOffice;

struct LeaseCase {
  // Becomes the end of the test's name, so GoogleTest needs it unique and without spaces or
  // hyphens.
  const char* name;
  const char* lease;
  const char* report;
  // Settles the century of two-digit years: seen from 2026, 56 is 2056 but 57 is 1957.
  int today_year;
  bool expired;
};

class LeaseExpiry : public ::testing::TestWithParam<LeaseCase> {};

// A lease ending on the report date itself already counts as expired; blank, zero or non-date text
// gives false.
TEST_P(LeaseExpiry, ComparesTheLeaseWithTheReportDateAsCalendarDates) {
  const LeaseCase& c = GetParam();
  EXPECT_EQ(lease_expired(c.lease, c.report, c.today_year), c.expired);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, LeaseExpiry,
    ::testing::Values(LeaseCase{"OnTheReportDate", "06-30-90", "06-30-90", 1990, true},
                      LeaseCase{"DayBefore", "06-29-90", "06-30-90", 1990, true},
                      LeaseCase{"PreviousYear", "12-31-89", "06-30-90", 1990, true},
                      LeaseCase{"DayAfter", "07-01-90", "06-30-90", 1990, false},
                      LeaseCase{"NextYear", "01-15-91", "06-30-90", 1990, false},
                      // Across the century: 00 follows 99.
                      LeaseCase{"NewCenturyAfterOldYearEnd", "01-01-00", "12-31-99", 1999, false},
                      LeaseCase{"OldCenturyBeforeNewYear", "12-31-99", "01-15-00", 2000, true},
                      LeaseCase{"EndedIn1999SeenToday", "12-31-99", "12-23-26", 2026, true},
                      // A long lease ends in the future; the oldest records stay old.
                      LeaseCase{"EndsIn2050SeenIn2027", "06-30-50", "01-15-27", 2027, false},
                      LeaseCase{"EndsIn2056SeenToday", "06-30-56", "12-23-26", 2026, false},
                      LeaseCase{"EndedIn1957SeenToday", "01-01-57", "12-23-26", 2026, true},
                      LeaseCase{"BlankLease", "        ", "12-23-26", 2026, false},
                      LeaseCase{"ZeroDate", "00-00-00", "12-23-26", 2026, false},
                      LeaseCase{"MonthZero", "00-15-26", "12-23-26", 2026, false},
                      LeaseCase{"NotANumber", "MONTHLY ", "12-23-26", 2026, false}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The leases of the golden page, properties 1-10, all ended by 12-23-26
// (02-28-57 in the first year of the century window).
const std::vector<std::string> kExpired = {"12-31-99", "01-01-00", "12-23-26", "06-30-90",
                                           "12-31-89", "01-15-26", "11-30-26", "02-28-57",
                                           "07-04-76", "12-22-26"};

// The property number only forms the street number, so 3 gives "103 ELM STREET"; the caller
// chooses the record separately.
TenantFields leased(int property, const std::string& name, const std::string& lease) {
  TenantFields t = tenant_named(name, std::to_string(100 + property) + " ELM STREET", 450);
  t.LeaseExpiration = lease;
  return t;
}

// Properties 11 to 17 must stay off the report: 11 ends one day too late, 12 and 13 have ended
// leases but no real tenant, 14 and 15 hold no date, 16 and 17 end in later years.
void office_of_leases(TestOffice& o) {
  for (int p = 1; p <= 10; ++p) {
    o.build.tenant(p, leased(p, "TENANT " + std::to_string(p), kExpired[p - 1]));
  }
  o.build.tenant(11, leased(11, "TENANT 11", "12-24-26"));
  o.build.tenant(12, leased(12, "VACANT", "01-01-20"));
  o.build.tenant(13, leased(13, "EMPTY", "01-01-20"));
  o.build.tenant(14, leased(14, "TENANT 14", "        "));
  o.build.tenant(15, leased(15, "TENANT 15", "00-00-00"));
  o.build.tenant(16, leased(16, "TENANT 16", "01-15-27"));
  o.build.tenant(17, leased(17, "TENANT 17", "06-30-50"));  // a long lease
}

TEST(ExpiredLeases, ListsEveryEndedLeaseWithAPageBreakAfterCount56) {
  TestOffice o(17);
  office_of_leases(o);
  o.keys.line("").line("");
  o.s.files.open(Channel::Name);
  ASSERT_TRUE(o.run([&] { expired_leases_search(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("expired_leases.prn"));
  EXPECT_EQ(o.s.report.ListedCount, 0);
  // The heading counts 13 and an entry 6, so 13 + 8 x 6 = 61 passes 56 after the eighth entry; the
  // count restarts and the last two entries leave 12.
  EXPECT_EQ(o.s.report.PageLineCount, 12);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_TRUE(o.display.saw_row(
      1, " * * *   THIS PROGRAM WILL SEARCH FOR LEASES THAT HAVE EXPIRED UP UNTIL  * * *"));
  EXPECT_TRUE(
      o.display.saw("MAKE SURE PRINTER IS READY- PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT? "));
}

// The page count goes on from the run before: the second run breaks sooner.
TEST(ExpiredLeases, ASecondRunContinuesThePageCount) {
  TestOffice o(17);
  office_of_leases(o);
  o.keys.line("").line("").line("").line("");
  ASSERT_TRUE(o.run([&] {
    expired_leases_search(o.s);
    expired_leases_search(o.s);
  }));
  const std::string out = o.printed();
  // The first form feed closes the first run; adding 2 skips it and its newline.
  const std::string second = out.substr(out.find("\f") + 2);
  // The six extra newlines tell a page break from the same dashed rule under the heading.
  const std::string page_break = std::string(80, '-') + "\n" + std::string(6, '\n');
  // 12 + 13 = 25 at the start: the count passes 56 after the 6th entry.
  const auto at = second.find(page_break);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(count_of(second.substr(0, at), "DUE DATE:"), 6);
}

TEST(ExpiredLeases, WithNoExpiredLeaseOnlyTheHeadingAndCountArePrinted) {
  TestOffice o(2);
  o.build.tenant(1, leased(1, "TENANT 1", "01-01-27"));
  o.keys.line("").line("");
  ASSERT_TRUE(o.run([&] { expired_leases_search(o.s); }));
  EXPECT_NE(o.printed().find("12-23-26 **********\n" + std::string(80, '-') +
                             "\n\nEXPIRED LEASES:  0 \n\f\n"),
            std::string::npos);
}

TEST(ExpiredLeases, QuitAtThePrinterQuestionPrintsNothing) {
  TestOffice o(2);
  // This lease has ended, so the empty printout comes from quitting and not from a lack of
  // entries.
  o.build.tenant(1, leased(1, "TENANT 1", "01-01-20"));
  o.keys.line("").line("q");
  ASSERT_TRUE(o.run([&] { expired_leases_search(o.s); }));
  EXPECT_EQ(o.printed(), "");
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

TEST(ExpiredLeases, QuitAtTheInterruptCheckPrintsNoCount) {
  TestOffice o(17);
  office_of_leases(o);
  o.keys.line("").line("");
  // The key press only interrupts the printing; the line "Q" then answers the question that
  // follows.
  o.keys.press_during_printing('q', 3).line("Q");
  ASSERT_TRUE(o.run([&] { expired_leases_search(o.s); }));
  const std::string out = o.printed();
  EXPECT_EQ(count_of(out, "DUE DATE:"), 3);
  EXPECT_EQ(out.find("EXPIRED LEASES:"), std::string::npos);
  // Even without the count line, the interrupted page is still ejected.
  EXPECT_EQ(out.substr(out.size() - 2), "\f\n");
}

}  // namespace
}  // namespace rentora
