/*
 * Exercises the owner search from the typed name to the totals. The dialogue finds a candidate by
 * part of a name, has it confirmed, asks for printer or screen, lists the properties of that owner
 * and offers another search. Properties share one rent and deposit unless a test changes them, so
 * the expected totals follow from the number of properties listed. The Name file must be open
 * before the search starts, which `run_search` sees to.
 */
#include "rentormn/miscellaneous/owner_search.h"

#include <gtest/gtest.h>

#include <string>

#include "common/layouts.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::golden;
using testing::let_property;
using testing::TestOffice;

// The address is derived from the property number, so a row can be recognised on the screen:
// property 2 lives at 102 ELM STREET.
TenantFields owned_by(const std::string& owner, int property) {
  TenantFields t = let_property();
  t.OwnerName = owner;
  t.TenantAddress = std::to_string(100 + property) + " ELM STREET";
  t.Deposit = "300";
  return t;
}

void run_search(TestOffice& o) {
  o.s.files.open(Channel::Name);
  // A failed ASSERT_TRUE returns from this helper only; the calling test records the failure and
  // goes on with its own checks.
  ASSERT_TRUE(o.run([&] { owner_search(o.s); }));
}

// 23 properties of one owner, one of them vacant: the printed report runs to
// 60 counted lines before its 8 empty lines, with no heading repeated.
TEST(OwnerReport, PrintsEveryPropertyOfTheConfirmedOwnerWithTotals) {
  TestOffice o(24);
  for (int p = 1; p <= 23; ++p) {
    TenantFields t = owned_by("SMITH REALTY", p);
    if (p == 2) {
      t.TenantName = "VACANT";
      // A rent unlike the others makes it visible in the total whether the vacant property was
      // added.
      t.MonthlyRent = 500;
    }
    o.build.tenant(p, t);
  }
  // Another owner's property beyond the 23 would raise the count and both totals if it were
  // listed.
  o.build.tenant(24, owned_by("OTHER OWNER", 24));
  o.keys.line("smi").line("y").line("p").line("").line("N");
  run_search(o);
  EXPECT_EQ(o.printer.bytes(), golden("owner_report.prn"));
  EXPECT_TRUE(o.display.saw("IS SMITH REALTY              THE CORRECT NAME (Y/N/END)? y"));
  EXPECT_TRUE(o.display.saw_row(1, "                        OWNER:SMITH REALTY"));
  // The rents are 22 x 450 + 500 = 10400, so the vacant property counts, and the deposits are 23 x
  // 300 = 6900.
  EXPECT_NE(o.screen().find(" TOTAL PROPERTY: 23 " + std::string(14, ' ') + "$10400.00" +
                            std::string(15, ' ') + " 6900"),
            std::string::npos);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

TEST(OwnerSearch, AfterConfirmationOnlyTheExactOwnerNameIsListed) {
  TestOffice o(4);
  o.build.tenant(1, owned_by("JONES LTD", 1));
  o.build.tenant(2, owned_by("Smith Realty", 2));
  o.build.tenant(3, owned_by("SMITH REALTY", 3));
  o.build.tenant(4, owned_by("Smith Realty", 4));
  // The typed part matches without regard to case, but the confirmed name is then compared as
  // spelled, which drops property 3.
  o.keys.line("smi").line("Y").line("S").line("N");
  run_search(o);
  EXPECT_EQ(o.printed(), "");
  const std::string screen = o.screen();
  EXPECT_NE(screen.find("  2  102 ELM STREET"), std::string::npos);
  EXPECT_EQ(screen.find("  3  103 ELM STREET"), std::string::npos);
  EXPECT_NE(screen.find("  4  104 ELM STREET"), std::string::npos);
  // Deposits of 300 each as a list number.
  EXPECT_NE(screen.find(" TOTAL PROPERTY: 2 " + std::string(15, ' ') + "  $900.00" +
                        std::string(15, ' ') + " 600"),
            std::string::npos);
}

TEST(OwnerSearch, DepositTextsThatAreNotNumbersAddNothing) {
  TestOffice o(3);
  TenantFields a = owned_by("KIM", 1);
  TenantFields b = owned_by("KIM", 2);
  TenantFields c = owned_by("KIM", 3);
  a.Deposit = "300";
  b.Deposit = "250";
  c.Deposit = "NONE";
  o.build.tenant(1, a);
  o.build.tenant(2, b);
  o.build.tenant(3, c);
  o.keys.line("KIM").line("Y").line("S").line("N");
  run_search(o);
  // The rents of the three properties make 3 x 450 = 1350; the deposits make 300 + 250 = 550, with
  // NONE adding 0.
  EXPECT_NE(o.screen().find("$1350.00" + std::string(15, ' ') + " 550"), std::string::npos);
}

struct EndCase {
  const char* name;
  const char* answer;  // to the only candidate
  // Refusing the only candidate with N exhausts the search and shows the notice; END and other
  // answers stop it without one.
  bool not_found;
};

class OwnerCandidate : public ::testing::TestWithParam<EndCase> {};

TEST_P(OwnerCandidate, AnswersOtherThanYesEndTheSearchWithoutAList) {
  TestOffice o(2);
  o.build.tenant(1, owned_by("SMITH REALTY", 1));
  o.keys.line("SMITH").line(GetParam().answer).line("N");
  run_search(o);
  EXPECT_EQ(o.display.saw("NAME NOT FOUND ....."), GetParam().not_found);
  EXPECT_TRUE(o.display.saw("ENTER ANOTHER (Y/N)? N"));
  // The output question comes only after a confirmed name, so its absence shows that no list was
  // begun.
  EXPECT_FALSE(o.display.saw("(P)rinter or (S)creen only"));
}

INSTANTIATE_TEST_SUITE_P(Answers, OwnerCandidate,
                         ::testing::Values(EndCase{"No", "N", true}, EndCase{"End", "END", false},
                                           EndCase{"Other", "X", false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// An earlier report of the run quit at the printing interrupt: its answer
// stays in the report state, yet a candidate answered with ENTER still ends
// this search at the next-search question, not straight back to the menu.
TEST(OwnerSearch, AQuitInAnEarlierReportDoesNotEndTheSearch) {
  TestOffice o(2);
  o.build.tenant(1, owned_by("SMITH REALTY", 1));
  o.s.report.InterruptAnswer = "Q";
  o.keys.line("SMITH").line("").line("N");
  run_search(o);
  EXPECT_TRUE(o.display.saw("ENTER ANOTHER (Y/N)? N"));
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

TEST(OwnerSearch, TheScreenPausesAfterEveryNinthProperty) {
  TestOffice o(10);
  for (int p = 1; p <= 10; ++p) o.build.tenant(p, owned_by("KIM", p));
  // The empty line answers the pause after the ninth property; the tenth follows it, and N ends
  // the search.
  o.keys.line("KIM").line("Y").line("S").line("").line("N");
  run_search(o);
  // The prompt does not stay on the final screen once answered, so the check for it below looks
  // through what was displayed earlier.
  EXPECT_EQ(count_of(o.screen(), "PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT"), 0);
  EXPECT_NE(o.screen().find(" 10  110 ELM STREET"), std::string::npos);
  EXPECT_TRUE(o.display.saw("PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT? "));
  EXPECT_TRUE(o.display.saw(" TOTAL PROPERTY: 10"));
}

TEST(OwnerSearch, QuittingAtTheScreenPauseShowsNoTotals) {
  TestOffice o(10);
  for (int p = 1; p <= 10; ++p) o.build.tenant(p, owned_by("KIM", p));
  // The q ends only the list: the next-search question still follows and takes the Y.
  o.keys.line("KIM").line("Y").line("S").line("q").line("Y").line("");
  run_search(o);
  EXPECT_FALSE(o.display.saw("TOTAL PROPERTY"));
  // "Y" asked for another search; the empty name leaves.
  EXPECT_TRUE(o.display.saw("ENTER ALL OR PART OF OWNER NAME > "));
}

TEST(OwnerSearch, AnEmptyNameLeavesAtOnce) {
  TestOffice o(1);
  o.keys.line("");
  run_search(o);
  EXPECT_FALSE(o.display.saw("SEARCHING FOR NAME ..."));
  // Leaving by an empty name keeps the Name file open, unlike the runs above that end with N and
  // are checked to have closed it.
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
}

}  // namespace
}  // namespace rentora
