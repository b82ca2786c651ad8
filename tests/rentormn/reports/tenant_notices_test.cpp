// Rent invoices and past due notices: their pages, the single and automatic
// runs with the criteria, and the statement that can follow each page.
#include "rentormn/reports/tenant_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/text.h"
#include "rentormn/reports/past_due_notices.h"
#include "rentormn/reports/rent_invoices.h"
#include "rentormn/reports/report_menu.h"
#include "support/fixtures.h"
#include "support/forms.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::golden;
using testing::let_property;
using testing::short_ledger;
using testing::starting_balance;
using testing::tenant_named;
using testing::TestOffice;

// A let property whose ledger holds one line of the given balance.
void let_with_balance(TestOffice& o, int property, float balance, float rent = 450) {
  TenantFields t = let_property();
  t.TenantName = "TENANT " + std::to_string(property);
  t.MonthlyRent = rent;
  o.build.property(property, t, {starting_balance(balance)});
}

// The property numbers of the printed pages, from their "TO:" lines.
std::vector<int> pages_printed(const TestOffice& o) {
  std::vector<int> pages;
  for (const std::string& l : o.printed_lines()) {
    if (l.rfind("         TO:  ", 0) != 0) continue;
    const auto at = l.find("P# ");
    pages.push_back(std::stoi(l.substr(at + 3)));
  }
  return pages;
}

struct Kind {
  const char* name;
  void (*report)(Session&);
  bool invoices;
};
const Kind kInvoices{"invoices", rent_invoices, true};
const Kind kNotices{"notices", past_due_notices, false};

// The answers of a pass up to the mode question: the rent-charged question
// of the invoices, then the statement question.
void pass_answers(TestOffice& o, const Kind& k, const char* rent_charged, const char* statement) {
  if (k.invoices) o.keys.line(rent_charged);
  o.keys.line(statement);
}

// ---- Pages, compared with pages laid out by hand ------------------------------

TEST(NoticePages, MatchTheLayoutsByteForByte) {
  struct Case {
    const char* golden;
    void (*page)(Session&, const NoticeRun&);
    bool heading;
    bool rent_charged;
    float balance;
  };
  const Case cases[] = {
      // A credit before the rent and an amount due after it.
      {"invoice_with_markers.prn", print_invoice_page, true, false, 50},
      // The rent charged and nothing else owed: a starting balance of $0.00.
      {"invoice_zero_starting_balance.prn", print_invoice_page, false, true, -450},
      {"past_due_notice.prn", print_notice_page, true, false, -900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    TestOffice o;
    o.build.property(3, let_property(), {starting_balance(c.balance)});
    o.s.files.open(Channel::Name);
    o.s.files.read(Channel::Name, 3);
    NoticeRun run;
    run.heading = c.heading;
    run.rent_charged = c.rent_charged;
    ASSERT_TRUE(o.run([&] { c.page(o.s, run); }));
    EXPECT_EQ(o.printer.bytes(), golden(c.golden));
  }
}

// Invoices follow each other without a form feed, so each page must keep
// its 66 lines for the next one to start at the top of its form.
TEST(NoticePages, EveryInvoiceStartsAtTheTopOfItsForm) {
  for (const char* charged : {"Y", "N"}) {
    SCOPED_TRACE(charged);
    TestOffice o(4);
    let_with_balance(o, 1, -450);
    let_with_balance(o, 2, 450);
    let_with_balance(o, 3, -100);
    let_with_balance(o, 4, 0);
    o.keys.line("N").line(charged).line("N").line("A").line("X").line("");
    ASSERT_TRUE(o.run([&] { rent_invoices(o.s); }));
    const auto lines = o.printed_lines();
    ASSERT_EQ(lines.size(), 4u * 66u);
    for (std::size_t page = 0; page < 4; ++page) {
      EXPECT_EQ(lines[page * 66 + 16].substr(0, 14), "         TO:  ") << page;
      EXPECT_EQ(lines[page * 66 + 46].substr(0, 12), "         BY:") << page;
    }
    // Each run has a starting balance and a total of $0.00, without markers.
    EXPECT_EQ(count_of(o.printed(), ">     $0.00\n\n"), 2);
  }
}

TEST(NoticePages, CompanyHeadingOnlyForAYes) {
  for (const char* answer : {"y", "Y", "N", "", "YES"}) {
    SCOPED_TRACE(answer);
    TestOffice o;
    let_with_balance(o, 3, -450);
    o.keys.line(answer).line("N").line("N").line("S").line("3").line("").line("N");
    ASSERT_TRUE(o.run([&] { rent_invoices(o.s); }));
    const auto lines = o.printed_lines();
    ASSERT_EQ(lines.size(), 66u);
    const bool heading = text::upper(answer) == "Y";
    EXPECT_EQ(lines[4].find("RENTORA PROPERTY MANAGEMENT") != std::string::npos, heading);
    EXPECT_EQ(lines[16].substr(0, 14), "         TO:  ");
  }
}

// ---- Single mode ---------------------------------------------------------------

TEST(NoticeRuns, SingleModeAsksUntilAPropertyOrQuit) {
  for (const Kind& k : {kInvoices, kNotices}) {
    SCOPED_TRACE(k.name);
    TestOffice o;
    let_with_balance(o, 3, -450);
    o.keys.line("N");
    pass_answers(o, k, "N", "N");
    o.keys.line("X").line("s");                                  // the mode is asked again
    o.keys.line("").line("0").line("26").line("ABC").line("3");  // asked again until 3
    o.keys.line("");                                             // report date
    o.keys.line("y");                                            // print another
    pass_answers(o, k, "N", "N");
    o.keys.line("S").line("q");  // the heading question is not asked again
    ASSERT_TRUE(o.run([&] { k.report(o.s); }));
    EXPECT_TRUE(o.keys.empty());
    EXPECT_EQ(pages_printed(o), std::vector<int>{3});
    EXPECT_TRUE(o.display.saw("ENTER P# OR `Q' TO QUIT? "));
    EXPECT_TRUE(o.display.saw("DO YOU WISH TO PRINT ANOTHER (Y/N)? "));
    EXPECT_TRUE(o.display.saw(k.invoices ? "(A)utomatic or (S)ingle invoices? "
                                         : "(A)utomatic or (S)ingle notices? "));
    EXPECT_EQ(o.display.saw("Has the rent for this month been charged to the tenant(s) yet? "),
              k.invoices);
    // The next pass starts on a cleared screen.
    EXPECT_EQ(o.row(1).substr(0, 3), k.invoices ? "Has" : "Do ");
  }
}

TEST(NoticeRuns, SinglePropertyWithoutAPagePrintsNothing) {
  struct Case {
    const char* name;
    TenantFields tenant;
  };
  const Case cases[] = {
      {"no rent", tenant_named("ANN LEE", "7 PINE COURT", 0)},
      {"vacant", tenant_named("VACANT", "7 PINE COURT", 450)},
      {"free", tenant_named("EMPTY", "", 450)},
      {"never written", {}},
  };
  for (const Kind& k : {kInvoices, kNotices}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k.name) + ": " + c.name);
      TestOffice o;
      if (!c.tenant.TenantName.empty()) o.build.tenant(4, c.tenant);
      o.keys.line("N");
      pass_answers(o, k, "N", "Y");
      o.keys.line("S").line("4").line("").line("N");
      ASSERT_TRUE(o.run([&] { k.report(o.s); }));
      EXPECT_TRUE(o.keys.empty());
      EXPECT_TRUE(o.printer.bytes().empty());
      EXPECT_TRUE(o.display.saw("DO YOU WISH TO PRINT ANOTHER (Y/N)? N"));
    }
  }
}

// ---- Automatic mode --------------------------------------------------------------

TEST(NoticeRuns, AutomaticModeSelectsByTheCriterion) {
  struct Case {
    const char* criterion;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {"F", {1}},
      {"a", {1, 2, 3, 8}},
      {"O", {1, 2, 8}},
      {"X", {1, 2, 3, 4, 5, 8}},
      {"", {1, 2, 3, 4, 5, 8}},
  };
  for (const Kind& k : {kInvoices, kNotices}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k.name) + ": " + c.criterion);
      TestOffice o(9);
      let_with_balance(o, 1, -450);      // a full month
      let_with_balance(o, 2, -449.99f);  // a cent short of it
      let_with_balance(o, 3, -100);      // exactly the threshold
      let_with_balance(o, 4, 0);
      let_with_balance(o, 5, 50);
      o.build.property(6, tenant_named("VACANT", "", 450), {starting_balance(-900)});
      let_with_balance(o, 7, -500, 0);  // no rent: never a page
      let_with_balance(o, 8, -100.01f);
      o.build.tenant_record(Channel::Name, 9, 3, tenant_named("MOVED RECORD", "", 450));
      o.keys.line("N");
      pass_answers(o, k, "N", "N");
      o.keys.line("A").line(c.criterion);
      if (text::upper(c.criterion) == "O") {
        // Invoices ask the amount again while it holds a comma; notices take
        // a number and show "Redo from start" for anything else.
        o.keys.line(k.invoices ? "1,00" : "ABC").line("100");
      }
      o.keys.line("");  // report date
      ASSERT_TRUE(o.run([&] { k.report(o.s); }));
      EXPECT_TRUE(o.keys.empty());
      EXPECT_EQ(pages_printed(o), c.pages);
      EXPECT_EQ(o.display.saw("Redo from start"), !k.invoices && text::upper(c.criterion) == "O");
      EXPECT_FALSE(o.display.saw("DO YOU WISH TO PRINT ANOTHER"));
    }
  }
}

TEST(NoticeRuns, InvoiceAmountsWithAndWithoutTheRentCharged) {
  struct Case {
    const char* charged;
    float balance;
    const char* starting;
    const char* total;
  };
  const Case cases[] = {
      {"Y", -450, "STARTING BALANCE    >     $0.00\n",
       "TOTAL AMOUNT DUE    >  -$450.00  (DEBIT)\n"},
      {"n", -450, "STARTING BALANCE    >  -$450.00  (DEBIT)\n",
       "TOTAL AMOUNT DUE    >  -$900.00  (DEBIT)\n"},
      {"N", 450, "STARTING BALANCE    >   $450.00  (CREDIT)\n",
       "TOTAL AMOUNT DUE    >     $0.00\n"},
      {"Y", 100, "STARTING BALANCE    >   $550.00  (CREDIT)\n",
       "TOTAL AMOUNT DUE    >   $100.00  (CREDIT)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.charged) + std::to_string(c.balance));
    TestOffice o;
    let_with_balance(o, 3, c.balance);
    o.keys.line("N").line(c.charged).line("N").line("S").line("3").line("").line("N");
    ASSERT_TRUE(o.run([&] { rent_invoices(o.s); }));
    EXPECT_NE(o.printed().find(c.starting), std::string::npos) << o.printed();
    EXPECT_NE(o.printed().find(c.total), std::string::npos) << o.printed();
  }
}

// The check follows printed properties only; quitting there ends the run
// at once with the page ejected.
TEST(NoticeRuns, InterruptCheckAfterEachPrintedPropertyOnly) {
  for (const Kind& k : {kInvoices, kNotices}) {
    SCOPED_TRACE(k.name);
    TestOffice o(4);
    let_with_balance(o, 1, -450);
    o.build.tenant(2, tenant_named("VACANT", "", 450));
    let_with_balance(o, 3, -450);
    let_with_balance(o, 4, -450);
    o.keys.line("N");
    pass_answers(o, k, "N", "N");
    o.keys.line("A").line("F").line("");
    o.keys.press_during_printing('q', 1);  // at the second check
    o.keys.line("q");
    ASSERT_TRUE(o.run([&] { k.report(o.s); }));
    EXPECT_TRUE(o.keys.empty());
    EXPECT_EQ(pages_printed(o), (std::vector<int>{1, 3}));
    // Each page fills its form: the interrupt's form feed finds the paper at
    // the top of a form and is not sent.
    EXPECT_EQ(testing::form_line_at_end(o.printed()), 0);
    EXPECT_EQ(o.printed().find('\f'), std::string::npos);
    EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  }
}

// ---- The statement after each page ----------------------------------------------

// Options an earlier statement run could leave behind.
void earlier_statement_options(TestOffice& o) {
  StatementOptions& opt = o.s.report.options;
  opt.CollectionTemplateFlag = "Y";
  opt.SuppressFlag = "";
  opt.StartDateInput = opt.StartDate = "12-04-26";
  opt.InsertMessagesFlag = "M";
  opt.CommentLine1 = "FROM AN EARLIER RUN";
}

TEST(NoticeStatements, FollowEachPageOnAPageOfItsOwn) {
  for (const Kind& k : {kInvoices, kNotices}) {
    for (const bool automatic : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (automatic ? " automatic" : " single"));
      TestOffice o;
      o.build.property(3, let_property(), short_ledger());
      o.build.message(1, 3, "A MESSAGE", "EMP");
      earlier_statement_options(o);
      o.keys.line("N");
      pass_answers(o, k, "N", "");  // any answer but "N" prints the statement
      if (automatic) {
        o.keys.line("A").line("A").line("");
      } else {
        o.keys.line("S").line("3").line("");
        o.keys.line("PLEASE PAY BY THE 5TH").line("");  // the comment lines
        o.keys.line("Y");
        pass_answers(o, k, "N", "Y");
        o.keys.line("S").line("3").line("").line("").line("N");  // a second pass
      }
      ASSERT_TRUE(o.run([&] { k.report(o.s); }));
      EXPECT_TRUE(o.keys.empty());
      const auto lines = o.printed_lines();
      const std::size_t pages = automatic ? 1 : 2;
      // The page, then the statement: 10 empty lines first and its page filled.
      ASSERT_EQ(lines.size(), pages * (66 + 66));
      for (std::size_t i = 66; i < 76; ++i) EXPECT_EQ(lines[i], "") << i;
      EXPECT_EQ(lines[79], "12-23-26  10:30:15");
      const std::string out = o.printed();
      EXPECT_EQ(count_of(out, "TENANT NAME: JOHN SMITH"), static_cast<int>(pages));
      EXPECT_EQ(count_of(out, "  1  11-30-26"), static_cast<int>(pages)) << "the whole ledger";
      EXPECT_EQ(out.find("TOTAL RECEIVED:"), std::string::npos) << "no template";
      EXPECT_EQ(out.find("FROM AN EARLIER RUN"), std::string::npos);
      EXPECT_EQ(out.find("A MESSAGE"), std::string::npos);
      EXPECT_EQ(count_of(out, "**** NOTICE: PLEASE PAY BY THE 5TH"), automatic ? 0 : 1);
      EXPECT_EQ(o.display.saw("ENTER ANY COMMENTS TO PRINT"), !automatic);
      EXPECT_EQ(o.s.report.PageLineCount, 0);
      EXPECT_EQ(o.s.report.StatementLineNumber, 0);
    }
  }
}

// A statement after a notice keeps the notices' own page length: at count
// 54 it goes on after 29 empty lines, where an invoice's statement breaks
// its page with "(CONTINUED ON NEXT PAGE)".
TEST(NoticeStatements, NoticesKeepTheirOwnPageBreak) {
  for (const Kind& k : {kInvoices, kNotices}) {
    SCOPED_TRACE(k.name);
    TestOffice o;
    o.build.property(3, let_property(),
                     std::vector<LineFields>(40, LineFields{-1, "RENT CHARGED", "12-01-26", ""}));
    o.keys.line("N");
    pass_answers(o, k, "N", "Y");
    o.keys.line("A").line("A").line("");
    ASSERT_TRUE(o.run([&] { k.report(o.s); }));
    const std::string out = o.printed();
    EXPECT_EQ(out.find("(CONTINUED ON NEXT PAGE)") != std::string::npos, k.invoices);
    EXPECT_EQ(out.find(std::string(29, '\n') + " 25  12-01-26") != std::string::npos, !k.invoices);
  }
}

// ---- From the report menu --------------------------------------------------------

TEST(NoticeRuns, PrinterRetryStartsAgainFromTheHeadingQuestion) {
  TestOffice o;
  let_with_balance(o, 3, -450);
  o.keys.type("6");
  o.keys.line("N").line("N").line("N").line("S").line("3").line("");
  o.keys.line("");  // ENTER at the printer question
  o.keys.line("N").line("N").line("N").line("S").line("3").line("").line("N");
  o.keys.type("7");
  o.printer.fail_at_send(17, error::kOutOfPaper);  // the "TO:" line
  ASSERT_TRUE(o.run([&] { report_printing_menu(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
  EXPECT_TRUE(o.keys.empty());
  EXPECT_EQ(count_of(o.printed(), "R E N T   I N V O I C E"), 1);
  EXPECT_EQ(pages_printed(o), std::vector<int>{3});
}

}  // namespace
}  // namespace rentora
