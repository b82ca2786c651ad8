/*
 * Runs the account summary report from its dialogue to its printout on a test office whose
 * properties and ledgers are built for each case. The report sorts ledger postings into income and
 * expense codes by their description, and prints either a summary sheet alone (mode S) or a
 * statement per tenant followed by the sheet (mode I). The usual order is to build the records,
 * queue the answers, run, and then read the printout, the screen and the report state. Today is
 * 12-23-26 in the test office, which makes 01-01 to 12-23 the default search dates.
 */
#include "rentormn/reports/account_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/layouts.h"
#include "common/text.h"
#include "rentormn/reports/report_menu.h"
#include "support/fixtures.h"
#include "support/forms.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::golden;
using testing::starting_balance;
using testing::tenant_named;
using testing::TestOffice;

// Charges are negative and payments positive, as in the ledger. The sign matters beyond the sum:
// together with the description it decides whether a code takes the posting.
LineFields posting(float amount, const std::string& description, const std::string& date,
                   const std::string& remark = "") {
  return LineFields{amount, description, date, remark};
}

// The answers of the dialogue: continue, today's report date, the dates, all
// properties, the mode, start.
void answer_dialogue(TestOffice& o, const std::string& mode, const std::string& start = "",
                     const std::string& end = "") {
  // The order must match that of the prompts, since the queue has no idea which question it
  // answers. An empty start or end takes the default date. Only the valid path is covered; tests
  // of refused answers queue their own lines.
  o.keys.line("").line("").line(start).line(end).line("A").line(mode).line("");
}

// EXPECT_TRUE is used because gtest's ASSERT macros can't stand in a function that returns a
// value; after a failed run the test therefore goes on with whatever was printed.
std::string printed_after_run(TestOffice& o) {
  EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
  return o.printed();
}

// The summary-sheet line of code k ("1  " + description + total).
std::string code_line(TestOffice& o, int k, const std::string& total) {
  // The number fills three columns whether it has one digit or two. The description comes from the
  // loaded settings, so a line can only be built for the company the office has now. The newlines
  // at both ends make the match cover a whole line.
  std::string number = std::to_string(k) + (k < 10 ? "  " : " ");
  return "\n" + number + o.s.settings.LedgerCodeDescription[static_cast<std::size_t>(k)] + total +
         "\n";
}

TEST(AccountSummary, SummarySheetOnlyTotalsEachCodeOverTheProperties) {
  TestOffice o(3);
  // The payment of 12-24-26 lies one day past the default end, and the 900.00 of property 2
  // belongs to a vacant property; neither may reach the totals. What should reach RENT CHARGED is
  // -650 twice from property 1 and -700 from property 3, -2000 together.
  o.build.property(
      1, tenant_named("MARY SMITH"),
      {starting_balance(0), posting(-650, "RENT CHARGED", "01-01-26"),
       posting(650, "RENT PAYMENT", "01-03-26"), posting(-25, "LATE FEE CHARGED", "02-06-26"),
       posting(25, "LATE FEE PAID", "02-10-26"), posting(-650, "RENT CHARGED", "12-01-26"),
       posting(100, "RENT PAYMENT", "12-24-26")});  // after the end date
  o.build.property(2, tenant_named("VACANT"), {posting(900, "RENT PAYMENT", "05-01-26")});
  o.build.property(3, tenant_named("JOE BLACK"),
                   {starting_balance(500), posting(-700, "RENT CHARGED", "03-01-26"),
                    posting(700, "RENT PAYMENT", "03-02-26"),
                    posting(-40, "RENT PAYMENT", "03-05-26"),  // a refund: no expense code has it
                    posting(120, "REPAIR PAYMENT", "04-01-26")});
  answer_dialogue(o, "S");
  EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("summary_sheet.prn"));
  EXPECT_EQ(o.row(1), "PRESS `Q' TO INTERRUPT PRINTING");
  // The report must leave its files closed and its starting number cleared, as the report state
  // outlives a single run.
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
  EXPECT_EQ(o.s.report.StartPropertyNumber, 0);
}

TEST(AccountSummary, IndividualStatementGroupsThePostingsByCode) {
  TestOffice o(1);
  TenantFields t = tenant_named("MARY SMITH", "12 ELM ST", 650);
  t.OwnerName = "OSCAR OWEN";
  t.Comment = "PAYS BY CHECK";
  t.MgmtFee = "10%";
  // The postings are out of date order and their codes are mixed: the late fee of 01-06 is charged
  // after the payment of 01-20 is entered. Grouping by code must bring the two rent payments
  // together.
  o.build.property(
      1, t,
      {starting_balance(-100), posting(-650, "RENT CHARGED", "01-01-26", "JAN"),
       posting(400, "RENT PAYMENT", "01-05-26", "CHECK 101"),
       posting(250, "RENT PAYMENT", "01-20-26", "CHECK 102"),
       posting(25, "LATE FEE PAID", "01-20-26"), posting(-25, "LATE FEE CHARGED", "01-06-26")});
  answer_dialogue(o, "I");
  EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("summary_statement.prn"));
  EXPECT_EQ(o.s.report.ListedCount, 1);
}

TEST(AccountSummary, AStatementWithoutPostingsShowsBothNoticesAndTheBalances) {
  TestOffice o(1);
  // The opening line of a ledger is its starting balance and not a posting. With nothing after it,
  // the statement still prints, and the current balance equals the starting one.
  o.build.property(1, tenant_named("MARY SMITH"), {starting_balance(-35)});
  answer_dialogue(o, "I");
  const std::string out = printed_after_run(o);
  EXPECT_NE(out.find(std::string(80, '-') + "\n\nNO INCOME THIS PERIOD\nNO EXPENSES THIS PERIOD\n"
                                            "\nSTARTING BALANCE:   -$35.00\n"
                                            "\nCURRENT BALANCE :   -$35.00\n"),
            std::string::npos);
  EXPECT_NE(out.find("\nTOTAL INCOME LISTED:         $0.00\n"), std::string::npos);
  EXPECT_NE(out.find("\nDIFFERENCE:       $0.00\n"), std::string::npos);
}

// A detail line: date at column 8, amount at 17, description at 27, remark at 48.
std::string detail(const std::string& date, const std::string& amount,
                   const std::string& description) {
  // Seven spaces put the date at column 8; its 8 characters and a space lead to the amount at 17,
  // which must be passed in already padded to 9 characters. The description is fitted to 20
  // characters, and the remark is 11 spaces because these postings have none.
  return std::string(7, ' ') + date + " " + amount + " " + text::fit(description, 20) + " " +
         std::string(11, ' ') + "\n";
}

TEST(AccountSummary, SubtotalLinesOnlyForTwoOrMorePostingsWithATotalOnTheirSide) {
  TestOffice o(1);
  // The refund of -30 shares its text with the payment of 30 but is not income, so the rent
  // payment group has one line and no subtotal. Income is 30 + 50 = 80.00. The refund is missing
  // from the expenses too, whose total is -10 - 20 = -30.00.
  o.build.property(
      1, tenant_named("MARY SMITH"),
      {starting_balance(0), posting(30, "RENT PAYMENT", "02-01-26"),
       posting(-30, "RENT PAYMENT", "02-02-26"),  // a refund: expense side
       posting(50, "LATE FEE PAID", "02-03-26"), posting(-10, "RENT CHARGED", "02-04-26"),
       posting(-20, "RENT CHARGED", "02-05-26")});
  answer_dialogue(o, "I");
  const std::string out = printed_after_run(o);
  // One rent payment, one late fee: no "< TOTAL" on the income side.
  EXPECT_NE(out.find("INCOME 01-01 TO 12-23\n" + detail("02-01-26", "   $30.00", "RENT PAYMENT") +
                     "\n" + detail("02-03-26", "   $50.00", "LATE FEE PAID") + "\n" +
                     std::string(14, ' ') + "     $80.00 < *** TOTAL INCOME ***\n\n"),
            std::string::npos)
      << out;
  // Two rent charges below 0: the subtotal under them.
  EXPECT_NE(out.find("EXPENSES 01-01 TO 12-23\n" + detail("02-04-26", "  -$10.00", "RENT CHARGED") +
                     detail("02-05-26", "  -$20.00", "RENT CHARGED") + std::string(17, ' ') +
                     "--------\n" + std::string(16, ' ') + "  -$30.00 < TOTAL\n\n" +
                     std::string(14, ' ') + "    -$30.00 < *** TOTAL EXPENSES ***\n\n"),
            std::string::npos)
      << out;
}

TEST(AccountSummary, PostingsThatCancelOutPrintNoSubtotal) {
  TestOffice o(1);
  // A zero amount counts as an expense when an expense code has its text, so two lines are listed.
  // Their sum is 0.00, and that alone holds back the subtotal, since two postings would otherwise
  // be enough. The posting of 10 is positive, and so it appears on neither side.
  o.build.property(1, tenant_named("MARY SMITH"),
                   {starting_balance(0), posting(0, "RENT CHARGED", "02-04-26"),
                    posting(0, "RENT CHARGED", "02-05-26"),
                    posting(10, "RENT CHARGED", "02-06-26")});  // no income code has the text
  answer_dialogue(o, "I");
  const std::string out = printed_after_run(o);
  EXPECT_NE(out.find("NO INCOME THIS PERIOD\n\nEXPENSES 01-01 TO 12-23\n" +
                     detail("02-04-26", "    $0.00", "RENT CHARGED") +
                     detail("02-05-26", "    $0.00", "RENT CHARGED") + "\n" + std::string(14, ' ') +
                     "      $0.00 < *** TOTAL EXPENSES ***\n"),
            std::string::npos)
      << out;
}

TEST(AccountSummary, ClassificationByDescriptionText) {
  CompanyFields c;
  c.PropertyCapacity = 1;
  c.LedgerCodeDescription[4] = "RENT PAYMENT";  // the same text as code 1
  TestOffice o(1);
  // The settings have to be loaded again after the company record is written, or the report would
  // still work with the old description of code 4.
  o.build.company(c);
  o.load_settings();
  o.build.property(1, tenant_named("MARY SMITH"),
                   {starting_balance(100), posting(10, "RENT PAYMENT", "01-05-25"),
                    posting(20, "OLD CODE TEXT", "01-06-26"),
                    posting(40, "RENT PAYMENT", "03-01-26"),    // after the end date
                    posting(80, "RENT PAYMENT", "12-31-99")});  // the year is not looked at
  // Only the 10.00 counts. It is dated a year earlier, but 01-05 lies within 01-01 to 02-28;
  // 12-31-99 falls outside by month and day alone. The 20.00 has a text that no code carries. The
  // first code with a matching text takes the posting, so code 4 stays at 0.00. The slash in 02/28
  // is stored as a hyphen.
  answer_dialogue(o, "S", "01-01", "02/28");
  const std::string out = printed_after_run(o);
  EXPECT_NE(out.find("PROPERTIES 1 THROUGH 1 AND DATES 01-01 THROUGH 02-28"), std::string::npos);
  EXPECT_NE(out.find(code_line(o, 1, "     $10.00")), std::string::npos);
  EXPECT_NE(out.find(code_line(o, 4, "      $0.00")), std::string::npos);
  EXPECT_NE(out.find("TOTAL INCOME LISTED:        $10.00"), std::string::npos);
}

TEST(AccountSummary, VacantPropertiesAndLedgersWithoutLinesAreSkipped) {
  TestOffice o(4);
  o.build.property(1, tenant_named("VACANT"), {posting(5, "RENT PAYMENT", "01-02-26")});
  o.build.tenant(2, tenant_named("NO LINES YET"));
  TenantFields damaged = tenant_named("BAD POINTER");
  // Property 3 does have a line, at record 201, but its last-record pointer leads elsewhere; the
  // report must pass over the property instead of following the pointer into other records.
  damaged.LastLedgerRecord = 450;  // outside property 3's block
  o.build.ledger_line(201, 3, posting(7, "RENT PAYMENT", "01-02-26"));
  o.build.tenant(3, damaged);
  o.build.property(4, tenant_named("EMPTY"), {posting(9, "RENT PAYMENT", "01-02-26")});
  answer_dialogue(o, "I");
  const std::string out = printed_after_run(o);
  // No statement may be printed, yet the sheet still comes out. Its total of 0.00 shows that none
  // of the amounts 5, 7 and 9 slipped in. Property 4, called EMPTY, is skipped although its ledger
  // has a line.
  EXPECT_EQ(out.find("ACCOUNT SUMMARY REPORT"), std::string::npos);
  EXPECT_NE(out.find("TOTAL INCOME LISTED:         $0.00"), std::string::npos);
}

// A statement whose count passes 64 completes the following page: 66 is
// taken off before the page is filled to 65.
TEST(AccountSummary, LongStatementsRunOntoAFurtherPage) {
  TestOffice o(1);
  std::vector<LineFields> lines = {starting_balance(0)};
  for (int i = 0; i < 40; ++i) lines.push_back(posting(1, "RENT PAYMENT", "01-02-26"));
  o.build.property(1, tenant_named("MARY SMITH"), lines);
  answer_dialogue(o, "I");
  const std::string out = printed_after_run(o);
  // The statement goes on to a second form under "CONTINUED:" and the tenant
  // again; the summary sheet starts a form of its own.
  EXPECT_EQ(count_of(out, "(CONTINUED ON NEXT PAGE)"), 1);
  const std::vector<testing::Form> forms = testing::forms_of(out);
  // Two forms hold the statement and the third the summary sheet.
  ASSERT_EQ(forms.size(), 3u);
  EXPECT_EQ(forms[1].first_text_line(), 5);
  EXPECT_EQ(forms[1].first_text(), std::string(29, ' ') + "CONTINUED:");
  EXPECT_EQ(forms[1].lines.at(7).substr(0, 15), "  1  MARY SMITH");
  EXPECT_EQ(forms[2].first_text(), "12-23-26  10:30:15");
  // The 40 payments carry the same date, so this count fails if a line is lost or printed twice at
  // the page break.
  EXPECT_EQ(count_of(out, "01-02-26"), 40);
}

TEST(AccountSummary, QuitAtTheFirstPromptPrintsNothing) {
  TestOffice o(1);
  o.keys.line("q");
  EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
  EXPECT_TRUE(o.printer.bytes().empty());
  EXPECT_EQ(o.row(1),
            " THIS MENU WILL PRINT A REPORT THAT CATEGORIZES INCOME AND EXPENSE POSTINGS");
  // The text of this row has 75 characters but the colour runs to column 77, so the line is shown
  // with two trailing spaces that the row check doesn't reveal.
  EXPECT_EQ(o.colours(1), std::string(77, 'b') + "nnn");
  EXPECT_EQ(o.row(2),
            " FOR ALL PROPERTES OR A RANGE OF PROPERTIES BETWEEN TWO USER ENTERED DATES -");
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

TEST(AccountSummary, QuitAtTheStartPromptPrintsNothing) {
  TestOffice o(1);
  // The whole dialogue is answered and Q comes at the last prompt, after the chosen range and
  // dates have been shown but before anything goes to the printer.
  o.keys.line("").line("").line("").line("").line("A").line("S").line("Q");
  EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
  EXPECT_TRUE(o.printer.bytes().empty());
  EXPECT_TRUE(o.display.saw(" SEARCH PROPERTIES  1  THROUGH  1  BETWEEN"));
  EXPECT_TRUE(o.display.saw("01-01 AND 12-23 FOR INCOME AND EXPENSE POSTINGS"));
}

TEST(AccountSummary, DateEntriesCheckTheFormAndTheOrder) {
  TestOffice o(1);
  o.keys.line("").line("");
  // 3-1 is too short and 03x01 has a wrong separator. The ending date is compared with the
  // accepted start, so 02-28 is too low after 03-01 although it is well formed.
  o.keys.line("3-1").line("03x01").line("03/01");  // refused, refused, 03-01
  o.keys.line("02-28").line("");                   // too low, then the default 12-23
  // An unknown letter at the property question is asked again, and a small a is as good as a
  // capital.
  o.keys.line("x").line("a").line("S").line("Q");
  EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
  EXPECT_TRUE(o.display.saw("01-01  ENTER SEARCH START DATE (MM-DD): 03x01"));
  EXPECT_TRUE(o.display.saw("ENDING DATE TOO LOW!-TRY AGAIN"));
  EXPECT_TRUE(o.display.saw("12-23  ENTER SEARCH ENDING DATE (MM-DD): "));
  EXPECT_TRUE(o.display.saw("03-01 AND 12-23 FOR INCOME AND EXPENSE POSTINGS"));
}

TEST(AccountSummary, ChosenRangeRefusesNumbersOutsideTheCapacityAndAReversedEnd) {
  TestOffice o(10);
  o.keys.line("").line("").line("").line("");
  // This S chooses a range of properties; the S queued after the numbers is the answer to the mode
  // question. The capacity of 10 rules out 11 as a start and 12 as an end, while 3 is within it
  // but below the start of 4.
  o.keys.line("S").line("0").line("11").line("4");  // start 4
  o.keys.line("12").line("3").line("7");            // end 7
  o.keys.line("S").line("Q");
  EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
  EXPECT_TRUE(o.display.saw("ENDING # TOO LOW!-TRY AGAIN.."));
  EXPECT_TRUE(o.display.saw(" SEARCH PROPERTIES  4  THROUGH  7  BETWEEN"));
}

// Every ending number below the start is refused with the notice, 0 and
// negatives too; a starting number out of range is asked again silently.
TEST(AccountSummary, EndingNumberBelowTheStartShowsTheNotice) {
  struct Case {
    const char* start;
    const char* end;
    bool notice;
  };
  for (const Case c : {Case{"0", "5", false}, Case{"4", "0", true}, Case{"4", "-2", true},
                       Case{"4", "11", false}}) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end);
    TestOffice o(10);
    o.keys.line("").line("").line("").line("");
    o.keys.line("S").line(c.start);
    // A start of 0 is refused without a notice, so that case needs a second starting number; the
    // others go straight on to the ending one.
    if (std::string(c.start) == "0") o.keys.line("4");
    // The 5 is there to replace a refused ending number. In the first case 5 has been accepted
    // already, and the extra one goes to the prompt that follows the range.
    o.keys.line(c.end).line("5");
    o.keys.line("S").line("Q");
    EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
    EXPECT_EQ(o.display.saw("ENDING # TOO LOW!-TRY AGAIN.."), c.notice);
    EXPECT_TRUE(o.display.saw(" SEARCH PROPERTIES  4  THROUGH  5  BETWEEN"));
  }
}

// Without a property capacity no number can be accepted: a chosen range is
// then empty instead of asking for ever.
TEST(AccountSummary, ChosenRangeWithoutACapacityIsEmpty) {
  TestOffice o(0);
  // The first S asks for a range, but no numbers are queued because none may be asked for; the
  // next S must reach the mode question. The range 1 through 0 then covers no property, and the
  // sheet is printed all the same.
  o.keys.line("").line("").line("").line("").line("S").line("S").line("");
  EXPECT_TRUE(o.run([&] { account_summary_report(o.s); }));
  EXPECT_FALSE(o.display.saw("ENTER STARTING P#"));
  EXPECT_NE(o.printed().find("PROPERTIES 1 THROUGH 0 AND DATES 01-01 THROUGH 12-23"),
            std::string::npos);
}

// Properties 1 to n, TENANT 1 to TENANT n, each with a starting balance of 0
// and a payment of 10.00 on 01-02-26.
void paying_tenants(TestOffice& o, int n) {
  // The office must have a capacity of at least n. Equal payments make a total tell how many
  // tenants were counted: 20.00 means two.
  for (int p = 1; p <= n; ++p) {
    o.build.property(p, tenant_named("TENANT " + std::to_string(p)),
                     {starting_balance(0), posting(10, "RENT PAYMENT", "01-02-26")});
  }
}

TEST(AccountSummary, InterruptedSummaryPrintsTheCountAndNoSheet) {
  TestOffice o(3);
  paying_tenants(o, 3);
  answer_dialogue(o, "S");
  // The 1 lets one interrupt check pass, so the key is seen at the second. The queued line then
  // answers the question that follows. The count stays at 0 because mode S lists no tenants one by
  // one, and the sheet is left out since its totals would be incomplete.
  o.keys.press_during_printing('q', 1).line("q");
  const std::string out = printed_after_run(o);
  EXPECT_EQ(out, "\n\nTENANTS LISTED:  0 \n\f\n");
  EXPECT_TRUE(o.display.saw("PRINTING INTERRUPTED...PRESS `Q' TO QUIT OR `ENTER' TO RESUME? "));
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
}

TEST(AccountSummary, InterruptedStatementsCountThePrintedOnes) {
  TestOffice o(3);
  paying_tenants(o, 3);
  answer_dialogue(o, "I");
  // Two checks pass before the key is seen, which lets the statements of tenants 1 and 2 out and
  // stops before the third.
  o.keys.press_during_printing('Q', 2).line("Q");
  const std::string out = printed_after_run(o);
  EXPECT_NE(out.find("TENANT 2"), std::string::npos);
  EXPECT_EQ(out.find("TENANT 3"), std::string::npos);
  EXPECT_EQ(out.find("SUMMARY OF INCOME/EXPENSES"), std::string::npos);
  // The expected ending is 25 characters long, newlines and form feed included; a change to its
  // text needs a new length here.
  EXPECT_EQ(out.substr(out.size() - 25), "\n\n\nTENANTS LISTED:  2 \n\f\n");
  // The count is printed first and cleared afterwards, so the state shows 0 although the paper
  // says 2.
  EXPECT_EQ(o.s.report.ListedCount, 0);
}

TEST(AccountSummary, ResumingAfterTheInterruptionFinishesTheReport) {
  TestOffice o(2);
  paying_tenants(o, 2);
  answer_dialogue(o, "S");
  o.keys.press_during_printing('q', 1).line("");
  const std::string out = printed_after_run(o);
  EXPECT_TRUE(o.display.saw("PRINTING ..."));
  // The shorter text is also the beginning of the longer one, so the check above would pass for
  // either; this one rules out the five-dot message of the shared interrupt check.
  EXPECT_FALSE(o.display.saw("PRINTING ....."));
  EXPECT_EQ(out.find("TENANTS LISTED:"), std::string::npos);
  EXPECT_NE(out.find(code_line(o, 1, "     $20.00")), std::string::npos);
}

// A printer failure in the report's own printing, answered with ENTER, starts
// the report again from its first prompt; the second run finds its files as
// the first one left them and prints the whole sheet.
TEST(AccountSummary, PrinterRetryStartsTheReportAgainFromItsDialogue) {
  TestOffice o(1);
  o.build.property(1, tenant_named("MARY SMITH"),
                   {starting_balance(0), posting(10, "RENT PAYMENT", "01-02-26")});
  // The report is started from the menu because the restart after a printer failure goes through
  // it. The keys for both runs are queued at once: menu choice, first dialogue, ENTER at the
  // printer question, second dialogue.
  o.keys.type("4");
  answer_dialogue(o, "S");
  o.keys.line("");  // ENTER at the printer question
  answer_dialogue(o, "S");
  // The 12 sends before it are the date line and heading routines.
  o.printer.fail_at_send(13, error::kOutOfPaper);
  EXPECT_TRUE(o.run([&] { report_printing_menu(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
  EXPECT_TRUE(o.keys.empty());
  const std::string out = o.printed();
  EXPECT_EQ(count_of(out, "SUMMARY OF INCOME/EXPENSES"), 1);
  // The total is 10.00 and not 20.00, so the second run started its sums from zero and didn't add
  // to those of the first.
  EXPECT_NE(out.find(code_line(o, 1, "     $10.00")), std::string::npos);
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
}

}  // namespace
}  // namespace rentora
