/*
 * Checks the printed tenant statement and the steps that prepare it: date windows and ordering,
 * the range of ledger lines, the balance line, page breaks, comment lines and the menu answers. A
 * typical test builds tenant and ledger records in a TestOffice, calls prepare to open the files
 * and load the name buffer, sets the options, runs print_single_statement and reads the captured
 * printout. That order matters, because prepare reads a record that must already exist and resets
 * report fields that some tests then override. Helpers pick ledger rows out of the printout by
 * fixed columns, so they depend on the statement layout.
 */
#include "rentormn/reports/statement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "domain/statement_dates.h"
#include "rentormn/reports/report_menu.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::golden;
using testing::let_property;
using testing::short_ledger;
using testing::starting_balance;
using testing::TestOffice;

// A message or comment at its stored width of 60 characters.
std::string text_fit(const std::string& s) {
  return text::fit(s, 60);
}

// A tenant for the tests that need one other than let_property(). LastLedgerRecord is not set
// here; the test of damaged record numbers puts in its own values.
TenantFields lee() {
  TenantFields t;
  t.TenantName = "ANN LEE";
  t.TenantAddress = "7 PINE COURT";
  t.TenantCityStZip = "SPRINGFIELD IL 62704";
  t.HomePhone = "555-7000";
  t.WorkPhone = "555-7001";
  t.LeaseExpiration = "01-31-27";
  t.MonthlyRent = 500;
  t.RentDueDay = "15";
  t.Deposit = "500";
  t.TenantSSN = "222-33-4444";
  return t;
}

// Payments of 10.00 on consecutive days from 01-01-26.
std::vector<LineFields> payments(int count) {
  std::vector<LineFields> lines;
  for (int i = 0; i < count; ++i) {
    // Each month gives 28 dates, so every date exists in its month: index 27 is 01-28-26 and index
    // 28 is 02-01-26. The month stays within 12 for counts up to 336.
    const int month = 1 + i / 28;
    const int day = 1 + i % 28;
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-26", month, day);
    lines.push_back({10, "RENT PAYMENT", date, ""});
  }
  return lines;
}

// The name buffer holds property P, RNLDGRFL.DAT is open and the report
// state is that of a statement run from the report menu.
void prepare(TestOffice& o, int property) {
  // The name file has to be open before the read, and the record must have been built by then. The
  // options, ListedCount and TotalBalanceDue are not touched, so a test sets those itself; one
  // that needs another ReportChoice or PageLineCount must set it after this call.
  Session& s = o.s;
  s.files.open(Channel::Name);
  s.files.read(Channel::Name, property);
  s.files.open(Channel::Ledger);
  s.report.ReportChoice = 3;
  s.report.ReportDate = "12-23-26";
  s.report.StatementLineNumber = 1;
  s.report.RunningBalance = 0;
  s.report.PageLineCount = 0;
}

void set_options(StatementOptions& o, const std::string& template_flag, const std::string& suppress,
                 const std::string& start = "", const std::string& end = "") {
  o.CollectionTemplateFlag = template_flag;
  o.SuppressFlag = suppress;
  // The typed date and the date in use get the same value, as they have after a date was accepted
  // in the menu. The comment lines, the message flag and the balance filter keep what they held.
  o.StartDateInput = o.StartDate = start;
  o.EndDateInput = o.EndDate = end;
}

// The ledger lines of the printout: rows that begin with a line number.
std::vector<std::string> ledger_rows(const TestOffice& o) {
  std::vector<std::string> rows;
  for (const std::string& l : o.printed_lines()) {
    if (l.size() > 14 && l[2] >= '0' && l[2] <= '9' && l[7] == '-' && l[10] == '-') {
      rows.push_back(l);
    }
  }
  return rows;
}

// ---- Printed pages, compared with pages laid out by hand -------------------

TEST(StatementPages, MatchTheLayoutsByteForByte) {
  struct Case {
    const char* golden;
    int property;
    TenantFields tenant;
    std::vector<LineFields> lines;
    const char* template_flag;
    const char* suppress;
    const char* comment1;
    const char* comment2;
  };
  // The starting balance and ten months of two lines make 21 lines. With the 21 lines counted for
  // the full block the page count reaches 42, the point where the template moves to a new page.
  std::vector<LineFields> rent_year = {starting_balance(0, "01-01-26")};
  for (int month = 1; month <= 10; ++month) {
    char charged[16], paid[16];
    std::snprintf(charged, sizeof charged, "%02d-01-26", month);
    std::snprintf(paid, sizeof paid, "%02d-03-26", month);
    rent_year.push_back({-450, "RENT CHARGED", charged, ""});
    rent_year.push_back({450, "RENT PAYMENT", paid, ""});
  }
  // 0 - 500 + 550 leaves 50.00 in the tenant's favour, so this page shows a credit together with
  // the two comment lines.
  const std::vector<LineFields> credit = {starting_balance(0),
                                          {-500, "RENT CHARGED", "12-01-26", ""},
                                          {550, "RENT PAYMENT", "12-02-26", "CK 77"}};
  // The 36 payments of the last case overrun one page: the full block counts 21 lines first, so 33
  // payments fit before the break at 54 and 3 go to the next page.
  const Case cases[] = {
      {"statement_short.prn", 3, let_property(), short_ledger(), "N", "", "", ""},
      {"statement_credit_notice.prn", 7, lee(), credit, "N", "S", "THANK YOU FOR PAYING EARLY",
       "YOUR CREDIT CARRIES TO JANUARY"},
      {"statement_template_42.prn", 4, let_property(), rent_year, "Y", "", "", ""},
      {"statement_long.prn", 5, let_property(), payments(36), "N", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    TestOffice o;
    o.build.property(c.property, c.tenant, c.lines);
    // The records are built before this call, since it reads the property into the name buffer
    // from which the statement is printed.
    prepare(o, c.property);
    set_options(o.s.report.options, c.template_flag, c.suppress);
    o.s.report.options.CommentLine1 = c.comment1;
    o.s.report.options.CommentLine2 = c.comment2;
    ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
    EXPECT_EQ(o.printer.bytes(), golden(c.golden));
    EXPECT_EQ(o.s.report.ListedCount, 1);
  }
}

TEST(StatementPages, LeaveTheStateReadyForTheNextStatement) {
  TestOffice o;
  o.build.property(3, let_property(), short_ledger());
  o.build.property(4, lee(), {{75, "RENT PAYMENT", "12-01-26", ""}});
  prepare(o, 3);
  set_options(o.s.report.options, "N", "", "12-01-26", "");
  // A total that is not zero beforehand shows that the statement adds its balance of -150 to the
  // total and does not replace it.
  o.s.report.TotalBalanceDue = 10;
  ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
  const ReportState& r = o.s.report;
  EXPECT_EQ(r.StatementLineNumber, 1);
  EXPECT_EQ(r.PageLineCount, 0);
  EXPECT_EQ(r.RunningBalance, 0);
  EXPECT_FLOAT_EQ(r.TotalBalanceDue, 10 - 150);
  EXPECT_EQ(r.options.StartDate, "12-01-26");
  EXPECT_EQ(r.options.EndDate, "");

  // The next statement numbers its lines from 1 with a balance of its own.
  o.s.files.read(Channel::Name, 4);
  // The options still hold the start date 12-01-26. The only line of property 4 bears that same
  // date and is expected in print, so the start of a range belongs to the range.
  ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
  const auto rows = ledger_rows(o);
  // The printout holds both runs: two rows from property 3 and one from property 4, which is
  // rows[2]. A line number or balance carried over from the first statement would show in that
  // row.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].substr(0, 3), "  1");
  EXPECT_EQ(rows[2].substr(61), "   $75.00");
  EXPECT_EQ(r.ListedCount, 2);
}

// ---- Date range ----------------------------------------------------------

// From 69 years before today's year to 30 years after it.
TEST(StatementDates, TwoDigitYearsReadInTheWindowAroundToday) {
  struct Case {
    int two_digits;
    int today_year;
    int year;
  };
  // The window covers exactly 100 years, so each pair of digits fits one year only. For 2026 it
  // runs from 1957 to 2056: 57 cannot be 2057 and becomes 1957, while 56 still reads as 2056. One
  // year later 57 would move on to 2057.
  const Case cases[] = {
      {57, 2026, 1957}, {56, 2026, 2056}, {0, 2026, 2000},  {99, 2026, 1999},
      {88, 2026, 1988}, {50, 2027, 2050}, {47, 2027, 2047}, {58, 2027, 1958},
      {26, 2026, 2026}, {29, 1999, 2029}, {30, 1999, 1930},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.two_digits) + " in " + std::to_string(c.today_year));
    EXPECT_EQ(windowed_year(c.two_digits, c.today_year), c.year);
  }
  EXPECT_EQ(year_window(2026).first, 1957);
  EXPECT_EQ(year_window(2026).last, 2056);
}

TEST(StatementDates, DatesOrderByTheirNumbersWhetherOrNotTheDayExists) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // sign of compare_dates(a, b)
  };
  const Case cases[] = {
      {"12-15-88", "01-31-89", -1},  // across the year end
      {"12-31-99", "01-01-00", -1},
      {"01-01-57", "12-31-56", -1},  // the window's first and last year
      {"03-04-26", "03-04-26", 0},
      // A day its month does not have sits between its neighbours.
      {"02-01-26", "02-30-26", -1},
      {"02-30-26", "03-31-26", -1},
      {"02-29-25", "02-28-25", 1},
      {"13-01-26", "12-31-26", 1},
      // Only the cleared starting balance and texts without the numbers come
      // before every date; among themselves they order by their text.
      {"00-00-00", "01-01-46", -1},
      {"00-00-00", "00-01-26", -1},
      {"12/01/26", "01-01-46", -1},
      {"1A-01-26", "01-01-46", -1},
      {"        ", "00-00-00", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " against " + c.b);
    const int got = compare_dates(c.a, c.b, 2026);
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before the
    // comparison.
    EXPECT_EQ((got > 0) - (got < 0), c.order);
    // The swapped call must give the opposite sign. An order that failed this for undated texts or
    // days that do not exist would make range checks depend on which date is passed first.
    const int back = compare_dates(c.b, c.a, 2026);
    EXPECT_EQ((back > 0) - (back < 0), -c.order);
  }
  // The day is the number year, month, day written together, without a check against the month's
  // length. That is why 02-30-26 falls between 02-01-26 and 03-31-26. The cleared date 00-00-00
  // gives no number at all.
  EXPECT_EQ(calendar_day("02-30-26", 2026), 20260230L);
  EXPECT_FALSE(calendar_day("00-00-00", 2026));
}

// Only days their month has are calendar dates to be written elsewhere.
TEST(StatementDates, RealCalendarDaysAreTheDaysTheMonthHas) {
  struct Case {
    const char* date;
    long day;  // 0: not a calendar date
  };
  // 02-29-00 reads as the year 2000, which is a leap year, and 02-29-28 as 2028, also one; 2026
  // has no February 29.
  const Case cases[] = {{"02-28-26", 20260228L}, {"02-29-28", 20280229L}, {"02-29-00", 20000229L},
                        {"02-29-26", 0},         {"02-30-26", 0},         {"04-31-26", 0},
                        {"12-31-99", 19991231L}, {"13-01-26", 0},         {"00-10-26", 0},
                        {"01-00-26", 0},         {"00-00-00", 0},         {"JAN 1 26", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    // A missing value is turned into 0 so that it can be compared with the 0 entries of the table;
    // no real day has that number.
    EXPECT_EQ(real_calendar_day(c.date, 2026).value_or(0), c.day);
  }
}

TEST(StatementDates, RangeSelectsTheLinesAndTheBalanceLine) {
  struct Case {
    const char* start;
    const char* end;
    std::vector<std::string> shown;
    const char* balance_line;
  };
  // The ledger built below runs through the balances -50, -500, -250, -200 and -100. An end date
  // shows the balance after the last printed line, -200 for 01-31-89 and -250 for 12-31-88;
  // without an end date the stored -100 is shown.
  const Case cases[] = {
      // Across the year end, by calendar.
      {"12-01-88", "01-31-89", {"12-15-88", "01-10-89"}, "BALANCE AS OF 01-31-89 > -$200.00"},
      // Only a start: to the last line, with the stored balance.
      {"12-01-88", "", {"12-15-88", "01-10-89", "02-01-89"}, "BALANCE DUE:  -$100.00"},
      // Only an end: the starting balance dated 00-00-00 comes before every date.
      {"", "12-31-88", {"00-00-00", "11-30-88", "12-15-88"}, "BALANCE AS OF 12-31-88 > -$250.00"},
      {"",
       "",
       {"00-00-00", "11-30-88", "12-15-88", "01-10-89", "02-01-89"},
       "BALANCE DUE:  -$100.00"},
      // A range that holds no line: 0 as the last printed balance.
      {"03-01-89", "03-31-89", {}, "BALANCE AS OF 03-31-89 >    $0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    TestOffice o;
    o.build.property(2, let_property(),
                     {starting_balance(-50),
                      {-450, "RENT CHARGED", "11-30-88", ""},
                      {250, "RENT PAYMENT", "12-15-88", ""},
                      {50, "RENT PAYMENT", "01-10-89", ""},
                      {100, "RENT PAYMENT", "02-01-89", ""}});
    prepare(o, 2);
    set_options(o.s.report.options, "N", "S", c.start, c.end);
    ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
    std::vector<std::string> shown;
    // Columns 5-12 of a row are its date, enough to tell which lines were printed and in what
    // order.
    for (const std::string& row : ledger_rows(o)) shown.push_back(row.substr(5, 8));
    EXPECT_EQ(shown, c.shown);
    EXPECT_NE(o.printed().find(c.balance_line), std::string::npos) << o.printed();
    // Printing must leave the range as it was, since the next statement of a run uses the same
    // options.
    EXPECT_EQ(o.s.report.options.StartDate, c.start);
    EXPECT_EQ(o.s.report.options.EndDate, c.end);
  }
}

TEST(StatementDates, ALineDatedWithADayItsMonthDoesNotHavePrintsInItsRange) {
  TestOffice o;
  o.build.property(2, let_property(),
                   {{-450, "RENT CHARGED", "02-01-26", ""},
                    {200, "RENT PAYMENT", "02-30-26", ""},
                    {250, "RENT PAYMENT", "03-31-26", ""},
                    {-450, "RENT CHARGED", "04-01-26", ""}});
  prepare(o, 2);
  // As numbers the dates are 20260201, 20260230, 20260331 and 20260401. The first three lie within
  // 20260201 to 20260331 and the April charge lies outside.
  set_options(o.s.report.options, "N", "S", "02-01-26", "03-31-26");
  ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
  std::vector<std::string> shown;
  // The balance column starts at 61 and is padded on the left, which supplies the space between
  // date and amount in the expected texts. The balances run -450, -450 + 200 = -250 and -250 + 250
  // = 0.
  for (const std::string& row : ledger_rows(o)) shown.push_back(row.substr(5, 8) + row.substr(61));
  EXPECT_EQ(shown, (std::vector<std::string>{"02-01-26 -$450.00", "02-30-26 -$250.00",
                                             "03-31-26    $0.00"}));
}

TEST(StatementDates, HiddenLinesStillCountInTheRunningBalance) {
  TestOffice o;
  o.build.property(2, let_property(),
                   {starting_balance(-50),
                    {-450, "RENT CHARGED", "11-30-88", ""},
                    {250, "RENT PAYMENT", "12-15-88", ""}});
  prepare(o, 2);
  set_options(o.s.report.options, "N", "S", "12-01-88", "12-31-88");
  ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
  const auto rows = ledger_rows(o);
  ASSERT_EQ(rows.size(), 1u);
  // The numbering counts printed lines, so the third ledger line is number 1 here. Its balance
  // still includes the two hidden lines: -50 - 450 + 250 = -250.
  EXPECT_EQ(rows[0].substr(0, 3), "  1");
  EXPECT_EQ(rows[0].substr(61), " -$250.00");
}

// ---- Balance line ------------------------------------------------------------

TEST(StatementBalance, CreditMarkerOnlyForAnAmountAboveZero) {
  // Ten additions of 0.1f in single precision give about 1.0000001, so taking off 1 leaves a tiny
  // amount above zero. The marker has to follow the amount as printed, or this tenant would read
  // $0.00 (CREDIT).
  std::vector<LineFields> cents(10, LineFields{0.1f, "RENT PAYMENT", "12-01-26", ""});
  cents.push_back({-1, "RENT CHARGED", "12-02-26", ""});
  struct Case {
    const char* name;
    std::vector<LineFields> lines;
    const char* end;
    const char* balance_line;
  };
  const Case cases[] = {
      {"credit", {{50, "RENT PAYMENT", "12-01-26", ""}}, "", "BALANCE DUE:    $50.00  (CREDIT)"},
      {"zero", {starting_balance(0)}, "", "BALANCE DUE:     $0.00\n"},
      {"due", {{-150, "RENT CHARGED", "12-01-26", ""}}, "", "BALANCE DUE:  -$150.00\n"},
      {"credit as of",
       {{20, "RENT PAYMENT", "12-01-26", ""}},
       "12-31-26",
       "BALANCE AS OF 12-31-26 >   $20.00  (CREDIT)"},
      // Ten payments of 0.10 less 1.00 leave a float remainder that prints as $0.00.
      {"remainder", cents, "", "BALANCE DUE:     $0.00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestOffice o;
    o.build.property(6, lee(), c.lines);
    prepare(o, 6);
    set_options(o.s.report.options, "N", "S", "", c.end);
    ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
    // The expected texts without a marker end in a line break, so the search fails if anything
    // follows the amount.
    EXPECT_NE(o.printed().find(c.balance_line), std::string::npos) << o.printed();
  }
}

TEST(StatementBalance, PropertyWithoutLinesPrintsHeaderAndBalance) {
  TestOffice o;
  o.build.property(6, lee(), {});
  prepare(o, 6);
  set_options(o.s.report.options, "N", "S");
  ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
  EXPECT_TRUE(ledger_rows(o).empty());
  // The first line break ends the rule of 80 hyphens and the next three are empty lines, so with
  // no ledger rows the balance line keeps its distance from the heading.
  EXPECT_NE(o.printed().find("RUNNING BAL\n" + std::string(80, '-') + "\n\n\n\n" +
                             std::string(29, ' ') + "BALANCE DUE:     $0.00\n"),
            std::string::npos);
}

TEST(StatementBalance, DamagedLastLedgerRecordNeverReadsOutsideTheBlock) {
  // Property 3 owns records 201-300. Of these values, 450 lies past that block, 5 before it, 203.5
  // inside it but not a whole number, -7 below zero and 1.0e9 far beyond.
  for (float last : {450.0f, 5.0f, 203.5f, -7.0f, 1.0e9f}) {
    SCOPED_TRACE(last);
    TestOffice o;
    TenantFields t = lee();
    t.LastLedgerRecord = last;
    o.build.tenant(3, t);
    // A real line stands in the block and must still not print: a last record number that does not
    // fit makes the ledger count as empty, not as a ledger to be searched. The line at 301 opens
    // the block of property 4 and would show a read past the end.
    o.build.ledger_line(201, 3, {25, "RENT PAYMENT", "12-01-26", ""});
    o.build.ledger_line(301, 4, {99, "OTHER BLOCK", "12-01-26", ""});
    prepare(o, 3);
    set_options(o.s.report.options, "N", "S");
    ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
    EXPECT_EQ(o.printed().find("OTHER BLOCK"), std::string::npos);
    EXPECT_TRUE(ledger_rows(o).empty());
  }
}

// ---- Page handling -------------------------------------------------------------

// The numbers of ledger lines printed on each page, pages split at the
// continuation text or at a run of 29 empty lines.
std::vector<int> lines_per_page(const TestOffice& o) {
  std::vector<int> pages{0};
  int empty_run = 0;
  for (const std::string& l : o.printed_lines()) {
    if (l.empty()) {
      // Testing for exactly 29 starts one page per run of empty lines, however long the run goes
      // on. Shorter gaps, such as the 10 lines printed ahead of a notice statement, start none.
      if (++empty_run == 29) pages.push_back(0);
      continue;
    }
    empty_run = 0;
    if (l.find("(CONTINUED ON NEXT PAGE)") != std::string::npos) pages.push_back(0);
    if (l.size() > 14 && l[2] >= '0' && l[2] <= '9' && l[7] == '-') ++pages.back();
  }
  // The empty lines that complete the last form start no page.
  if (pages.size() > 1 && pages.back() == 0) pages.pop_back();
  return pages;
}

TEST(StatementPageCounts, LongLedgersBreakAtTheThresholds) {
  struct Case {
    const char* name;
    int report_choice;
    int page_line_count;
    const char* suppress;
    int lines;
    std::vector<int> pages;
  };
  // Each page holds 54 less what was counted before its lines. Full: 54 - 21 = 33, then 54 - 16 =
  // 38, and 29 are left of 100. Short: 34, 39 and 27. Notice: 10 + 20 = 30 leaves 24, then 54 - 23
  // = 31 twice, and 14 remain.
  const Case cases[] = {
      // Full block: 21 counted before the lines, 16 on continuation pages; break at 54.
      {"full", 3, 0, "", 100, {33, 38, 29}},
      // Short block: 20 before the lines, 15 on continuation pages.
      {"short", 3, 0, "S", 100, {34, 39, 27}},
      // After a past due notice: 10 counted first, 29 empty lines at exactly 54
      // and the count goes on from 23.
      {"notice", 5, 10, "S", 100, {24, 31, 31, 14}},
      // ... but not after the last record.
      {"notice ends at 54", 5, 10, "S", 24, {24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestOffice o;
    std::vector<LineFields> lines(static_cast<std::size_t>(c.lines),
                                  LineFields{1, "RENT PAYMENT", "12-01-26", ""});
    o.build.property(9, let_property(), lines);
    prepare(o, 9);
    // These two fields come after prepare, which sets them to 3 and 0.
    o.s.report.ReportChoice = c.report_choice;
    o.s.report.PageLineCount = c.page_line_count;
    // The printer has to be as far down the page as PageLineCount says, or the counted lines and
    // the printed ones would not agree.
    o.s.printer.blank_lines(c.page_line_count);  // as the notices print them first
    set_options(o.s.report.options, "N", c.suppress);
    ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
    EXPECT_EQ(lines_per_page(o), c.pages);
    EXPECT_EQ(o.s.report.ListedCount, 1);
    // Statements after notices go on over the page without a CONTINUED: heading; the other runs
    // here all break and must show one.
    const bool notices = c.report_choice == 5;
    EXPECT_EQ(o.printed().find("CONTINUED:") == std::string::npos, notices);
  }
}

TEST(StatementPageCounts, TemplateMovesToANewPageWhenTheLastLineReaches42) {
  struct Case {
    int lines;
    bool new_page;
  };
  // The full block counts 21 lines, so 20 ledger lines end at 41 and the template stays on the
  // page, while 21 lines end at 42 and send it to the next.
  for (const Case c : {Case{20, false}, Case{21, true}, Case{30, true}}) {
    SCOPED_TRACE(c.lines);
    TestOffice o;
    o.build.property(9, let_property(),
                     std::vector<LineFields>(static_cast<std::size_t>(c.lines),
                                             LineFields{1, "RENT PAYMENT", "12-01-26", ""}));
    prepare(o, 9);
    set_options(o.s.report.options, "Y", "");
    ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
    const std::string out = o.printed();
    EXPECT_EQ(out.find("(CONTINUED NEXT PAGE)") != std::string::npos, c.new_page);
    EXPECT_NE(out.find("TOTAL RECEIVED:"), std::string::npos);
    EXPECT_EQ(o.s.report.PageLineCount, 0);
  }
}

// ---- Comment lines and messages --------------------------------------------

struct CommentCase {
  const char* name;
  int report_choice;
  std::vector<std::string> typed;
  std::string line1;
  std::string line2;
};

TEST(StatementComments, EntryWithAndWithoutTheMessages) {
  const std::string m1 = "RENT IS DUE ON THE FIRST";
  // Inserted messages keep their stored width of 60, padded with spaces, while typed text is kept
  // as typed; hence text_fit in the first case only. The code is taken in small letters too.
  const CommentCase cases[] = {
      {"ledger: m1 and M2 insert the messages", 0, {"m1", "M2"}, text_fit(m1), ""},
      {"ledger: typed text", 0, {"PLEASE CALL", "SOON"}, "PLEASE CALL", "SOON"},
      // The absent second message gives an empty first line, and LINE 2 is
      // still asked.
      {"ledger: M2 of an absent message", 0, {"M2", "PLEASE CALL"}, "", "PLEASE CALL"},
      {"menu: M1 is text", 3, {"M1", "M2"}, "M1", "M2"},
      {"an empty first line ends the entry", 3, {""}, "", ""},
      {"longer than 60 asks again",
       3,
       {std::string(61, 'X'), std::string(60, 'Y'), ""},
       std::string(60, 'Y'),
       ""},
  };
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestOffice o;
    o.build.property(3, let_property(), short_ledger());
    // EMP in the second place marks it as holding no message, so M2 inserts an empty line.
    o.build.message(1, 3, m1, "EMP");
    prepare(o, 3);
    o.s.files.open(Channel::Messages);
    // The entry takes its messages from the record in the message buffer, so the record is read
    // before the entry starts.
    o.s.files.read(Channel::Messages, 1);
    o.s.report.ReportChoice = c.report_choice;
    o.s.report.options.CommentLine2 = "LEFT OVER";
    for (const std::string& t : c.typed) o.keys.line(t);
    ASSERT_TRUE(o.run([&] { comment_lines_entry(o.s); }));
    EXPECT_EQ(o.s.report.options.CommentLine1, c.line1);
    EXPECT_EQ(o.s.report.options.CommentLine2, c.line2);
    const bool ledger = c.report_choice == 0;
    EXPECT_EQ(o.display.saw("ENTER ANY COMMENTS TO PRINT OR `M#' TO INSERT MESSAGE"), ledger);
    EXPECT_EQ(o.display.saw("MESSAGE 2: (EMPTY)"), ledger);
    EXPECT_TRUE(o.display.saw("          " + std::string(60, '*')));
  }
}

TEST(StatementComments, MessagesOfAnotherPropertyAreNotOffered) {
  TestOffice o;
  o.build.property(3, let_property(), short_ledger());
  o.build.message(1, 8, "FOR PROPERTY EIGHT", "EMP");
  prepare(o, 3);
  o.s.files.open(Channel::Messages);
  o.s.files.read(Channel::Messages, 1);
  o.s.report.ReportChoice = 0;
  o.keys.line("M1").line("");
  ASSERT_TRUE(o.run([&] { comment_lines_entry(o.s); }));
  EXPECT_FALSE(o.display.saw("FOR PROPERTY EIGHT"));
  EXPECT_EQ(o.s.report.options.CommentLine1, "M1");
}

TEST(StatementComments, MessagesLoadedAsCommentLines) {
  struct Record3 {
    int property;
    const char* m1;
    const char* m2;
  };
  struct Case {
    const char* name;
    std::vector<Record3> records;
    std::string line1;
    std::string line2;
  };
  // Both EMP and EMPTY mean that a place holds no message. A second message alone gets "-" as its
  // first line. The search goes past a record with both places free and past records of other
  // properties; if nothing is found, both lines end up empty.
  const Case cases[] = {
      {"both", {{3, "PAY BY THE 5TH", "NO PETS"}}, text_fit("PAY BY THE 5TH"), text_fit("NO PETS")},
      {"second alone", {{3, "EMP", "NO PETS"}}, "-", text_fit("NO PETS")},
      {"first alone", {{3, "PAY BY THE 5TH", "EMPTY"}}, text_fit("PAY BY THE 5TH"), ""},
      {"a free record is passed over",
       {{3, "EMP", "EMP"}, {3, "LATER RECORD", "EMP"}},
       text_fit("LATER RECORD"),
       ""},
      {"another property's", {{4, "NOT MINE", "NOT MINE"}}, "", ""},
      {"no message file", {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestOffice o;
    o.build.property(3, let_property(), short_ledger());
    long n = 0;
    for (const Record3& r : c.records) o.build.message(++n, r.property, r.m1, r.m2);
    prepare(o, 3);
    o.s.files.open(Channel::Messages);
    // Old text in both lines shows that they are cleared even when no message is found.
    o.s.report.options.CommentLine1 = "OLD";
    o.s.report.options.CommentLine2 = "OLD";
    ASSERT_TRUE(o.run([&] { load_messages_as_comments(o.s); }));
    EXPECT_EQ(o.s.report.options.CommentLine1, c.line1);
    EXPECT_EQ(o.s.report.options.CommentLine2, c.line2);
  }
}

TEST(StatementComments, InsertedMessagesPrintAsTheNotice) {
  TestOffice o;
  o.build.property(3, let_property(), short_ledger());
  o.build.message(1, 3, "EMP", "CALL THE OFFICE");
  prepare(o, 3);
  o.s.files.open(Channel::Messages);
  set_options(o.s.report.options, "N", "S");
  // The flag alone is set and no comment lines are given: printing the statement has to fetch the
  // messages itself.
  o.s.report.options.InsertMessagesFlag = "M";
  ASSERT_TRUE(o.run([&] { print_single_statement(o.s); }));
  // The 13 spaces match the length of "**** NOTICE: ", so the second line stands under the first.
  EXPECT_NE(o.printed().find("BALANCE DUE:  -$150.00\n\n**** NOTICE: -\n" + std::string(13, ' ') +
                             "CALL THE OFFICE"),
            std::string::npos)
      << o.printed();
}

// ---- Statement options of the report menu ---------------------------------

TEST(StatementOptions, DatesMustBeTypedAsMMDDYYWithHyphens) {
  TestOffice o;
  o.s.report.ReportChoice = 3;
  o.keys.line("").line("s");
  // The first three are refused for slashes, missing leading zeros and a year of one digit, and
  // the date is asked again each time. If one were accepted, all later answers would land on the
  // wrong questions.
  o.keys.line("12/01/88").line("1-1-88").line("12-01-8").line("12-01-88");  // start
  o.keys.line("01/31/89").line("");                                         // end
  // The first empty line answers the question about inserting messages; HELLO and the last empty
  // line are the two comment lines.
  o.keys.line("").line("HELLO").line("");                                   // comments
  o.keys.line("");
  ASSERT_TRUE(o.run([&] { statement_options_entry(o.s); }));
  const StatementOptions& opt = o.s.report.options;
  EXPECT_EQ(opt.CollectionTemplateFlag, "Y");
  EXPECT_EQ(opt.SuppressFlag, "S");
  EXPECT_EQ(opt.StartDateInput, "12-01-88");
  EXPECT_EQ(opt.StartDate, "12-01-88");
  EXPECT_EQ(opt.EndDateInput, "");
  EXPECT_EQ(opt.EndDate, "");
  EXPECT_EQ(opt.CommentLine1, "HELLO");
  EXPECT_EQ(opt.CommentLine2, "");
  EXPECT_EQ(opt.BalanceFilter, "A");
  EXPECT_TRUE(o.display.saw("ENTER ANY COMMENTS TO PRINT"));
}

TEST(StatementOptions, AnswersBecomeTheOptions) {
  struct Case {
    const char* template_answer;
    const char* messages_answer;
    const char* filter_answer;
    const char* template_flag;
    const char* messages_flag;
    const char* filter;
  };
  // Answers are raised to capitals, and a letter other than the usual ones is kept, as the x row
  // shows. An empty answer leaves the message flag empty but turns the balance filter into A.
  const Case cases[] = {
      {"n", "", "o", "N", "", "O"},
      {"y", "m", "", "Y", "M", "A"},
      {"x", "x", "x", "X", "X", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.template_answer);
    TestOffice o;
    o.s.report.ReportChoice = 3;
    o.keys.line(c.template_answer).line("").line("").line("").line(c.messages_answer);
    // With M the messages take the place of typed comments, so the comment entry is skipped and
    // one answer fewer is queued.
    const bool comments = std::string(c.messages_flag) != "M";
    if (comments) o.keys.line("");  // the comment entry's first line
    o.keys.line(c.filter_answer);
    ASSERT_TRUE(o.run([&] { statement_options_entry(o.s); }));
    // An empty queue shows that the questions asked were exactly those answered, in that order.
    EXPECT_TRUE(o.keys.empty());
    const StatementOptions& opt = o.s.report.options;
    EXPECT_EQ(opt.CollectionTemplateFlag, c.template_flag);
    EXPECT_EQ(opt.InsertMessagesFlag, c.messages_flag);
    EXPECT_EQ(opt.BalanceFilter, c.filter);
    EXPECT_EQ(o.display.saw("ENTER ANY COMMENTS TO PRINT"), comments);
  }
}

TEST(StatementOptions, AfterNoticesStartFromEmptyOptions) {
  TestOffice o;
  StatementOptions& opt = o.s.report.options;
  // The fields are filled first so that the checks below show them being reset and not merely
  // empty from the start.
  set_options(opt, "Y", "", "12-01-26", "12-31-26");
  opt.InsertMessagesFlag = "M";
  opt.CommentLine1 = "FROM AN EARLIER RUN";
  opt.CommentLine2 = "ALSO";
  opt.BalanceFilter = "O";
  statement_options_after_notices(o.s);
  EXPECT_EQ(opt.CollectionTemplateFlag, "N");
  EXPECT_EQ(opt.SuppressFlag, "S");
  // The joined text is empty only if all four dates are.
  EXPECT_EQ(opt.StartDateInput + opt.EndDateInput + opt.StartDate + opt.EndDate, "");
  EXPECT_EQ(opt.InsertMessagesFlag, "");
  EXPECT_EQ(opt.CommentLine1 + opt.CommentLine2, "");
  // The balance filter is the one option set here that is kept, so a choice made before the
  // notices still selects the statements.
  EXPECT_EQ(opt.BalanceFilter, "O");
}

}  // namespace
}  // namespace rentora
