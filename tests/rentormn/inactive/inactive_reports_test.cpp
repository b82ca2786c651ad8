// The inactive reports: the listing in record-number and sorted order and the
// statements of former tenants, single and in runs.
#include "rentormn/inactive/inactive_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "tests/rentormn/inactive/moved_out.h"

namespace rentora {
namespace {

using testing::golden;
using testing::inactive_tenant;
using testing::TestOffice;
using testing::three_moved_out;
using testing::write_record;

void erase_record(TestOffice& o, long r) {
  Record t = inactive_tenant(o, r);
  t.set_text(tenant::TenantName, "EMPTY");
  write_record(o, "RNNAMEOF.DAT", r, t);
}

bool reports(TestOffice& o) {
  return o.run([&] { inactive_reports_menu(o.s); });
}

// The tenant names of the printed entries or statements, in printed order:
// the first line of each tenant block.
std::vector<std::string> printed_names(const TestOffice& o) {
  std::vector<std::string> names;
  for (const std::string& l : o.printed_lines()) {
    if (l.size() > 48 && l.compare(47, 6, "OWNER:") == 0) {
      names.push_back(text::trim_right(l.substr(5, 25)));
    }
  }
  return names;
}

TEST(InactiveReportsMenu, DrawsItsBarsAndLeavesWithTheFilesClosed) {
  TestOffice o;
  three_moved_out(o);
  o.keys.type("x3");
  EXPECT_TRUE(reports(o));
  EXPECT_TRUE(o.display.saw_row(4, std::string(25, ' ') + "  Inactive  Property"));
  EXPECT_TRUE(o.display.saw_row(5, std::string(25, ' ') + " Report Printing Menu"));
  EXPECT_TRUE(o.display.saw_row(8, std::string(25, ' ') + "1  Tenant Listing"));
  EXPECT_TRUE(o.display.saw_row(13, std::string(25, ' ') + " Select Report To Run"));
  EXPECT_EQ(o.s.report.ReportChoice, 3);
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveName));
}

// ---- Listing -----------------------------------------------------------------

TEST(InactiveListing, ByRecordNumberMatchesThePageAndLeavesOutErasedRecords) {
  TestOffice o;
  three_moved_out(o);
  erase_record(o, 2);
  // Listing, record number, report date, the first to the last R#.
  o.keys.type("1").type("1").line("").line("").line("");
  EXPECT_TRUE(reports(o));
  EXPECT_TRUE(o.display.saw("*** Sort Types ***"));
  EXPECT_TRUE(o.display.saw("1 Record Number"));
  EXPECT_EQ(o.printer.bytes(), golden("inactive_listing_by_record.prn"));
}

TEST(InactiveListing, RecordNumbersOutsideTheFileAreAskedAgainAndReversedOnesRefused) {
  TestOffice o;
  three_moved_out(o);
  o.keys.type("1").type("1").line("");
  o.keys.line("4").line("3").line("4").line("2").line("2").line("");
  EXPECT_TRUE(reports(o));
  EXPECT_TRUE(o.display.saw("ENTER STARTING R# OR `ENTER' FOR FIRST ONE? "));
  EXPECT_TRUE(o.display.saw("ENTER ENDING R# OR `ENTER' FOR LAST ONE? "));
  EXPECT_TRUE(o.display.saw("NUMBERS ARE REVERSED"));
  EXPECT_EQ(o.s.report.StartPropertyNumber, 2);
  EXPECT_EQ(o.s.report.EndPropertyNumber, 3);
  EXPECT_EQ(printed_names(o), (std::vector<std::string>{"CARL DIXON", "EVE FOX"}));
}

struct SortCase {
  const char* name;
  const char* sort_type;
  std::vector<std::string> order;
  const char* title;
};

void PrintTo(const SortCase& c, std::ostream* os) {
  *os << c.name;
}

class InactiveSortedListing : public ::testing::TestWithParam<SortCase> {};

TEST_P(InactiveSortedListing, OrdersTheFormerTenantsByTheirWholeKeys) {
  const SortCase& c = GetParam();
  TestOffice o;
  three_moved_out(o);
  // Two addresses equal in their first ten characters.
  o.build.property(5, testing::former_tenant("GUS HALE", "1200 MAPLE STREET", "PAT OWNER"),
                   {testing::starting_balance(0)});
  o.build.property(6, testing::former_tenant("IDA JONES", "1200 MAPLE AVENUE", "ANN ABEL"),
                   {testing::starting_balance(0)});
  testing::move_out(o, 5);
  testing::move_out(o, 6);
  o.keys.type("1").type(c.sort_type).line("").line("").line("");
  EXPECT_TRUE(reports(o));
  EXPECT_EQ(printed_names(o), c.order);
  const std::string printed = o.printed();
  EXPECT_NE(printed.find("   ***** INACTIVE TENANT REPORTS *****\n"), std::string::npos);
  EXPECT_NE(printed.find(std::string(16, ' ') + c.title + "\n"), std::string::npos);
  EXPECT_NE(printed.find("\nTENANTS LISTED:  5 \n\f\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    SortTypes, InactiveSortedListing,
    ::testing::Values(SortCase{"Address",
                               "2",
                               {"CARL DIXON", "IDA JONES", "GUS HALE", "ANNA BELL", "EVE FOX"},
                               "********** TENANTS LISTED BY ADDRESS **********"},
                      SortCase{"TenantName",
                               "3",
                               {"ANNA BELL", "CARL DIXON", "EVE FOX", "GUS HALE", "IDA JONES"},
                               "********** TENANTS LISTED BY TENANT NAME **********"},
                      // The owner names end in the old property numbers: PAT OWNER's
                      // former tenants follow " 12", " 3 " and " 5 " as texts.
                      SortCase{"OwnerName",
                               "4",
                               {"IDA JONES", "EVE FOX", "CARL DIXON", "ANNA BELL", "GUS HALE"},
                               "********** TENANTS LISTED BY OWNER NAME **********"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(InactiveListing, ATenantListingFollowsStatementsOfTheSameRun) {
  TestOffice o;
  three_moved_out(o);
  // A single statement first, then the listing.
  o.keys.type("2").line("N").line("").line("Y").line("1").line("").line("").line("N");
  EXPECT_TRUE(reports(o));
  o.keys.type("1").type("1").line("").line("").line("");
  EXPECT_TRUE(reports(o));
  EXPECT_NE(o.printed().find("*********** TENANT LISTING BY RECORD NUMBER ***********"),
            std::string::npos);
  EXPECT_NE(o.printed().find("TENANTS LISTED:  3 "), std::string::npos);
}

// ---- Statements -------------------------------------------------------------

TEST(InactiveStatement, MatchesThePageWithTheControlBytesAroundTheBalance) {
  TestOffice o;
  three_moved_out(o);
  // Statements: no template, no starting date, a single statement of R# 1
  // with a notice, the report date, and no other statement.
  o.keys.type("2").line("n").line("").line("y").line("1").line("PLEASE CALL THE OFFICE").line("");
  o.keys.line("").line("N");
  EXPECT_TRUE(reports(o));
  EXPECT_TRUE(o.display.saw("ENTER ANY COMMENTS TO PRINT"));
  EXPECT_FALSE(o.display.saw("PRESS `S' TO SUPPRESS"));
  EXPECT_FALSE(o.display.saw("ENDING TRANSACTION DATE"));
  EXPECT_EQ(o.printer.bytes(), golden("inactive_statement.prn"));
}

TEST(InactiveStatement, AStartingDateHidesEarlierLinesButCountsThem) {
  TestOffice o;
  three_moved_out(o);
  o.keys.type("2").line("N").line("12/05/26").line("12-05-26").line("Y").line("q").line("1");
  o.keys.line("").line("").line("N");
  EXPECT_TRUE(reports(o));
  const std::string printed = o.printed();
  EXPECT_EQ(printed.find("STARTING BALANCE"), std::string::npos);
  EXPECT_EQ(printed.find("DEC RENT"), std::string::npos);
  // The first printed line carries the hidden lines in its balance.
  EXPECT_NE(
      printed.find("  1  12-05-26    $400.00   RENT PAYMENT         CK 1001       -$150.00\n"),
      std::string::npos)
      << printed;
  EXPECT_NE(printed.find("BALANCE DUE:  -$175.00"), std::string::npos);
  EXPECT_TRUE(o.keys.empty()) << "a lower-case q is asked again";
}

TEST(InactiveStatement, QuitsAtAnExactQ) {
  TestOffice o;
  three_moved_out(o);
  o.keys.type("2").line("Y").line("").line("Y").line("Q");
  EXPECT_TRUE(reports(o));
  EXPECT_EQ(o.printer.bytes(), "");
}

TEST(InactiveStatement, ALongLedgerGoesOnAfterEightBlankLinesPastTheFiftyEighthCount) {
  TestOffice o;
  std::vector<LineFields> lines;
  for (int k = 1; k <= 45; ++k)
    lines.push_back({10, "RENT PAYMENT", "12-01-26", "L" + std::to_string(k)});
  o.build.property(4, testing::let_property(), lines);
  testing::move_out(o, 4);
  // A run over record 1: statements, no template, no date, a run, no
  // comment, all balances, sort by record number, report date, R# 1 to 1.
  o.keys.type("2").line("N").line("").line("N").line("").line("A").type("1").line("");
  o.keys.line("").line("");
  EXPECT_TRUE(reports(o));
  const std::vector<std::string> out = o.printed_lines();
  auto index_of = [&](const std::string& start) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i].rfind(start, 0) == 0) return static_cast<long>(i);
    }
    return -1L;
  };
  // 21 lines are counted before the first ledger line: after line 38 the
  // count passes 58.
  EXPECT_EQ(index_of(" 38  ") + 1, index_of(" 39  ") - 8);
  EXPECT_EQ(index_of(" 37  ") + 1, index_of(" 38  "));
  EXPECT_EQ(o.printed().find("CONTINUED"), std::string::npos);
  // A run fills the page: the counted lines reach 65 (6 + 7 after the gap,
  // the balance and notice counts), and no closing lines follow.
  EXPECT_EQ(o.printed().find("TENANTS LISTED"), std::string::npos);
}

TEST(InactiveStatement, ATemplateAfterTheFortySecondCountGoesOnANewPageWithTheHeading) {
  TestOffice o;
  std::vector<LineFields> lines;
  for (int k = 1; k <= 21; ++k) lines.push_back({10, "RENT PAYMENT", "12-01-26", ""});
  o.build.property(4, testing::let_property(), lines);
  testing::move_out(o, 4);
  o.keys.type("2").line("Y").line("").line("Y").line("1").line("").line("").line("N");
  EXPECT_TRUE(reports(o));
  const std::string printed = o.printed();
  EXPECT_EQ(testing::count_of(printed, "***** INACTIVE TENANT REPORTS *****"), 2);
  EXPECT_EQ(testing::count_of(printed, "R# 1 \n"), 2);
  EXPECT_NE(printed.find(std::string(29, ' ') + "(CONTINUED NEXT PAGE)\n"), std::string::npos);
  EXPECT_EQ(printed.find("CONTINUED:"), std::string::npos);
  EXPECT_NE(printed.find("TOTAL RECEIVED:"), std::string::npos);
}

TEST(InactiveStatement, RunsInSortedOrderWithTheTotalOfTheBalances) {
  TestOffice o;
  three_moved_out(o);
  o.keys.type("2").line("N").line("").line("N").line("").line("A").type("3").line("").line("");
  o.keys.line("");
  EXPECT_TRUE(reports(o));
  EXPECT_EQ(printed_names(o), (std::vector<std::string>{"ANNA BELL", "CARL DIXON", "EVE FOX"}));
  const std::string printed = o.printed();
  EXPECT_EQ(testing::count_of(printed, "***** INACTIVE TENANT REPORTS *****"), 3);
  // -175 + 25 - 50.
  EXPECT_NE(printed.find("\nTENANTS LISTED:  3 \nTOTAL BALANCE DUE:    -$200.00\n\f\n"),
            std::string::npos)
      << printed;
}

TEST(InactiveStatement, AQAtTheInterruptCheckEndsTheRunWithTheCount) {
  TestOffice o;
  three_moved_out(o);
  o.keys.type("2").line("N").line("").line("N").line("").line("A").type("1").line("");
  o.keys.line("").line("");
  o.keys.press_during_printing('q', 1);
  o.keys.line("Q");
  EXPECT_TRUE(reports(o));
  EXPECT_TRUE(
      o.display.saw("*** PRINTING INTERRUPTED *** PRESS `Q' TO QUIT OR `ENTER' TO RESUME? "));
  const std::string printed = o.printed();
  EXPECT_EQ(printed.find("CARL DIXON"), std::string::npos);
  EXPECT_NE(printed.find("\n\n\n\nTENANTS LISTED:  1 \n\f\n"), std::string::npos) << printed;
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveLedger));
}

// ---- Printer errors ---------------------------------------------------------

struct HeadingCase {
  const char* name;
  std::string menu_keys;           // the report and sort type keys
  std::vector<std::string> lines;  // the answers up to the first printed line
};

void PrintTo(const HeadingCase& c, std::ostream* os) {
  *os << c.name;
}

class PrinterNotReadyAtTheHeading : public ::testing::TestWithParam<HeadingCase> {};

// The inactive report heading is the inactive files' own routine, not one of
// the shared routines: a printer that is not ready there is asked for by the
// main trap, also after an earlier report has installed the shared trap.
TEST_P(PrinterNotReadyAtTheHeading, IsAskedForByTheMainTrap) {
  TestOffice o;
  three_moved_out(o);
  o.s.traps.install_shared_trap();
  o.printer.fail_at_send(1, error::kOutOfPaper);
  o.keys.type(GetParam().menu_keys);
  for (const std::string& l : GetParam().lines) o.keys.line(l);
  EXPECT_FALSE(reports(o));
  EXPECT_TRUE(
      o.display.saw("PRINTER NOT READY....PRESS `Q' TO QUIT OR `ENTER' TO CONTINUE WHEN READY? "));
  EXPECT_FALSE(o.display.saw("WHEN PRINTER IS ON LINE"));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PrinterNotReadyAtTheHeading,
    ::testing::Values(HeadingCase{"ListingByRecordNumber", "11", {"", "", ""}},
                      HeadingCase{"ListingByAddress", "12", {"", "", ""}},
                      HeadingCase{"SingleStatement", "2", {"N", "", "Y", "1", "", ""}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rentora
