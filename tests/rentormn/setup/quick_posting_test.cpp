/*
 * Plays visits to the quick posting screen and checks where a posting shows up: in the ledger and
 * tenant records, on the screen row and in the optional printed journal. The tests seed
 * properties, queue the opening answers and then the answers for each posting, and run
 * quick_posting once. A run that returns false was still waiting for input when the keys ran out,
 * which many tests use to look at the posting screen while it stands; true means the visit ended.
 * Each property owns a block of 100 ledger records, so property 3 starts at record 201 and
 * property 5 at 401.
 */
#include "rentormn/setup/quick_posting.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::golden;
using testing::starting_balance;
using testing::tenant_named;
using testing::TestOffice;

// One posting line as typed: the property, then date, amount, code and
// remark, then the answer to the accept question.
struct Typed {
  // The fields are texts and not numbers, so that an empty answer can be typed as well. Empty
  // means plain ENTER: the value of the line before is taken again.
  std::string property;
  std::string date;
  std::string amount;
  std::string code;
  std::string remark;
  // Empty accepts the line; r sends it back to be entered again.
  std::string accept;
};

void type_line(TestOffice& o, const Typed& t) {
  // The order is that of the questions. A refused field takes the next answer as its second try,
  // so tests of refusals queue their lines by hand.
  o.keys.line(t.property).line(t.date).line(t.amount).line(t.code).line(t.remark).line(t.accept);
}

void open_without_journal(TestOffice& o) {
  // Answers the journal question and then the ready question. With a journal, a third answer
  // follows for the report date.
  o.keys.line("N").line("");
}

// A screen row built from texts at their columns, trailing spaces removed.
std::string row_with(const std::vector<std::pair<int, std::string>>& fields) {
  // Columns count from 1 as on the screen, so {10, "1 RENT PAYMENT"} begins at index 9. Where
  // fields overlap, the later one wins. A text has to end by column 80, or the row grows longer
  // than the screen.
  std::string row(80, ' ');
  for (const auto& [col, text] : fields)
    row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  // The office's row() gives rows without trailing spaces, so the expected row must lose them too.
  return text::trim_right(row);
}

// ---- Screens -------------------------------------------------------------------

TEST(QuickPosting, TheOpeningQuestions) {
  TestOffice o;
  // Only the first question gets an answer, so the run stops at the ready question with both still
  // on the screen.
  o.keys.line("n");
  EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));
  EXPECT_EQ(o.row(1), std::string(23, ' ') + "QUICK TRANSACTION POSTING");
  // The colour text has one letter for each column: the heading's colour covers columns 1 to 79
  // and leaves out column 80.
  EXPECT_EQ(o.colours(1), std::string(79, 'b') + "n");
  EXPECT_EQ(o.row(2), "");
  EXPECT_EQ(o.row(3), "DO YOU WISH TO PRINT A POSTING JOURNAL (Y/N)? n");
  EXPECT_EQ(o.row(4), "PRESS `ENTER' WHEN READY OR `Q' TO QUIT?");
}

TEST(QuickPosting, TheFixedPostingScreen) {
  TestOffice o;
  open_without_journal(o);
  EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));
  EXPECT_EQ(o.row(1), std::string(12, ' ') + "  INCOME  " + std::string(25, ' ') + "  EXPENSES");
  // The first label starts at offset 12 and is 10 long. After 25 spaces the second starts at 12 +
  // 10 + 25 = 47, and its colour runs on for 12 columns although the text has 10.
  EXPECT_EQ(o.colours(1).substr(12, 10), std::string(10, 'b'));
  EXPECT_EQ(o.colours(1).substr(47, 12), std::string(12, 'b'));
  EXPECT_EQ(o.row(2), "");
  EXPECT_EQ(o.row(3), row_with({{10, "1 RENT PAYMENT"}, {45, "10 RENT CHARGED"}}));
  EXPECT_EQ(o.row(11), row_with({{10, "9 OTHER INCOME"}, {45, "18 OTHER CHARGE"}}));
  EXPECT_EQ(o.row(12), std::string(80, '-'));
  EXPECT_EQ(o.row(13), row_with({{1, "  #  DATE"},
                                 {14, "TRANSACTION"},
                                 {28, "DESCRIPTION"},
                                 {49, "REMARKS"},
                                 {65, "CURRENT BAL"}}));
  EXPECT_EQ(o.row(14), std::string(80, '-'));
  EXPECT_EQ(o.row(15), "ENTER PROPERTY NUMBER OR `ENTER' FOR MAIN MENU >");
  // The question is 48 characters long; its colour takes in the space after it as well.
  EXPECT_EQ(o.colours(15).substr(0, 49), std::string(49, 'b'));
  // With the window on rows 15 to 25, the code table and the column headings in rows 1 to 14 stay
  // in place while lines are entered.
  EXPECT_EQ(o.s.con.screen().window_top(), 15);
  EXPECT_EQ(o.s.con.screen().window_bottom(), 25);
}

// ---- Postings ------------------------------------------------------------------

TEST(QuickPosting, EachLineIsPostedWithTheSignOfItsCode) {
  struct Case {
    std::string code;
    std::string amount;
    float stored;
    std::string description;
    std::string shown_balance;
  };
  // Code 10 is an expense and turns the sign of what was typed, code 1 is income and keeps it.
  // From a starting balance of 100 this gives 100 - 450 = -350 and 100 + 450 = 550. A typed -450
  // under code 10 becomes +450, again 550.
  const std::vector<Case> cases = {
      {"10", "450", -450, "RENT CHARGED        ", " -$350.00"},
      {"1", "450", 450, "RENT PAYMENT        ", "  $550.00"},
      {"10", "-450", 450, "RENT CHARGED        ", "  $550.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + " " + c.amount);
    // A fresh office for each case, so that each starts from a balance of 100 and posts to record
    // 2.
    TestOffice o;
    o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(100)});
    open_without_journal(o);
    type_line(o, {"1", "12-01-26", c.amount, c.code, "CK 100", ""});
    EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));  // waits for the next property

    // Record 1 holds the starting balance, so the posting goes into record 2.
    const Record l = o.ledger_line(2);
    EXPECT_EQ(l.number(ledger::Amount), c.stored);
    // Stored texts are padded to their field: 20 characters for the description, 11 for the
    // remark.
    EXPECT_EQ(l.text(ledger::Description), c.description);
    EXPECT_EQ(l.text(ledger::TransactionDate), "12-01-26");
    EXPECT_EQ(l.text(ledger::Remark), "CK 100     ");
    EXPECT_EQ(l.integer(ledger::LedgerPropertyNumber), 1);
    const Record t = o.tenant(1);
    EXPECT_EQ(t.number(tenant::LastLedgerRecord), 2);
    EXPECT_EQ(t.number(tenant::CurrentBalance), 100 + c.stored);

    // The row shows the amount as typed and not as stored: 450 under code 10 appears as $ 450
    // while the ledger holds -450. The sign's effect shows only in the balance at the end.
    EXPECT_EQ(o.row(16), row_with({{1, "  1"},
                                   {5, "12-01-26"},
                                   {14, "$" + list_number(text::value_of(c.amount))},
                                   {28, c.description},
                                   {49, "CK 100"},
                                   {64, c.shown_balance}}));
    EXPECT_EQ(o.row(17), "");  // the accept question is cleared
    EXPECT_TRUE(o.display.saw(row_with({{1, "PRESS `ENTER' TO ACCEPT OR (R) TO RE-ENTER? "}})));
    EXPECT_TRUE(o.display.saw("P#  1  " + text::fit("101 ELM STREET", 25) + " " +
                              text::fit("MARY SMITH", 25) + " BAL:  $100.00"));
  }
}

TEST(QuickPosting, EnterRepeatsEveryFieldOfTheLineBefore) {
  TestOffice o;
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(0)});
  // A vacant property takes postings like the others.
  o.build.property(3, tenant_named("VACANT", "12 MAPLE AVENUE"), {starting_balance(0)});
  o.build.property(5, tenant_named("LINDA CHEN", "7 HARBOR COURT"), {});
  open_without_journal(o);
  type_line(o, {"1", "12/05/26", "450", "10", "DEC", ""});
  // Only the property is typed; date, amount, code and remark all come from the line for property
  // 1.
  type_line(o, {"3", "", "", "", "", ""});
  // The remembered amount is the one typed, before the expense sign.
  type_line(o, {"5", "", "", "1", "", ""});
  EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));

  // Properties 1 and 3 already have a starting balance, so their postings go to the second record
  // of their blocks, 2 and 202. Property 5 has no lines yet and gets the first of its block, 401.
  for (const auto& [record, amount, description] :
       std::vector<std::tuple<long, float, std::string>>{{2, -450, "RENT CHARGED        "},
                                                         {202, -450, "RENT CHARGED        "},
                                                         {401, 450, "RENT PAYMENT        "}}) {
    SCOPED_TRACE(record);
    const Record l = o.ledger_line(record);
    EXPECT_EQ(l.number(ledger::Amount), amount);
    EXPECT_EQ(l.text(ledger::Description), description);
    // The date was typed with slashes and is stored with dashes.
    EXPECT_EQ(l.text(ledger::TransactionDate), "12-05-26");
    EXPECT_EQ(l.text(ledger::Remark), "DEC        ");
  }
  EXPECT_EQ(o.tenant(3).number(tenant::CurrentBalance), -450);
  EXPECT_EQ(o.tenant(5).number(tenant::LastLedgerRecord), 401);
  EXPECT_EQ(o.row(17), row_with({{1, "  3"},
                                 {5, "12-05-26"},
                                 {14, "$ 450"},
                                 {28, "RENT CHARGED"},
                                 {49, "DEC"},
                                 {64, " -$450.00"}}));
  EXPECT_EQ(o.row(18).substr(0, 3), "  5");
}

TEST(QuickPosting, NoneGivesABlankRemarkAndTheGuideOnTheNextLine) {
  TestOffice o;
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(0)});
  o.build.property(2, tenant_named("JOHN SMITHSON", "103 ELM STREET"), {starting_balance(0)});
  open_without_journal(o);
  type_line(o, {"1", "12-05-26", "25", "2", "none", ""});
  o.keys.line("2").line("").line("").line("");  // stops at the remark of the second line
  EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));
  EXPECT_EQ(o.ledger_line(2).text(ledger::Remark), std::string(11, ' '));
  // Column 49, over the full 11 characters of the remark. NONE left no remark to offer as a
  // default, so the guide stands there instead.
  EXPECT_EQ(o.row(17).substr(48, 11), "***********");
}

TEST(QuickPosting, RefusedAnswersAreAskedAgain) {
  TestOffice o;
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(0)});
  open_without_journal(o);
  o.keys.line("1");
  o.keys.line("").line("1/5/90").line("01/05/90");     // no date yet; too short
  o.keys.line("10000").line("1,000").line("9999.99");  // too large; a comma
  o.keys.line("").line("19").line("5.5").line("3");    // no code yet; out of range
  // The first remark has 12 characters, one more than the field holds, so it is refused and OK is
  // taken. The empty line then accepts the posting.
  o.keys.line("TWELVE CHARS").line("OK").line("");
  EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));
  EXPECT_TRUE(o.display.saw("  1 DD-MM-YY"));
  const Record l = o.ledger_line(2);
  EXPECT_EQ(l.text(ledger::TransactionDate), "01-05-90");
  // The f matters: 9999.99 has no exact binary form, and a double literal would not equal the
  // stored single-precision value.
  EXPECT_EQ(l.number(ledger::Amount), 9999.99f);
  EXPECT_EQ(l.text(ledger::Description), "DEPOSIT PAID        ");
  EXPECT_EQ(l.text(ledger::Remark), "OK         ");
  // Eight refused answers, yet a single record was added.
  EXPECT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 2);
}

TEST(QuickPosting, ReEnteringOffersTheLineAsItsDefaults) {
  TestOffice o;
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(0)});
  open_without_journal(o);
  type_line(o, {"1", "12-01-26", "450", "10", "A", "r"});
  // Five answers and not six: re-entering goes back to the date, not to the property. Only the
  // amount changes; the empty lines keep the date, the code and the remark.
  o.keys.line("").line("400").line("").line("").line("");
  EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));
  const Record l = o.ledger_line(2);
  EXPECT_EQ(l.number(ledger::Amount), -400);
  EXPECT_EQ(l.text(ledger::Description), "RENT CHARGED        ");
  EXPECT_EQ(l.text(ledger::Remark), "A          ");
  EXPECT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 2);
  // A property number of 0 means that record 3 was not written, so the line sent back with r left
  // no posting of its own.
  EXPECT_EQ(o.ledger_line(3).integer(ledger::LedgerPropertyNumber), 0);
}

TEST(QuickPosting, QAtTheDateDropsTheLineAndItsRowIsUsedAgain) {
  TestOffice o;
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(0)});
  o.build.property(3, tenant_named("ROBERT GARCIA", "12 MAPLE AVENUE"), {starting_balance(0)});
  open_without_journal(o);
  // After quit the next question is for a property again, so no amount, code, remark or accept
  // answer is queued for property 1.
  o.keys.line("1").line("quit");
  // An empty remark is accepted even with nothing to repeat, unlike an empty date or code on the
  // first line.
  type_line(o, {"3", "12-01-26", "600", "10", "", ""});
  EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));
  EXPECT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 1);
  EXPECT_EQ(o.ledger_line(202).number(ledger::Amount), -600);
  // Row 16 is the first posting row, where the dropped line for property 1 had stood.
  EXPECT_EQ(o.row(16).substr(0, 12), "  3 12-01-26");
}

// ---- Refusals ------------------------------------------------------------------

TEST(QuickPosting, EmptyRecordsFullLedgersAndNumbersOutOfRangeAreRefused) {
  TestOffice o(5);
  o.build.property(1, tenant_named("EMPTY", ""), {});
  // 100 lines fill the block of property 2, records 101 to 200, to its end.
  o.build.property(2, tenant_named("JOHN SMITHSON", "103 ELM STREET"),
                   std::vector<LineFields>(100, starting_balance(0)));
  // 3 is never written.
  TenantFields damaged = tenant_named("ROBERT GARCIA", "12 MAPLE AVENUE");
  damaged.LastLedgerRecord = 150;  // points into the block of property 2
  o.build.tenant(4, damaged);
  // The whole file is kept for comparison, so a write anywhere fails the check below, also one
  // into the block of property 2 by way of property 4.
  const auto ledger_before = o.bytes("RNLDGRFL.DAT");
  open_without_journal(o);
  // The office has 5 properties, so 6 and -2 are out of range.
  o.keys.line("1").line("2").line("3").line("4").line("6").line("-2").line("X");
  EXPECT_TRUE(o.run([&] { quick_posting(o.s); }));

  // The message starts at column 50, just where the typed 1 stands, so the expected row has its
  // first letter in place of the number.
  EXPECT_TRUE(o.display.saw(row_with(
      {{1, "ENTER PROPERTY NUMBER OR `ENTER' FOR MAIN MENU > 1"}, {50, "RECORD IS EMPTY"}})));
  EXPECT_TRUE(o.display.saw(row_with({{1, "P#  2  " + text::fit("103 ELM STREET", 25) + " " +
                                              text::fit("JOHN SMITHSON", 25) + " BAL:    $0.00"},
                                      {50, "LEDGER IS FULL"}})));
  EXPECT_TRUE(o.display.saw("P#  0  "));
  // Six numbers are refused but only four pauses are taken, so two refusals ask again without one.
  EXPECT_EQ(o.pauses.taken(), (std::vector<int>{2000, 2000, 2000, 2000}));
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), ledger_before);
  EXPECT_EQ(o.tenant(4).number(tenant::LastLedgerRecord), 150);
  // The letter finished the visit.
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
  // The window reaches up to row 1 again, instead of starting at row 15 as it does while posting.
  EXPECT_EQ(o.s.con.screen().window_top(), 1);
}

TEST(QuickPosting, ALedgerWithOneFreeRecordTakesOneLineAndRefusesTheNext) {
  TestOffice o;
  // 99 lines leave record 100 as the only free one in the block.
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"),
                   std::vector<LineFields>(99, starting_balance(0)));
  open_without_journal(o);
  type_line(o, {"1", "12-01-26", "450", "10", "", ""});
  // The second try is refused right after the property number, so the next answer goes to the
  // property question again, where empty leaves.
  o.keys.line("1").line("");
  EXPECT_TRUE(o.run([&] { quick_posting(o.s); }));
  EXPECT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 100);
  EXPECT_EQ(o.ledger_line(100).number(ledger::Amount), -450);
  EXPECT_TRUE(o.display.saw("LEDGER IS FULL"));
  // The file ends with record 100. Record 101 would already belong to property 2.
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT").size(), 100u * ledger::kLength);
}

// ---- A full screen -------------------------------------------------------------

TEST(QuickPosting, TheNinthLineIsShownAtRow16AfterTheScreenFullPause) {
  TestOffice o(9);
  for (int p = 1; p <= 9; ++p) {
    o.build.property(p, tenant_named("TENANT", std::to_string(p) + " MAIN STREET"), {});
  }
  open_without_journal(o);
  type_line(o, {"1", "12-01-26", "450", "10", "", ""});
  // These seven lines repeat the fields of the first one; together the eight fill rows 16 to 23.
  for (int p = 2; p <= 8; ++p) type_line(o, {std::to_string(p), "", "", "", "", ""});
  o.keys.line("");  // the screen-full question
  type_line(o, {"9", "", "", "", "", ""});
  EXPECT_FALSE(o.run([&] { quick_posting(o.s); }));

  // Looked up in the display's history, because by the end of the run the full screen has been
  // cleared for the ninth line.
  const auto full = o.display.frames_with(25, "SCREEN FULL - PRESS `ENTER' TO CONTINUE? ");
  ASSERT_FALSE(full.empty());
  EXPECT_EQ(full.back()->row_utf8(16).substr(0, 12), "  1 12-01-26");
  EXPECT_EQ(full.back()->row_utf8(23).substr(0, 12), "  8 12-01-26");

  EXPECT_EQ(o.row(16).substr(0, 12), "  9 12-01-26");
  for (int r = 17; r <= 25; ++r) EXPECT_EQ(o.row(r), "") << r;
  // Clearing the screen must not lose a posting: all nine are in the balances.
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(o.tenant(p).number(tenant::CurrentBalance), -450) << p;
}

// ---- The journal ---------------------------------------------------------------

TEST(QuickPostingJournal, PrintsEveryPostingAndTheTotal) {
  TestOffice o;
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(0)});
  o.build.property(3, tenant_named("ROBERT GARCIA", "12 MAPLE AVENUE"), {starting_balance(0)});
  o.keys.line("y").line("").line("");  // journal, ready, report date today
  type_line(o, {"1", "12/05/26", "100", "1", "CK 1041", ""});
  type_line(o, {"3", "", "40", "12", "NONE", ""});
  // An empty property number ends the visit, so this run returns true.
  o.keys.line("");
  EXPECT_TRUE(o.run([&] { quick_posting(o.s); }));
  EXPECT_EQ(o.printed(), golden("quick_posting_journal.prn"));
  // The report date is empty again afterwards, so the one given here does not stay in the report
  // state.
  EXPECT_EQ(o.s.report.ReportDate, "");
  EXPECT_EQ(o.row(1), "");
}

TEST(QuickPostingJournal, APrinterFaultRetriedWithEnterGoesOnOnAFreshPostingScreen) {
  TestOffice o;
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(0)});
  o.build.property(3, tenant_named("ROBERT GARCIA", "12 MAPLE AVENUE"), {starting_balance(0)});
  // The heading is 15 sends; the first journal line is the 16th.
  o.printer.fail_at_send(16, error::kOutOfPaper);
  o.keys.line("Y").line("").line("");
  type_line(o, {"1", "12/05/26", "100", "1", "CK 1041", ""});
  o.keys.line("");  // the printer question: continue
  // The empty date repeats 12-05-26 from the line before the fault, so the remembered fields have
  // to outlive the redraw.
  type_line(o, {"3", "", "40", "12", "NONE", ""});
  o.keys.line("");
  EXPECT_TRUE(o.run([&] { quick_posting(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
  // The line after the fault is entered on row 16 of a posting screen drawn again.
  bool redrawn = false;
  // Dashes in row 12 of the same frame show that the fixed part of the screen is there again.
  // Without a fresh screen this second line would stand on row 17.
  for (const Screen* f : o.display.frames_with(16, "  3 12-05-26")) {
    redrawn = redrawn || f->row_utf8(12) == std::string(80, '-');
  }
  EXPECT_TRUE(redrawn);
  // The same golden file as in the undisturbed run: the line that failed is printed once, neither
  // lost nor doubled.
  EXPECT_EQ(o.printed(), golden("quick_posting_journal.prn"));
}

TEST(QuickPostingJournal, QuittingAtTheStartPrintsAndWritesNothing) {
  TestOffice o;
  o.build.property(1, tenant_named("MARY SMITH", "101 ELM STREET"), {starting_balance(0)});
  // The q answers the ready question, so no report date is queued. Although a journal was asked
  // for, not even its heading may be printed.
  o.keys.line("Y").line("q");
  EXPECT_TRUE(o.run([&] { quick_posting(o.s); }));
  EXPECT_EQ(o.printed(), "");
  // Still 1, the record of the starting balance.
  EXPECT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 1);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
}

}  // namespace
}  // namespace rentora
