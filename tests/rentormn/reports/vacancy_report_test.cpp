#include "rentormn/reports/vacancy_report.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "rentormn/features/features_fixtures.h"
#include "rentormn/reports/report_menu.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::golden;
using testing::let_property;
using testing::tenant_named;
using testing::TestOffice;

TenantFields vacant(int property, const std::string& name = "VACANT") {
  TenantFields t = tenant_named(name, std::to_string(100 + property) + " ELM STREET", 450);
  t.TenantCityStZip = "SPRINGFIELD IL 62701";
  t.OwnerName = "MARY JONES";
  return t;
}

TEST(VacancyReport, ListingWithAPageBreak) {
  TestOffice o(19);
  for (int p = 1; p <= 19; ++p) {
    if (p == 5) {
      o.build.tenant(p, let_property());
    } else if (p == 9) {
      o.build.tenant(p, tenant_named("EMPTY"));
    } else {
      o.build.tenant(p, vacant(p, p == 12 ? "VACANT APT 2" : "VACANT"));
    }
  }
  o.s.files.open(Channel::Name);
  o.keys.type("x1").type("l").line("");  // other keys first; then the listing, today
  ASSERT_TRUE(o.run([&] { vacancy_report(o.s); }));
  EXPECT_TRUE(o.keys.empty());
  EXPECT_EQ(o.printer.bytes(), golden("vacancy_listing.prn"));
  EXPECT_EQ(o.display.bells(), 0);
  EXPECT_EQ(o.s.report.ListedCount, 0);
  EXPECT_EQ(o.s.report.PageLineCount, 0);
  EXPECT_EQ(o.row(1), "PRESS `Q' TO INTERRUPT PRINTING");
}

TEST(VacancyReport, NoVacantPropertyPrintsACountOfNothing) {
  TestOffice o(3);
  o.build.tenant(1, let_property());
  // A vacant record kept under another record number is no property of its own.
  o.build.tenant_record(Channel::Name, 2, 7, vacant(7));
  o.keys.type("L").line("");
  o.s.files.open(Channel::Name);
  ASSERT_TRUE(o.run([&] { vacancy_report(o.s); }));
  const std::string out = o.printed();
  const std::string tail = "********** VACANCY REPORT **********\n" + std::string(80, '-') +
                           "\n\nVACANT PROPERTIES:  0 \n\f\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// The check follows every record, vacant or not.
TEST(VacancyReport, InterruptCheckAfterEveryRecord) {
  TestOffice o(4);
  o.build.tenant(1, let_property());
  o.build.tenant(2, let_property());
  o.build.tenant(3, vacant(3));
  o.keys.type("l").line("");
  o.keys.press_during_printing('Q', 1);  // at the second record's check
  o.keys.line("Q");
  o.s.files.open(Channel::Name);
  ASSERT_TRUE(o.run([&] { vacancy_report(o.s); }));
  const std::string out = o.printed();
  EXPECT_EQ(out.find("P# 3"), std::string::npos);
  EXPECT_EQ(out.find("VACANT PROPERTIES"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\f\n");
}

// The question stands below the report menu; Q prints nothing and the menu is
// shown again.
TEST(VacancyReport, QuestionBelowTheMenu) {
  struct Case {
    const char* key;
    int bells;
  };
  for (const Case c : {Case{"q", 0}}) {
    SCOPED_TRACE(c.key);
    TestOffice o;
    o.build.tenant(3, vacant(3));
    o.keys.type("1").type(c.key);
    ASSERT_FALSE(o.run([&] { report_printing_menu(o.s); }));
    EXPECT_TRUE(o.printer.bytes().empty());
    EXPECT_EQ(o.display.bells(), c.bells);
    const auto shown = o.display.frames_with(
        19, "    VACANCY REPORT: (L)isting only, (F)eatures report, or (Q)uit");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(text::trim_right(shown.front()->row_utf8(7)),
              std::string(25, ' ') + "1  Vacancy Report");
    // Back at the menu, waiting for the next report.
    EXPECT_EQ(o.row(16), std::string(24, ' ') + " Select Report To Run");
    EXPECT_TRUE(o.row(19).empty());
  }
}

// (F)eatures prints the features sheets of the vacant properties and comes
// back to the report menu.
TEST(VacancyReport, FeaturesChoicePrintsTheVacantSheets) {
  TestOffice o;
  o.build.tenant(3, vacant(3));
  testing::write_sheet(o, 3, testing::StoredSheet{3, {{5, "1200"}}});
  o.keys.type("1").type("F").line("");
  ASSERT_FALSE(o.run([&] { report_printing_menu(o.s); }));
  EXPECT_EQ(count_of(o.printed(), "P#:  3 \n"), 1);
  EXPECT_EQ(o.display.bells(), 0);
  EXPECT_EQ(o.row(16), std::string(24, ' ') + " Select Report To Run");
  EXPECT_FALSE(o.s.files.is_open(Channel::Features));
}

}  // namespace
}  // namespace rentora
