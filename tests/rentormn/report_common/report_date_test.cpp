#include "rentormn/report_common/report_date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/text.h"
#include "support/case_names.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TestOffice;

// A row of the report date entry: today, the next print zone, the prompt
// and what was typed (trailing spaces are not shown).
std::string text_row(const std::string& typed) {
  return text::trim_right("12-23-26      ENTER REPORT DATE (MM-DD-YY) > " + typed);
}

// What is typed at the report date entry, and what it keeps.
struct DateCase {
  const char* what;
  std::vector<std::string> typed;
  const char* kept;
};

class ReportDateEntry : public ::testing::TestWithParam<DateCase> {};

TEST_P(ReportDateEntry, KeepsAnEightCharacterDateWithHyphens) {
  const DateCase& c = GetParam();
  TestOffice o;
  for (const std::string& t : c.typed) o.keys.line(t);
  ASSERT_TRUE(o.run([&] { report_date_entry(o.s); })) << c.what;
  EXPECT_EQ(o.s.report.ReportDate, c.kept) << c.what;
  // One empty row, then the default and the prompt on every asking.
  EXPECT_EQ(o.row(1), "") << c.what;
  for (std::size_t i = 0; i < c.typed.size(); ++i) {
    EXPECT_EQ(o.row(2 + static_cast<int>(i)), text_row(c.typed[i]))
        << c.what << " asking " << i + 1;
  }
  EXPECT_TRUE(o.keys.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReportDateEntry,
    ::testing::Values(
        DateCase{"enter alone takes today", {""}, "12-23-26"},
        DateCase{"typed with hyphens", {"01-05-27"}, "01-05-27"},
        DateCase{"slashes become hyphens", {"01/05/27"}, "01-05-27"},
        DateCase{"a comma is asked again", {"01,05,27", "02-01-27"}, "02-01-27"},
        DateCase{"too short is asked again", {"1-5-27", ""}, "12-23-26"},
        DateCase{"four-digit year is asked again", {"12-31-2026", "12/31/26"}, "12-31-26"}),
    testing::named_by(&DateCase::what));

TEST(ReportDateLine, PrintsThreeEmptyLinesAndTheDateWithTheTimeCountingFour) {
  TestOffice o;
  o.s.report.ReportDate = "01-05-27";
  o.s.report.PageLineCount = 6;
  report_date_line(o.s);
  EXPECT_EQ(o.printed(), "\n\n\n01-05-27  10:30:15\n");
  EXPECT_EQ(o.s.report.PageLineCount, 10);
  EXPECT_TRUE(o.s.traps.shared_trap_installed());
}

// The date line is the first thing most reports print: it installs the
// shared-routine trap itself, so a printer that is not ready there is asked
// for with that trap's question and the line goes out once it is on line.
TEST(ReportDateLine, APrinterNotReadyAtItIsCheckedAgainAndTheLinePrinted) {
  TestOffice o;
  o.s.report.ReportDate = "12-23-26";
  o.printer.fail_at_send(4, error::kOutOfPaper);
  o.keys.line("");
  ASSERT_TRUE(o.run([&] { report_date_line(o.s); }));
  EXPECT_TRUE(
      o.display.saw("PRINTER NOT READY....PRESS `ENTER' WHEN PRINTER IS ON LINE OR `Q' TO QUIT? "));
  EXPECT_EQ(o.row(1), "CHECKING PRINTER ...");
  EXPECT_TRUE(o.pauses.taken().empty());
  EXPECT_EQ(o.printed(), "\n\n\n12-23-26  10:30:15\n");
}

}  // namespace
}  // namespace rentora
