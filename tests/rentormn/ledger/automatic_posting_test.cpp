/*
 * Drives the automatic posting run through scripted keys in a throwaway office and checks the
 * ledgers, the printed report and the screen it leaves behind. A test builds tenants and ledger
 * lines, queues the dialogue's answers, runs the routine and then reads the data files back.
 * Answers are queued before the run, so their order has to match the order of the questions.
 * Property p owns the ledger records 100p-99 to 100p, which is where record numbers such as 102 or
 * 401 come from. The later tests stop the run with printer faults, a full disk and key presses,
 * and check which postings are kept.
 */
#include "rentormn/ledger/automatic_posting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/journal.h"
#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "rentormn/frame/startup.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::golden;
using testing::starting_balance;
using testing::tenant_named;
using testing::TestOffice;

// The dialogue's answers, from the warning to the report date.
struct Answers {
  // The defaults describe a plain rent run: code 10 with choice 2 charges the tenant's own rent,
  // so no value is needed, and the remark stays empty. Tests that do not care about the posting
  // itself pass Answers{} and rely on this.
  std::string date = "12-01-26";
  std::string code = "10";
  std::string choice = "2";
  std::string value;  // the amount or percentage for choices 1, 3 and 4
  std::string remark;
};

// The parameters follow how often a case changes them, not the order of the dialogue: the date
// comes last because nearly all callers keep the default. All five are strings, so a swapped pair
// still compiles.
Answers post(std::string code, std::string choice, std::string value = "", std::string remark = "",
             std::string date = "12-01-26") {
  Answers a;
  a.date = std::move(date);
  a.code = std::move(code);
  a.choice = std::move(choice);
  a.value = std::move(value);
  a.remark = std::move(remark);
  return a;
}

// Queues one line for each question, in the order they are asked. A test that needs a key before
// the dialogue, such as the menu choice, has to queue it before this call, and answers to later
// questions, such as the printer's, after it.
void answer_dialogue(TestOffice& o, const Answers& a) {
  o.keys.line("");  // the warning: continue
  o.keys.line(a.date);
  o.keys.line(a.code);
  o.keys.line(a.choice);
  // Choice 2 takes the amount from the tenant's rent and asks for no value. A line queued here
  // anyway would be taken as the remark, and each later answer would reach the wrong question.
  if (a.choice != "2") o.keys.line(a.value);
  o.keys.line(a.remark);
  o.keys.line("");  // the caution: begin
  o.keys.line("");  // the report date: today
}

// ---- What is posted ------------------------------------------------------------

struct PostingCase {
  const char* what;
  Answers answers;
  float rent;
  float balance;
  // When false, the case expects an untouched ledger and the amount field is not looked at.
  bool posts;
  float amount;  // the stored amount when it posts
};

// An expense code (10 to 12 here) stores minus the size of the amount, so 25 and -25 both post
// -25. An income code (1 to 3 here) keeps the sign it is given: 25 posts 25 and -25 stays -25. A
// balance due is a negative balance, so 5% of -200 posts about -10 under either kind of code,
// while a balance of 0 or a credit of 75 posts nothing.
TEST(AutomaticPosting, PostsTheAmountOfEachChoiceWithTheSignOfItsCode) {
  // -10 as the single-precision product, not rounded to -10.00.
  const float kFivePercentOf200 = -200.0f * (5.0f * 0.01f);
  const std::vector<PostingCase> cases = {
      {"rent under the rent charge", post("10", "2"), 450, 0, true, -450},
      {"rent under an income code", post("1", "2"), 450, 0, true, 450},
      {"no rent, nothing posted", post("10", "2"), 0, 0, false, 0},
      {"set amount, expense", post("11", "1", "25"), 450, 0, true, -25},
      {"set amount, income", post("2", "1", "25"), 450, 0, true, 25},
      {"negative set amount, expense still charges", post("11", "1", "-25"), 450, 0, true, -25},
      {"negative set amount, income keeps its sign", post("2", "1", "-25"), 450, 0, true, -25},
      {"5% of a balance due, expense", post("12", "4", "5"), 450, -200, true, kFivePercentOf200},
      {"5% of a balance due, income keeps the sign", post("3", "4", "5"), 450, -200, true,
       kFivePercentOf200},
      {"no balance due", post("12", "4", "5"), 450, 0, false, 0},
      {"a credit is no balance due", post("12", "4", "5"), 450, 75, false, 0},
      {"percentage of no rent", post("10", "3", "10"), 0, 0, false, 0},
  };
  for (const PostingCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestOffice o(3);
    o.build.property(1, tenant_named("MARY SMITH", "", c.rent), {starting_balance(c.balance)});
    answer_dialogue(o, c.answers);
    ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
    const Record t = o.tenant(1);
    // The starting balance occupies record 1, so a posting would have gone to record 2. A property
    // number of 0 there shows that the record is still unused.
    if (!c.posts) {
      EXPECT_EQ(t.number(tenant::LastLedgerRecord), 1);
      EXPECT_EQ(t.number(tenant::CurrentBalance), c.balance);
      EXPECT_EQ(o.ledger_line(2).integer(ledger::LedgerPropertyNumber), 0);
      continue;
    }
    EXPECT_EQ(t.number(tenant::LastLedgerRecord), 2);
    EXPECT_EQ(t.number(tenant::CurrentBalance), c.balance + c.amount);
    const Record l = o.ledger_line(2);
    EXPECT_EQ(l.number(ledger::Amount), c.amount);
    EXPECT_EQ(l.text(ledger::TransactionDate), "12-01-26");
    EXPECT_EQ(l.integer(ledger::LedgerPropertyNumber), 1);
  }
}

TEST(AutomaticPosting, APercentageIsStoredAsTheSinglePrecisionProductUnrounded) {
  TestOffice o(2);
  o.build.property(1, tenant_named("LINDA CHEN", "", 395.5f), {starting_balance(0)});
  o.build.property(2, tenant_named("MARY SMITH", "", 450), {starting_balance(0)});
  answer_dialogue(o, post("10", "3", "7"));
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  const float fraction = 7.0f * 0.01f;
  const float amount = 395.5f * fraction;  // 27.685, between two cents
  EXPECT_EQ(o.ledger_line(2).number(ledger::Amount), -amount);
  // Ruling out both neighbouring cents shows that the stored amount was rounded neither up nor
  // down. The printed line below still shows two decimals, so report and ledger differ by a
  // fraction of a cent.
  EXPECT_NE(o.ledger_line(2).number(ledger::Amount), -27.69f);
  EXPECT_NE(o.ledger_line(2).number(ledger::Amount), -27.68f);
  // Property 2's block starts at record 101 with its starting balance, so its posting is record
  // 102: 7% of 450, about -31.50.
  EXPECT_EQ(o.ledger_line(102).number(ledger::Amount), -(450.0f * fraction));
  EXPECT_NE(o.printed().find("  1  12-01-26    -$27.68  RENT CHARGED"), std::string::npos);
}

TEST(AutomaticPosting, TheReportListsEveryPostingAndTheTotal) {
  // 1 and 3 active with rent, 2 vacant, 4 never set up, 5 an empty ledger,
  // 6 a full ledger, 7 erased, 8 without rent.
  TestOffice o(8);
  o.build.property(1, tenant_named("MARY SMITH", "", 450), {starting_balance(0)});
  o.build.property(2, tenant_named("VACANT", "", 500), {starting_balance(0)});
  o.build.property(3, tenant_named("ROBERT GARCIA", "", 600), {starting_balance(-150)});
  o.build.property(5, tenant_named("LINDA CHEN", "", 395.5f), {});
  // A hundred lines fill records 501 to 600, the whole block of property 6. One more line would
  // fall on record 601, the first of property 7, which is why that record is checked below.
  o.build.property(6, tenant_named("JAMES O'NEIL", "", 710),
                   std::vector<LineFields>(100, starting_balance(-1)));
  o.build.property(7, tenant_named("EMPTY", "", 300), {});
  o.build.property(8, tenant_named("PAT DOE", "", 0), {starting_balance(0)});
  answer_dialogue(o, post("10", "2", "", "DEC RENT", "12/01/26"));
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));

  EXPECT_EQ(o.printed(), golden("auto_posting_rent.prn"));

  EXPECT_EQ(o.tenant(1).number(tenant::CurrentBalance), -450);
  EXPECT_EQ(o.tenant(3).number(tenant::CurrentBalance), -750);
  EXPECT_EQ(o.tenant(3).number(tenant::LastLedgerRecord), 202);
  // The first line of an empty ledger goes to the block's first record.
  EXPECT_EQ(o.tenant(5).number(tenant::LastLedgerRecord), 401);
  const Record l = o.ledger_line(401);
  EXPECT_EQ(l.number(ledger::Amount), -395.5f);
  EXPECT_EQ(l.text(ledger::Description), "RENT CHARGED        ");
  EXPECT_EQ(l.text(ledger::Remark), "DEC RENT   ");
  EXPECT_EQ(l.integer(ledger::LedgerPropertyNumber), 5);

  // Nothing for the vacant, erased, unset, rent-free and full ones.
  EXPECT_EQ(o.tenant(2).number(tenant::LastLedgerRecord), 101);
  EXPECT_EQ(o.tenant(7).number(tenant::LastLedgerRecord), 0);
  EXPECT_EQ(o.tenant(8).number(tenant::LastLedgerRecord), 701);
  EXPECT_EQ(o.tenant(6).number(tenant::CurrentBalance), -100);
  EXPECT_EQ(o.ledger_line(102).integer(ledger::LedgerPropertyNumber), 0);
  EXPECT_EQ(o.ledger_line(301).integer(ledger::LedgerPropertyNumber), 0);
  EXPECT_EQ(o.ledger_line(601).integer(ledger::LedgerPropertyNumber), 0);
  // Record 701, the starting balance of property 8, is still the last one in the file. A posting
  // for that rent-free tenant would have made it 702 records long.
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT").size(), 701u * ledger::kLength);

  EXPECT_TRUE(o.display.saw("LEDGER IS FULL"));
  EXPECT_TRUE(o.display.saw("POSTING TO TENANT: JAMES O'NEIL"));
  EXPECT_TRUE(o.display.saw("ALL LEDGERS POSTED"));
  // The three postings are those of properties 1, 3 and 5.
  EXPECT_EQ(o.s.report.ListedCount, 3);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
}

TEST(AutomaticPosting, ShowsEachPostingOnTheScreen) {
  TestOffice o(2);
  o.build.property(1, tenant_named("MARY SMITH", "", 450), {starting_balance(0)});
  answer_dialogue(o, Answers{});
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  // The screen shows the bare number after the dollar sign, $-450, unlike the report, which prints
  // -$450.00. The name is padded to 25 characters, so the text has to match with its blanks.
  EXPECT_TRUE(
      o.display.saw("POSTING TO TENANT: " + text::fit("MARY SMITH", 25) + " AMOUNT POSTED: $-450"));
}

// Going on from the damaged pointer would put property 2's rent into record 2, over the second
// line of property 1. The test checks that record 2 is unchanged, that property 1 posts to record
// 3, that the pointer itself is left as it was, and that the run goes on to post property 3 to
// record 202.
TEST(AutomaticPosting, ALedgerPointerOutsideItsBlockIsRefusedLikeAFullLedger) {
  TestOffice o(3);
  o.build.property(1, tenant_named("MARY SMITH", "", 450),
                   {starting_balance(0), starting_balance(0)});
  TenantFields damaged = tenant_named("ROBERT GARCIA", "", 600);
  damaged.LastLedgerRecord = 1;  // points into the block of property 1
  o.build.tenant(2, damaged);
  o.build.property(3, tenant_named("LINDA CHEN", "", 395.5f), {starting_balance(0)});
  answer_dialogue(o, Answers{});
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  EXPECT_EQ(o.ledger_line(2).text(ledger::Description), "STARTING BALANCE    ");
  EXPECT_EQ(o.ledger_line(3).number(ledger::Amount), -450);
  EXPECT_EQ(o.tenant(2).number(tenant::LastLedgerRecord), 1);
  EXPECT_EQ(o.ledger_line(101).integer(ledger::LedgerPropertyNumber), 0);
  EXPECT_EQ(o.ledger_line(202).number(ledger::Amount), -395.5f);
  EXPECT_TRUE(o.display.saw("LEDGER IS FULL"));
}

// ---- Pages -----------------------------------------------------------------

TEST(AutomaticPosting, PagesHold48PostingsFirstAnd56After) {
  // 110 postings are 48 on the first page, 56 on the second and 6 on a third, so both page sizes
  // and both page breaks are met. At 10.00 each they give the total of -$1100.00.
  constexpr int kProperties = 110;
  TestOffice o(kProperties);
  for (int p = 1; p <= kProperties; ++p) o.build.property(p, tenant_named("TENANT", "", 10), {});
  answer_dialogue(o, Answers{});
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  const std::vector<std::string> lines = o.printed_lines();
  // The heading: report date (4), company heading (8), title, rule, empty line.
  constexpr std::size_t kFirst = 15;
  // The ASSERT leaves only this lambda, so the checks after a missing line still run. In gap, at()
  // throws for a missing line instead, which ends the test as a failure.
  auto posting = [&](std::size_t i, int property) {
    SCOPED_TRACE(property);
    ASSERT_LT(i, lines.size());
    EXPECT_EQ(lines[i].substr(0, 3), format_using(kMoneyFormat3, static_cast<float>(property)));
  };
  auto gap = [&](std::size_t i, std::size_t n) {
    for (std::size_t k = i; k < i + n; ++k) EXPECT_EQ(lines.at(k), "");
  };
  // 10 empty lines after each page: on the first page (its heading prints 2
  // lines more than it counts) 3 of them end the form and 7 are the next
  // form's top margin, which every later page keeps.
  posting(kFirst, 1);
  // Counted from index 15, posting 48 stands at 62, the gap runs from 63 to 72 and posting 49
  // stands at 73. The second page ends with posting 104 at 128, and after the gap from 129 to 138
  // posting 105 stands at 139.
  posting(kFirst + 47, 48);
  gap(kFirst + 48, 10);
  posting(kFirst + 58, 49);
  posting(kFirst + 58 + 55, 104);
  gap(kFirst + 58 + 56, 10);
  posting(kFirst + 58 + 66, 105);
  posting(kFirst + 58 + 71, 110);
  EXPECT_EQ(lines.at(kFirst + 58 + 72), "");
  EXPECT_EQ(lines.at(kFirst + 58 + 73), "TOTAL AMOUNT POSTED: -$1100.00");
  EXPECT_EQ(lines.at(kFirst + 58 + 74), "\f");
  EXPECT_EQ(lines.size(), kFirst + 58 + 75);
}

// ---- The dialogue --------------------------------------------------------------

TEST(AutomaticPostingDialogue, TheWarningScreen) {
  TestOffice o;
  // With no answer queued, the run stops at the first question and returns false, which leaves
  // that question's screen in place to be read. The other screen tests below use the same method
  // and queue just enough answers to reach the screen they want.
  EXPECT_FALSE(o.run([&] { automatic_posting(o.s); }));
  EXPECT_EQ(o.row(1), std::string(28, ' ') + " *** WARNING ***");
  // The visible title is 16 characters wide including its leading blank, but 17 columns carry the
  // colour: the bar reaches one blank further. The prompt in row 8 does the same, with 43
  // characters in 44 columns.
  EXPECT_EQ(o.colours(1).substr(28, 17), std::string(17, 'b'));
  EXPECT_EQ(o.colours(1).substr(0, 28), std::string(28, 'n'));
  EXPECT_EQ(o.row(2), "");
  EXPECT_EQ(o.row(3), "");
  EXPECT_EQ(o.row(4), "       THIS WILL MAKE A POSTING TO EACH PROPERTY SPECIFIED - YOU MAY POST");
  EXPECT_EQ(o.row(6), "       LEDGER. BE SURE ALL PAYMENT AMOUNTS ARE CORRECT BEFORE STARTING -");
  EXPECT_EQ(o.row(8), std::string(17, ' ') + " PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT ?");
  EXPECT_EQ(o.colours(8).substr(17, 44), std::string(44, 'b'));
}

TEST(AutomaticPostingDialogue, QuittingBeforeTheRunWritesAndPrintsNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
  };
  // Each list stops at the answer that ends the dialogue, and the run returns true because the
  // routine came back by itself. An empty answer to the code question counts as code 0.
  const std::vector<Case> cases = {
      {"q at the warning", {"q"}},
      {"code 0", {"", "12-01-26", ""}},
      {"code 19", {"", "12-01-26", "19"}},
      {"a code with a fraction", {"", "12-01-26", "5.5"}},
      {"quit at the caution", {"", "12-01-26", "10", "2", "", "QUIT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestOffice o(2);
    o.build.property(1, tenant_named("MARY SMITH", "", 450), {starting_balance(0)});
    for (const auto& k : c.keys) o.keys.line(k);
    ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
    EXPECT_EQ(o.printed(), "");
    EXPECT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 1);
    // The dialogue narrows the scrolling window while it asks (its top is row 25 at the choice
    // question). Each way out has to restore rows 1 to 25, or the next screen would be confined to
    // the small window.
    EXPECT_EQ(o.s.con.screen().window_top(), 1);
    EXPECT_EQ(o.s.con.screen().window_bottom(), 25);
  }
}

TEST(AutomaticPostingDialogue, TheDateIsAskedUntilItHasEightCharacters) {
  TestOffice o;
  // "12/1/26" has seven characters and is asked again. "12/01/26" has eight and is taken, and the
  // screen then shows it with dashes. The keys run out at the code question, whose screen is
  // checked.
  o.keys.line("").line("12/1/26").line("12/01/26");
  EXPECT_FALSE(o.run([&] { automatic_posting(o.s); }));
  EXPECT_EQ(o.row(1), "ENTER DATE TO BE USED FOR ALL POSTINGS (MM-DD-YY) > 12-01-26");
  EXPECT_EQ(o.row(3), std::string(12, ' ') + "  INCOME  " + std::string(25, ' ') + "  EXPENSES");
  EXPECT_EQ(o.row(5),
            std::string(9, ' ') + "1 RENT PAYMENT" + std::string(21, ' ') + "10 RENT CHARGED");
  EXPECT_EQ(o.row(15), "ENTER LEDGER CODE TO USE >");
}

TEST(AutomaticPostingDialogue, TheChoicesAndABellForAnythingElse) {
  TestOffice o;
  // 7 is none of the four choices: it rings the bell once and the question stays in row 25, with
  // the menu in rows 17 to 20 still intact.
  o.keys.line("").line("12-01-26").line("10").line("7");
  EXPECT_FALSE(o.run([&] { automatic_posting(o.s); }));
  EXPECT_EQ(o.row(17), "1  -  POST SET AMOUNT");
  EXPECT_EQ(o.row(18), "2  -  POST RENT AMOUNT");
  EXPECT_EQ(o.row(19), "3  -  POST % OF RENT AMOUNT");
  EXPECT_EQ(o.row(20), "4  -  POST % OF CURRENT BALANCE DUE");
  EXPECT_EQ(o.row(25), "SELECT ONE NUMBER >");
  EXPECT_EQ(o.display.bells(), 1);
  EXPECT_EQ(o.s.con.screen().window_top(), 25);

  // Choice 2 is absent because it has no value question. Each choice gets a fresh office, since
  // the run before it ended in the middle of the dialogue.
  for (const auto& [choice, prompt] :
       std::vector<std::pair<std::string, std::string>>{{"1", "ENTER AMOUNT TO POST > $"},
                                                        {"3", "ENTER % OF RENT TO USE > %"},
                                                        {"4", "ENTER % OF BALANCE DUE > %"}}) {
    TestOffice p;
    p.keys.line("").line("12-01-26").line("10").line(choice);
    EXPECT_FALSE(p.run([&] { automatic_posting(p.s); }));
    EXPECT_EQ(p.row(25), prompt);
  }
}

TEST(AutomaticPostingDialogue, TheRemarkIsAskedAgainWhenLongerThanElevenCharacters) {
  TestOffice o;
  // The remark field holds eleven characters, the number of asterisks in the prompt, and this
  // answer has twelve. The refused answer moves up to row 24 and the question is asked afresh in
  // row 25.
  o.keys.line("").line("12-01-26").line("10").line("2").line("TWELVE CHARS");
  EXPECT_FALSE(o.run([&] { automatic_posting(o.s); }));
  EXPECT_EQ(o.row(25), "ENTER REMARK IF DESIRED > ***********");
  EXPECT_EQ(o.row(24), "ENTER REMARK IF DESIRED > TWELVE CHARS");
}

TEST(AutomaticPostingDialogue, TheCautionScreenShowsWhatWillBePosted) {
  for (const auto& [remark, shown] : std::vector<std::pair<std::string, std::string>>{
           {"DEC", "DEC        "}, {"", "(NO REMARK)"}}) {
    TestOffice o;
    o.keys.line("").line("12-01-26").line("10").line("2").line(remark);
    EXPECT_FALSE(o.run([&] { automatic_posting(o.s); }));
    EXPECT_EQ(o.row(1),
              " CAUTION: YOU ARE ABOUT TO MAKE AN AUTOMATIC POSTING TO EACH ACTIVE LEDGER");
    EXPECT_EQ(o.row(2), " DATE : 12-01-26      DESCRIPTION: " + text::fit("RENT CHARGED", 20) +
                            "      REMARK: " + text::trim_right(shown));
    EXPECT_EQ(o.colours(1), std::string(80, 'b'));
    EXPECT_EQ(o.colours(2), std::string(80, 'b'));
    EXPECT_EQ(o.row(3), "PRESS `ENTER' TO BEGIN OR `Q' TO QUIT?");
  }
}

// ---- Failures and interruptions ---------------------------------------------------

// Three properties with rent; the sends of the report: 15 heading lines, then
// one line per posting.
void three_tenants(TestOffice& o) {
  // With the heading on sends 1 to 15, property 1 prints at send 16, property 2 at 17 and property
  // 3 at 18. The rents add up to 1445.50, the total expected of a complete run.
  o.build.property(1, tenant_named("MARY SMITH", "", 450), {starting_balance(0)});
  o.build.property(2, tenant_named("ROBERT GARCIA", "", 600), {starting_balance(0)});
  o.build.property(3, tenant_named("LINDA CHEN", "", 395.5f), {starting_balance(0)});
}

TEST(AutomaticPostingFailures, APrinterFaultRetriedWithEnterContinuesTheRun) {
  TestOffice o(3);
  three_tenants(o);
  o.printer.fail_at_send(17, error::kDeviceFault);  // the line of the second posting
  answer_dialogue(o, Answers{});
  o.keys.line("");  // the printer question: continue
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY....PRESS `Q' TO QUIT OR `ENTER' TO CONTINUE WHEN"));
  const std::string out = o.printed();
  EXPECT_NE(out.find("  2  12-01-26   -$600.00"), std::string::npos);
  EXPECT_NE(out.find("TOTAL AMOUNT POSTED: -$1445.50"), std::string::npos);
  for (int p = 1; p <= 3; ++p)
    EXPECT_EQ(o.tenant(p).number(tenant::LastLedgerRecord), 100 * p - 98);
  EXPECT_EQ(o.ledger_line(103).integer(ledger::LedgerPropertyNumber), 0);  // posted once
}

TEST(AutomaticPostingFailures, QuittingAtAPrinterFaultKeepsThePostingsWhoseLinesPrinted) {
  TestOffice o(3);
  three_tenants(o);
  o.printer.fail_at_send(17, error::kDeviceFault);
  // Quitting at the printer question leaves the posting routine for the main menu, so the test
  // starts from the menu: 4 selects the posting and the final 8 leaves the program.
  o.keys.type("4");
  answer_dialogue(o, Answers{});
  o.keys.line("Q");  // the printer question: quit
  o.keys.type("8");
  ASSERT_TRUE(o.run([&] { main_menu(o.s); }));
  // The second posting's line was lost with the failed send: the posting
  // goes with it.
  EXPECT_EQ(o.tenant(1).number(tenant::CurrentBalance), -450);
  // Property 2 is back to its starting balance at record 101, while property 1 keeps its posting
  // because its line had already printed. Property 3 was not reached.
  EXPECT_EQ(o.tenant(2).number(tenant::CurrentBalance), 0);
  EXPECT_EQ(o.tenant(2).number(tenant::LastLedgerRecord), 101);
  EXPECT_EQ(o.tenant(3).number(tenant::LastLedgerRecord), 201);
  EXPECT_EQ(o.ledger_line(202).integer(ledger::LedgerPropertyNumber), 0);
  const std::string out = o.printed();
  EXPECT_NE(out.find("  1  12-01-26   -$450.00"), std::string::npos);
  EXPECT_EQ(out.find("TOTAL AMOUNT POSTED"), std::string::npos);
}

// Twenty tenants with rent, property p paying 100 + p.
void twenty_tenants(TestOffice& o) {
  // The differing rents, 101 to 120, give each posting its own amount, so a balance or a report
  // line can be tied to one property.
  for (int p = 1; p <= 20; ++p) {
    o.build.property(
        p, tenant_named("TENANT " + std::to_string(p), "", 100.0f + static_cast<float>(p)),
        {starting_balance(0)});
  }
}

// The report line of property p's posting, as printed.
std::string posting_line(int p) {
  // Builds the start of a report line, up to the amount: for property 1 it is "  1  12-01-26
  // -$101.00". It fits only runs over twenty_tenants with the default date and rent under an
  // expense code.
  return format_using(kMoneyFormat3, static_cast<float>(p)) + "  12-01-26  " +
         format_using(kMoneyFormat1, -100.0f - static_cast<float>(p));
}

// A printer that takes the report in blocks gets the run's lines in a few
// sends, not one for each posting.
TEST(AutomaticPostingPrinter, TakesTheRunsLinesInBlocks) {
  TestOffice o(20);
  twenty_tenants(o);
  o.printer.take_blocks();
  answer_dialogue(o, Answers{});
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  for (int p = 1; p <= 20; ++p)
    EXPECT_NE(o.printed().find(posting_line(p)), std::string::npos) << p;
  // The heading and the postings come to at least 35 lines, so a limit of 4 fails as soon as lines
  // are sent singly.
  EXPECT_LE(o.printer.sends(), 4);
}

// A printer that fails in the middle of a run taken in blocks, given up at
// the printer question: the postings kept are exactly those whose lines
// printed, wherever the failed block fell.
TEST(AutomaticPostingPrinter, AFailedBlockGivenUpKeepsExactlyThePostingsThatPrinted) {
  for (const int failing : {18, 22, 27, 33}) {
    SCOPED_TRACE("the send of line " + std::to_string(failing) + " fails");
    TestOffice o(20);
    twenty_tenants(o);
    o.printer.take_blocks(200);  // about four report lines a block
    o.printer.fail_at_send(failing, error::kDeviceFault);
    o.keys.type("4");
    answer_dialogue(o, Answers{});
    o.keys.line("Q");  // the printer question: quit
    o.keys.type("8");
    ASSERT_TRUE(o.run([&] { main_menu(o.s); }));
    int posted = 0;
    for (int p = 1; p <= 20; ++p) {
      const bool printed = o.printed().find(posting_line(p)) != std::string::npos;
      // The starting balance is record 100p-99, so a pointer at 100p-98 means that exactly one
      // posting was kept. The balance is compared as well, because pointer and balance have to be
      // kept or undone together.
      const bool kept =
          o.tenant(p).number(tenant::LastLedgerRecord) == static_cast<float>(100 * p - 98);
      EXPECT_EQ(kept, printed) << p;
      EXPECT_EQ(o.tenant(p).number(tenant::CurrentBalance),
                kept ? -100.0f - static_cast<float>(p) : 0.0f)
          << p;
      posted += kept ? 1 : 0;
    }
    // Without these two bounds the loop would also pass if the fault had stopped the run before
    // any posting, or had not stopped it at all.
    EXPECT_GT(posted, 0);
    EXPECT_LT(posted, 20);
  }
}

// The run's lines all held to its end, where the printer fails and is
// given up: no posting is kept.
TEST(AutomaticPostingPrinter, AFailedSendAtTheRunsEndGivenUpKeepsNoPosting) {
  TestOffice o(20);
  twenty_tenants(o);
  // Copies taken before the run let the test compare whole files, so a stray change in any record
  // would show, not just one in the fields the other tests read.
  const auto names = o.bytes("RNNAMEFL.DAT");
  const auto lines = o.bytes("RNLDGRFL.DAT");
  o.printer.take_blocks();
  o.printer.fail_at_send(16, error::kDeviceFault);  // the first posting's line
  o.keys.type("4");
  answer_dialogue(o, Answers{});
  o.keys.line("Q");  // the printer question: quit
  o.keys.type("8");
  ASSERT_TRUE(o.run([&] { main_menu(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY"));
  EXPECT_EQ(o.printed().find(posting_line(1)), std::string::npos);
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names);
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), lines);
}

// The bytes the whole run writes, the journal's included.
std::uint64_t bytes_of_a_run() {
  // Measures instead of assuming a size: the disk gets far more room than the run can use, and the
  // drop in free space is what was written. The limit is set after the tenants are built, so their
  // records are not counted.
  TestOffice o(3);
  three_tenants(o);
  constexpr std::uint64_t kRoom = 1u << 30;
  o.fs.fill_disk_after(kRoom);
  answer_dialogue(o, Answers{});
  EXPECT_TRUE(o.run([&] { automatic_posting(o.s); }));
  return kRoom - *o.fs.space_left();
}

// A full disk at any byte of the run: the run is undone at once, or, when
// even the original bytes find no room, by the next start of the program.
TEST(AutomaticPostingFailures, AFullDiskAnywhereInTheRunLeavesEveryLedgerAsItWas) {
  const std::uint64_t whole = bytes_of_a_run();
  // Room for 0 bytes fails at the first write and whole - 1 at the last byte, with two points
  // between them. Each amount is too small for the run, so the disk message has to appear each
  // time.
  for (const std::uint64_t room : {std::uint64_t{0}, std::uint64_t{40}, whole / 2, whole - 1}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(whole) + " bytes");
    TestOffice o(3);
    three_tenants(o);
    const auto names = o.bytes("RNNAMEFL.DAT");
    const auto lines = o.bytes("RNLDGRFL.DAT");
    o.fs.fill_disk_after(room);
    o.keys.type("4");
    answer_dialogue(o, Answers{});
    o.keys.type("8");
    ASSERT_TRUE(o.run([&] { main_menu(o.s); }));
    EXPECT_TRUE(o.display.saw("DISK IS FULL"));
    EXPECT_EQ(o.printed().find("TOTAL AMOUNT POSTED"), std::string::npos);
    // An empty journal means that the original bytes are already back, so the files can be
    // compared now. Otherwise they may still hold part of the run, and the comparison has to wait
    // for the recovery.
    const bool undone_at_once = o.bytes(kJournalName).empty();
    if (undone_at_once) {
      EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names);
      EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), lines);
    }
    o.fs.free_space();
    // Stands for the next start of the program, once there is space again. It returns true only if
    // the journal still held something to undo, and either way the files end up as they were and
    // the journal empty.
    EXPECT_EQ(o.s.files.recover(), !undone_at_once);
    EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names);
    EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), lines);
    EXPECT_TRUE(o.bytes(kJournalName).empty());
  }
}

TEST(AutomaticPostingFailures, AnInterruptedRunLeavesThePostingsMadeSoFarAndNoTotal) {
  TestOffice o(3);
  three_tenants(o);
  answer_dialogue(o, Answers{});
  // The key press only brings up the question; the line queued next answers it.
  o.keys.press_during_printing('q', 2);  // at the check before property 3
  o.keys.line("q");
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  EXPECT_TRUE(
      o.display.saw("*** PRINTING INTERRUPTED *** PRESS `Q' TO QUIT OR `ENTER' TO RESUME > q"));
  EXPECT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 2);
  EXPECT_EQ(o.tenant(2).number(tenant::LastLedgerRecord), 102);
  EXPECT_EQ(o.tenant(3).number(tenant::LastLedgerRecord), 201);
  const std::vector<std::string> lines = o.printed_lines();
  // 15 heading lines, two postings and the form feed. The page is still ended, but no total is
  // printed.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[16].substr(0, 3), "  2");
  EXPECT_EQ(lines[17], "\f");
  // The count reads 0 although two postings are kept, so it cannot tell how far an interrupted run
  // came.
  EXPECT_EQ(o.s.report.ListedCount, 0);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_FALSE(o.display.saw("ALL LEDGERS POSTED"));
}

TEST(AutomaticPostingFailures, ResumingAfterAnInterruptionFinishesTheRun) {
  TestOffice o(3);
  three_tenants(o);
  answer_dialogue(o, Answers{});
  // The interruption comes before property 2, and an empty answer resumes there. The total covers
  // all three rents, so the posting made before the pause is still included.
  o.keys.press_during_printing('Q', 1);
  o.keys.line("");
  ASSERT_TRUE(o.run([&] { automatic_posting(o.s); }));
  EXPECT_EQ(o.tenant(3).number(tenant::LastLedgerRecord), 202);
  EXPECT_NE(o.printed().find("TOTAL AMOUNT POSTED: -$1445.50"), std::string::npos);
}

}  // namespace
}  // namespace rentora
