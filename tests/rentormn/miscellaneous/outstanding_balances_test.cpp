/*
 * Drives the outstanding balance search through its whole dialogue and checks which properties it
 * prints. The answers are queued in the order the questions come: nine pair questions, one ENTER,
 * the scope, the two range numbers when the scope is S, and the start question. A missing or extra
 * answer would shift the later ones to the wrong question. Ledgers are built so that the account
 * balance and the net of a chosen pair can disagree, which separates the two conditions for
 * listing a property.
 */
#include "rentormn/miscellaneous/outstanding_balances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::golden;
using testing::let_property;
using testing::short_ledger;
using testing::starting_balance;
using testing::TestOffice;

// The nine pair questions, Y for the pairs given (1-9).
void choose_pairs(TestOffice& o, const std::vector<int>& pairs) {
  for (int k = 1; k <= 9; ++k) {
    bool chosen = false;
    // A pair list of {1, 2} gives Y, Y and then seven n; an empty list gives nine n.
    for (int p : pairs) chosen = chosen || p == k;
    o.keys.line(chosen ? "Y" : "n");
  }
}

TEST(OutstandingBalances, PrintsThePairLinesOfPropertiesWithABalance) {
  TestOffice o(3);
  o.build.property(1, let_property(), short_ledger());
  // A balance of 0 is skipped although its rent pair does not net to 0.
  TenantFields settled = let_property();
  // The balance is 450 - 450 = 0, while the rent pair alone holds -450, so only the balance check
  // can keep this property out.
  o.build.property(2, settled, {starting_balance(450), {-450, "RENT CHARGED", "12-01-26", ""}});
  // Vacant properties are skipped whatever their ledger holds.
  TenantFields vacant = let_property();
  vacant.TenantName = "VACANT";
  o.build.property(3, vacant, short_ledger());
  choose_pairs(o, {1});
  // The first ENTER precedes the scope question, and the last one starts the printing. The small
  // "a" is taken as the scope for the whole office.
  o.keys.line("").line("a").line("");
  ASSERT_TRUE(o.run([&] { outstanding_balance_search(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("outstanding_balances.prn"));
  EXPECT_TRUE(o.display.saw("LIST OUTSTANDING AMOUNTS FOR RENT CHARGED         (Y/N)? Y"));
  EXPECT_EQ(o.row(1), "PRESS `Q' TO INTERRUPT PRINTING");
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

struct PairCase {
  const char* name;
  std::vector<int> pairs;
  std::vector<LineFields> lines;
  // The office has one property, so this is 0 or 1 and serves both as the closing count and as the
  // number of amount lines.
  int listed;
};

class OutstandingPairs : public ::testing::TestWithParam<PairCase> {};

// Which lines count for the pairs chosen, and when a property is listed.
TEST_P(OutstandingPairs, CountsThePropertyOnlyWhenAChosenPairIsDue) {
  const PairCase& c = GetParam();
  TestOffice o(1);
  o.build.property(1, let_property(), c.lines);
  choose_pairs(o, c.pairs);
  o.keys.line("").line("A").line("");
  ASSERT_TRUE(o.run([&] { outstanding_balance_search(o.s); }));
  EXPECT_NE(o.printed().find("OUTSTANDING BALANCES:  " + std::to_string(c.listed) + " \n\f"),
            std::string::npos);
  EXPECT_EQ(testing::count_of(o.printed(), "AMT DUE:"), c.listed);
}

// In the expense code case the balance is -10 - 450 + 450 = -10, and the 450 is left out of the
// pair, so -450 stays due and the property is listed. In the last case the balance is -50 - 450 +
// 450 = -50, not 0, but the rent pair nets to -450 + 450 = 0, so nothing is listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutstandingPairs,
    ::testing::Values(PairCase{"RentPairChosen", {1}, short_ledger(), 1},
                      PairCase{"OnlyTheLateFeePairChosen", {2}, short_ledger(), 0},
                      // A payment typed negative under an expense code is stored positive:
                      // it matches no income description and is not counted.
                      PairCase{"PaymentUnderAnExpenseCode",
                               {1},
                               {starting_balance(-10),
                                {-450, "RENT CHARGED", "12-01-26", ""},
                                {450, "RENT CHARGED", "12-05-26", ""}},
                               1},
                      PairCase{"PairNetsToZero",
                               {1, 2},
                               {starting_balance(-50),
                                {-450, "RENT CHARGED", "12-01-26", ""},
                                {450, "RENT PAYMENT", "12-05-26", ""}},
                               0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(OutstandingBalances, AnswersOtherThanYOrNAskTheSameQuestionAgain) {
  TestOffice o(1);
  // These two come before the nine regular answers, so the first question is shown for X, for
  // ENTER and for the n that settles it: three times.
  o.keys.line("X").line("");
  choose_pairs(o, {});
  o.keys.line("").line("A").line("Q");
  ASSERT_TRUE(o.run([&] { outstanding_balance_search(o.s); }));
  EXPECT_EQ(testing::count_of(o.screen(), "LIST OUTSTANDING AMOUNTS FOR RENT CHARGED"), 3);
  EXPECT_EQ(o.printed(), "");
}

TEST(OutstandingBalances, ASpecificRangeRefusesAnEndingNumberBelowTheStart) {
  TestOffice o(6);
  for (int p = 1; p <= 6; ++p) o.build.property(p, let_property(), short_ledger());
  choose_pairs(o, {1});
  // With a capacity of 6, the 9 is refused as a start and 5 is taken; 3 is refused as an end
  // because it lies below 5, and 6 is taken.
  o.keys.line("").line("S").line("9").line("5").line("3").line("6").line("");
  ASSERT_TRUE(o.run([&] { outstanding_balance_search(o.s); }));
  EXPECT_TRUE(o.display.saw("ENDING # TOO LOW!-TRY AGAIN..."));
  const std::string out = o.printed();
  // The six ledgers are alike, so only the range can keep property 4 out; 5 and 6 make the count
  // of 2.
  EXPECT_EQ(out.find("\n 4 "), std::string::npos);
  EXPECT_NE(out.find("\n 5 "), std::string::npos);
  EXPECT_NE(out.find("\n 6 "), std::string::npos);
  EXPECT_NE(out.find("OUTSTANDING BALANCES:  2 "), std::string::npos);
}

// Each range question, asked again after a refused number, begins with its
// empty row again.
TEST(OutstandingBalances, ARefusedRangeNumberIsAskedAgainAfterAnEmptyRow) {
  TestOffice o(6);
  choose_pairs(o, {1});
  o.keys.line("").line("S").line("9").line("5").line("3").line("6").line("Q");
  ASSERT_TRUE(o.run([&] { outstanding_balance_search(o.s); }));
  // The refused 9 leaves no message, while the refused 3 has the notice directly under its row,
  // before the empty row of the next question.
  EXPECT_NE(o.screen().find("(S)pecific range? S\n\n"
                            "ENTER STARTING P# > 9\n\n"
                            "ENTER STARTING P# > 5\n\n"
                            "ENTER ENDING P#   > 3\n"
                            "ENDING # TOO LOW!-TRY AGAIN...\n\n"
                            "ENTER ENDING P#   > 6\n\n"
                            "PRESS `ENTER' TO START OR `Q' TO QUIT > Q\n"),
            std::string::npos)
      << o.screen();
  EXPECT_EQ(o.printed(), "");
}

// The ending number's range check comes first: ENTER, 0, a negative number
// and one past the capacity are asked again silently; only a number of the
// range below the start shows the notice.
TEST(OutstandingBalances, OnlyAnEndingNumberOfTheRangeBelowTheStartShowsTheNotice) {
  struct Case {
    const char* end;
    bool notice;
  };
  // 0 and -2 are also below the start of 4 yet show no notice, which is what proves that the range
  // check runs before the comparison with the start.
  for (const Case c :
       {Case{"", false}, Case{"0", false}, Case{"-2", false}, Case{"7", false}, Case{"3", true}}) {
    SCOPED_TRACE(std::string("ending ") + c.end);
    // A new office for each case keeps the screen and its counts free of the previous case.
    TestOffice o(6);
    choose_pairs(o, {1});
    o.keys.line("").line("S").line("4").line(c.end).line("5").line("Q");
    ASSERT_TRUE(o.run([&] { outstanding_balance_search(o.s); }));
    EXPECT_EQ(o.display.saw("ENDING # TOO LOW!-TRY AGAIN..."), c.notice);
    EXPECT_EQ(testing::count_of(o.screen(), "ENTER ENDING P#   >"), 2);
    // An empty queue shows that the refused number cost exactly one more answer, the 5, and that Q
    // was still read.
    EXPECT_TRUE(o.keys.empty());
  }
}

TEST(OutstandingBalances, AnyOtherScopeThanAllOrSpecificLeavesWithoutPrinting) {
  TestOffice o(1);
  choose_pairs(o, {1});
  // No answer is queued for the start question, because the dialogue ends at the scope.
  o.keys.line("").line("X");
  ASSERT_TRUE(o.run([&] { outstanding_balance_search(o.s); }));
  EXPECT_EQ(o.printed(), "");
}

TEST(OutstandingBalances, QuittingAtTheInterruptCheckPrintsNoClosingLine) {
  TestOffice o(2);
  o.build.property(1, let_property(), short_ledger());
  o.build.property(2, let_property(), short_ledger());
  choose_pairs(o, {1});
  o.keys.line("").line("A").line("");
  o.keys.press_during_printing('q', 1).line("q");
  ASSERT_TRUE(o.run([&] { outstanding_balance_search(o.s); }));
  const std::string out = o.printed();
  EXPECT_EQ(out.find("OUTSTANDING BALANCES:"), std::string::npos);
  // One balance line means that the first property was printed and the second was not begun.
  EXPECT_EQ(testing::count_of(out, "CURRENT BALANCE :"), 1);
  // Quitting skips the closing line but still ejects the page.
  EXPECT_EQ(out.substr(out.size() - 2), "\f\n");
}

}  // namespace
}  // namespace rentora
