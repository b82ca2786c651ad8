#include "rentormn/reports/mailing_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::golden;
using testing::let_property;
using testing::tenant_named;
using testing::TestOffice;

TenantFields owned(const std::string& owner, const std::string& address, const std::string& city) {
  TenantFields t = let_property();
  t.OwnerName = owner;
  t.OwnerAddress = address;
  t.OwnerCityStZip = city;
  return t;
}

// Properties 1-6 let: 1 of ANN WHITE, 2 and 6 of PAUL BROWN, 3-5 of MARY
// JONES; 7 free without an owner; 8-10 never written.
void owners_office(TestOffice& o) {
  o.build.tenant(1, owned("ANN WHITE", "5 PINE ROAD", "URBANA IL 61801"));
  o.build.tenant(2, owned("PAUL BROWN", "8 BIRCH LANE", "DECATUR IL 62521"));
  for (int p = 3; p <= 5; ++p) {
    o.build.tenant(p, owned("MARY JONES", "22 OAK AVENUE", "SPRINGFIELD IL 62702"));
  }
  o.build.tenant(6, owned("PAUL BROWN", "8 BIRCH LANE", "DECATUR IL 62521"));
  o.build.tenant(7, tenant_named("EMPTY"));
}

void run_labels(TestOffice& o) {
  o.s.files.open(Channel::Name);
  ASSERT_TRUE(o.run([&] { mailing_labels(o.s); }));
}

std::string label_of(const std::string& l1, const std::string& l2, const std::string& l3) {
  return "   " + l1 + "\n   " + l2 + "\n   " + l3 + "\n\n\n\n";
}

// Labels on continuous stock never get a form feed, not even where their
// job ends part-way down a form (the menu ends the job after each run).
TEST(MailingLabels, TheJobEndsWithTheLastLabelAndNoFormFeed) {
  TestOffice o(10);
  owners_office(o);
  o.s.files.open(Channel::Name);
  o.keys.line("N").line("o").line("").line("").line("N");
  ASSERT_TRUE(o.run([&] {
    mailing_labels(o.s);
    o.s.printer.end_job();
  }));
  EXPECT_EQ(o.printer.jobs(), std::vector<std::string>{golden("owner_labels.prn")});
  // The next job keeps its page count again and is ejected at its end.
  o.s.printer.print_line("NEXT");
  o.s.printer.end_job();
  EXPECT_EQ(o.printer.jobs().back(), "NEXT\r\n\f\r\n");
}

TEST(MailingLabels, OwnerLabelsGoToTheLastPropertyOfEachRunOfOneOwner) {
  TestOffice o(10);
  owners_office(o);
  o.keys.line("N").line("o").line("").line("").line("N");
  run_labels(o);
  EXPECT_EQ(o.printer.bytes(), golden("owner_labels.prn"));
  EXPECT_EQ(o.s.report.StartPropertyNumber, 1);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

// The next record's owner is compared whatever the record holds: a free
// record with property 6's owner takes 6's label away.
TEST(MailingLabels, AFreeNextRecordOfTheSameOwnerEndsNoRun) {
  TestOffice o(10);
  owners_office(o);
  TenantFields free = tenant_named("EMPTY");
  free.OwnerName = "PAUL BROWN";
  o.build.tenant(7, free);
  o.keys.line("N").line("O").line("6").line("10").line("N");
  run_labels(o);
  EXPECT_EQ(o.printed(), "");
}

struct LabelCase {
  const char* name;
  std::vector<std::string> answers;  // after the test-label question
  int labels;
};

class LabelRuns : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelRuns, PrintOneLabelPerLetPropertyOfTheRange) {
  TestOffice o(10);
  owners_office(o);
  TenantFields vacant = owned("MARY JONES", "22 OAK AVENUE", "SPRINGFIELD IL 62702");
  vacant.TenantName = "VACANT";
  o.build.tenant(8, vacant);
  o.keys.line("N");
  for (const auto& a : GetParam().answers) o.keys.line(a);
  o.keys.line("N");
  run_labels(o);
  EXPECT_EQ(count_of(o.printed(), "\n\n\n\n"), GetParam().labels);
  EXPECT_EQ(o.printed().find('\f'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Types, LabelRuns,
                         ::testing::Values(
                             // Property 5 has the owner of 3 and 4: no label for either.
                             LabelCase{"OwnersOfThreeToFour", {"O", "3", "4"}, 0},
                             LabelCase{"OwnersOfFourToFive", {"O", "4", "5"}, 1},
                             // Vacant property 8 keeps its owner data but gets no label.
                             LabelCase{"OwnersOfEightToTen", {"O", "8", "10"}, 0},
                             LabelCase{"TenantsOfAll", {"T", "", ""}, 6},
                             LabelCase{"CompanyOfAll", {"C", "", ""}, 6},
                             LabelCase{"TenantsOfOne", {"t", "2", "2"}, 1},
                             // Fractions stand for the nearest number: 0.4 is ENTER alone.
                             LabelCase{"FractionsRoundToTheNearest", {"T", "0.4", "2.4"}, 2}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(MailingLabels, TenantAndCompanyLabelsHoldTheirThreeLines) {
  TestOffice o(1);
  o.build.tenant(1, let_property());
  o.keys.line("Y").line("N").line("T").line("").line("").line("y").line("C").line("").line("");
  o.keys.line("n");
  run_labels(o);
  const std::string out = o.printed();
  EXPECT_EQ(out, label_of("LINE 1: NAME PRINTED HERE", "LINE 2: STREET ADDRESS HERE",
                          "LINE 3: CITY ST ZIP HERE") +
                     label_of(text::fit("JOHN SMITH", 25), text::fit("101 ELM STREET", 25),
                              text::fit("SPRINGFIELD IL 62701", 25)) +
                     label_of("RENTORA PROPERTY MANAGEMENT", "1200 MAIN STREET",
                              "SPRINGFIELD, IL 62701"));
  // The alignment is offered once only.
  EXPECT_EQ(count_of(o.screen(), "PUT LABELS IN PRINTER"), 0);
}

TEST(MailingLabels, ANumberAboveTheCapacityAsksAgain) {
  TestOffice o(10);
  owners_office(o);
  // A starting 30 asks the label type again; an ending 30, and one below
  // the start, ask the ending number again.
  o.keys.line("N").line("T").line("30").line("T").line("5").line("30").line("4").line("6");
  o.keys.line("N");
  run_labels(o);
  EXPECT_TRUE(o.display.saw("ENDING # TOO LOW!-TRY AGAIN.."));
  EXPECT_EQ(count_of(o.printed(), "\n\n\n\n"), 2);
  EXPECT_TRUE(o.display.saw("ENTER STARTING P# OR `ENTER' FOR FIRST ONE? 30"));
  EXPECT_TRUE(o.display.saw("ENTER ENDING P# OR `ENTER' FOR LAST ONE? 30"));
  EXPECT_GE(o.display.frames_with(1, "LABEL TYPE: (T)enant, (O)wner, (C)ompany > T").size(), 2u);
}

TEST(MailingLabels, QStopsAfterTheLabelBeingPrinted) {
  TestOffice o(10);
  owners_office(o);
  o.keys.line("N").line("T").line("").line("");
  o.keys.press_during_printing('q', 1);
  o.keys.line("N");
  run_labels(o);
  EXPECT_EQ(count_of(o.printed(), "\n\n\n\n"), 2);
  EXPECT_TRUE(o.display.saw("DO YOU WISH TO PRINT MORE LABELS (Y/N)? N"));
  EXPECT_FALSE(o.display.saw("PRINTING INTERRUPTED"));
}

}  // namespace
}  // namespace rentora
