#include "rentormn/reports/report_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/keyboard.h"
#include "support/fixtures.h"
#include "support/forms.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::starting_balance;
using testing::tenant_named;
using testing::TestOffice;

TEST(ReportMenu, DrawsTheSevenReportsAndOpensTheTenantFile) {
  TestOffice o;
  o.s.report.ReportChoice = 4;
  o.s.report.PageLineCount = 12;
  EXPECT_FALSE(o.run([&] { report_printing_menu(o.s); }));
  EXPECT_EQ(o.row(4), std::string(24, ' ') + " Report Printing Menu");
  EXPECT_EQ(o.colours(4).substr(24, 22), std::string(22, 'b'));
  EXPECT_EQ(o.colours(4).substr(46), std::string(34, 'n'));
  const char* lines[] = {"1  Vacancy Report",   "2  Tenant Listing",   "3  Tenant Statements",
                         "4  Summary Report",   "5  Past Due Notices", "6  Tenant Invoices",
                         "7  Exit To Main Menu"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(o.row(7 + i), std::string(25, ' ') + lines[i]);
  EXPECT_EQ(o.row(16), std::string(24, ' ') + " Select Report To Run");
  EXPECT_EQ(o.colours(16).substr(24, 22), std::string(22, 'b'));
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
  EXPECT_EQ(o.s.report.ReportChoice, 0);
  EXPECT_EQ(o.s.report.PageLineCount, 0);
}

TEST(ReportMenu, KeysWithoutAReportBeepAndTheMenuReturns) {
  TestOffice o;
  o.keys.type("89 0x\r7");
  ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
  EXPECT_EQ(o.display.bells(), 6);
  EXPECT_TRUE(o.printer.bytes().empty());
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

// The vacancy report, the past due notices and the rent invoices return to
// this menu, with their files closed; each print job bears its report's name.
TEST(ReportMenu, VacancyNoticesAndInvoicesReturnToTheMenu) {
  struct Case {
    const char* name;
    const char* keys;
    const char* printed;
  };
  const Case cases[] = {
      {"vacancies", "1L\r", "VACANT PROPERTIES:  1 "},
      {"past-due-notices", "5N\rN\rA\rA\r\r", "**** PAST DUE NOTICE ****"},
      {"invoices", "6N\rN\rY\rS\r1\r\r\rN\r", "R E N T   I N V O I C E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestOffice o(2);
    o.build.property(1, testing::let_property(), {starting_balance(-450)});
    o.build.tenant(2, tenant_named("VACANT"));
    o.keys.type(c.keys).type("7");
    ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
    EXPECT_TRUE(o.keys.empty());
    EXPECT_EQ(count_of(o.printed(), c.printed), 1);
    EXPECT_EQ(o.printer.job_names(), std::vector<std::string>{c.name});
    EXPECT_EQ(o.display.bells(), 0);
    EXPECT_GE(o.display.frames_with(16, std::string(24, ' ') + " Select Report To Run").size(), 2u);
    EXPECT_FALSE(o.s.files.is_open(Channel::Name));
    EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
  }
}

// A printer failure inside a listing entry starts the listing again; the
// entries printed before the failure count neither on the new page nor in
// "TENANTS LISTED: ".
TEST(ReportMenu, RetriedListingCountsOnlyTheEntriesOfTheNewAttempt) {
  TestOffice o(9);
  for (int p = 1; p <= 9; ++p) {
    o.build.tenant(p, tenant_named("TENANT " + std::to_string(p)));
  }
  o.keys.type("2").type("1\r\r\r");  // listing by property number, today, all
  o.keys.line("");                   // ENTER at the printer question
  o.keys.type("1\r\r\r");
  o.keys.type("7");
  // 15 sends of date line, heading and title; the second entry fails.
  o.printer.fail_at_send(23, error::kOutOfPaper);
  ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
  EXPECT_TRUE(o.keys.empty());
  const std::string out = o.printed();
  EXPECT_EQ(count_of(out, "TENANTS LISTED:  9 \n"), 1) << out;
  // The second attempt breaks its first page after its eighth entry.
  const std::string retried = out.substr(out.rfind("TENANT LISTING BY PROPERTY NUMBER"));
  EXPECT_NE(retried.find(std::string(80, '-') + "\n" + std::string(6, '\n') + "  9  TENANT 9 "),
            std::string::npos)
      << retried;
}

// ---- Statements from key 3 -------------------------------------------------

// A range run office: 1 owes 150, 2 is vacant, 3 empty, 4 never written,
// 5 has a zero balance, 6 holds a record of another property number.
void range_office(TestOffice& o) {
  o.build.property(1, tenant_named("JOHN SMITH", "101 ELM"),
                   {{-150, "RENT CHARGED", "12-01-26", ""}});
  o.build.property(2, tenant_named("VACANT", "202 ELM"), {});
  o.build.property(3, tenant_named("EMPTY", "303 ELM"), {});
  o.build.property(5, tenant_named("ANN LEE", "505 ELM"), {starting_balance(0)});
  o.build.tenant_record(Channel::Name, 6, 9, tenant_named("MOVED RECORD", "606 ELM"));
}

// Key 3, the option answers given, sort type 1, today's date, all properties.
void statement_keys(TestOffice& o, const char* filter) {
  o.keys.type("3");
  o.keys.line("N").line("").line("").line("").line("").line("").line(filter);
  o.keys.type("1");
  o.keys.line("");           // report date
  o.keys.line("").line("");  // first to last property
}

TEST(ReportMenuStatements, RangeRunPrintsSetUpPropertiesAndTheCount) {
  struct Case {
    const char* filter;
    std::vector<std::string> printed;
    const char* count;
  };
  const Case cases[] = {
      {"", {"JOHN SMITH", "ANN LEE"}, "TENANTS LISTED:  2 "},
      {"O", {"JOHN SMITH"}, "TENANTS LISTED:  1 "},
      {"X", {"JOHN SMITH"}, "TENANTS LISTED:  1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    TestOffice o;
    range_office(o);
    statement_keys(o, c.filter);
    o.keys.type("7");
    ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
    const std::string out = o.printed();
    EXPECT_EQ(count_of(out, "TENANT NAME:") + count_of(out, "OWNER:"),
              static_cast<int>(c.printed.size()));
    for (const std::string& name : c.printed) EXPECT_NE(out.find(name), std::string::npos);
    for (const char* never : {"VACANT", "EMPTY", "MOVED RECORD"}) {
      EXPECT_EQ(out.find(never), std::string::npos) << never;
    }
    // The count closes the run and a form feed ejects its page.
    const std::string tail = std::string("\n\n") + c.count + "\n\f\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(o.s.report.ListedCount, 0);
    EXPECT_TRUE(o.display.saw("PRESS `Q' TO INTERRUPT PRINTING"));
  }
}

TEST(ReportMenuStatements, SortedRunPrintsInNameOrderWithTheTotalDue) {
  TestOffice o;
  o.build.property(1, tenant_named("JOHN SMITH", "101 ELM"),
                   {{-150, "RENT CHARGED", "12-01-26", ""}});
  o.build.property(5, tenant_named("ANN LEE", "505 ELM"), {starting_balance(0)});
  o.keys.type("3");
  o.keys.line("N").line("").line("").line("").line("").line("").line("");
  o.keys.type("3");
  o.keys.line("");           // report date
  o.keys.line("").line("");  // all names
  o.keys.type("7");
  ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
  const std::string out = o.printed();
  const auto lee = out.find("ANN LEE");
  const auto smith = out.find("JOHN SMITH");
  ASSERT_NE(lee, std::string::npos);
  ASSERT_NE(smith, std::string::npos);
  EXPECT_LT(lee, smith);
  const std::string tail = "\nTENANTS LISTED:  2 \nTOTAL BALANCE DUE:    -$150.00\n\f\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST(ReportMenuStatements, QuittingAtTheInterruptEndsTheRunAtOnce) {
  TestOffice o;
  range_office(o);
  statement_keys(o, "A");
  o.keys.press_during_printing('q', 1);  // during the second property's check
  o.keys.line("q");
  o.keys.type("7");
  ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
  const std::string out = o.printed();
  EXPECT_NE(out.find("JOHN SMITH"), std::string::npos);
  EXPECT_EQ(out.find("ANN LEE"), std::string::npos);
  EXPECT_EQ(out.find("TENANTS LISTED"), std::string::npos);
  // The first statement filled its form: the interrupt's form feed is not
  // needed and the paper stands at the top of the next form.
  EXPECT_EQ(testing::form_line_at_end(out), 0);
  EXPECT_EQ(out.find('\f'), std::string::npos);
}

TEST(ReportMenuStatements, SortTypeFiveReturnsToTheReportMenu) {
  TestOffice o;
  range_office(o);
  o.keys.type("3");
  o.keys.line("N").line("").line("").line("").line("").line("").line("");
  o.keys.type("5");
  o.keys.type("7");
  ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
  EXPECT_TRUE(o.printer.bytes().empty());
  EXPECT_TRUE(o.keys.empty());
}

TEST(ReportMenuStatements, PrinterRetryStartsTheReportAgainFromItsOptions) {
  TestOffice o;
  range_office(o);
  statement_keys(o, "A");
  o.keys.line("");  // ENTER at the printer question: the report starts again
  statement_keys(o, "A");
  o.keys.type("7");
  // The first tenant block line fails once: the 13 sends before it are the
  // shared date line and heading routines, whose failures their own trap
  // retries in place.
  o.printer.fail_at_send(14, error::kOutOfPaper);
  ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
  EXPECT_EQ(count_of(o.printed(), "TENANTS LISTED:  2 "), 1);
  EXPECT_TRUE(o.keys.empty());
}

}  // namespace
}  // namespace rentora
