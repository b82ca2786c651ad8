#include "rentormn/reports/tenant_listing.h"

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
using testing::tenant_named;
using testing::TestOffice;

// The let property with the values the listing page shows.
TenantFields mary_smith() {
  TenantFields t = let_property();
  t.TenantName = "MARY SMITH";
  t.TenantAddress = "12 ELM ST";
  t.HomePhone = "555-0101";
  t.WorkPhone = "555-0202";
  t.MonthlyRent = 650;
  t.Deposit = "650";
  t.OwnerName = "OSCAR OWEN";
  t.OwnerAddress = "9 OAK AVE";
  t.OwnerCityStZip = "CHAMPAIGN IL 61820";
  t.OwnerPhone = "555-0303";
  return t;
}

TEST(TenantListing, ByPropertyNumberListsLetAndVacantPropertiesOnly) {
  TestOffice o(4);
  o.build.tenant(1, mary_smith());
  o.build.tenant(2, tenant_named("EMPTY"));
  TenantFields vacant = tenant_named("VACANT", "14 ELM ST", 700);
  vacant.TenantCityStZip = "SPRINGFIELD IL 62701";
  vacant.OwnerName = "OSCAR OWEN";
  vacant.OwnerAddress = "9 OAK AVE";
  vacant.OwnerCityStZip = "CHAMPAIGN IL 61820";
  o.build.tenant(3, vacant);
  // Property 4 was never written.
  o.keys.type("1");     // sort type: property number
  o.keys.type("\r");    // report date: today
  o.keys.type("\r\r");  // range: first to last
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("listing_by_property.prn"));
  EXPECT_EQ(o.s.report.ListedCount, 0);
  EXPECT_EQ(o.row(1), "PRESS `Q' TO INTERRUPT PRINTING");
}

TEST(TenantListing, ByPropertyNumberKeepsToTheRange) {
  TestOffice o(5);
  for (int p = 1; p <= 5; ++p) o.build.tenant(p, tenant_named("TENANT " + std::to_string(p)));
  o.keys.type("1\r").line("2").line("4");
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  const std::string out = o.printed();
  EXPECT_EQ(out.find("TENANT 1 "), std::string::npos);
  EXPECT_NE(out.find("  2  TENANT 2 "), std::string::npos);
  EXPECT_NE(out.find("  4  TENANT 4 "), std::string::npos);
  EXPECT_EQ(out.find("TENANT 5 "), std::string::npos);
  EXPECT_NE(out.find("\n\n\nTENANTS LISTED:  3 \n\f\n"), std::string::npos);
}

// With the 13 lines counted for the heading, an entry that brings the count
// to 56 or more is followed by 6 empty lines: 8 entries on the first page,
// 10 on the next ones.
TEST(TenantListing, PagesBreakAfterTheEntryThatReachesTheCount) {
  TestOffice o(20);
  for (int p = 1; p <= 20; ++p) o.build.tenant(p, tenant_named("TENANT " + std::to_string(p)));
  o.keys.type("1\r\r\r");
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  const std::string out = o.printed();
  const std::string rule = std::string(80, '-') + "\n";
  // After entries 8 and 18 only: on the first page 3 of them end the form
  // (its heading prints 2 lines more than it counts) and 3 are the next
  // form's top margin, which every later page keeps.
  const std::string page_break = rule + std::string(6, '\n');
  EXPECT_EQ(count_of(out, page_break), 2);
  EXPECT_NE(out.find(page_break + "  9  TENANT 9 "), std::string::npos);
  EXPECT_NE(out.find(page_break + " 19  TENANT 19 "), std::string::npos);
  EXPECT_NE(out.find("TENANTS LISTED:  20 "), std::string::npos);
}

// Eight entries of 7 lines (the rent overflows its format and pushes "SS:"
// to a row of its own) run the first page 5 lines onto the next form: the
// break is the layout's 6 empty lines, not a form filled to its end and left
// blank but for those 5 lines.
TEST(TenantListing, APageThatRanOntoTheNextFormBreaksWithTheLayoutsEmptyLines) {
  TestOffice o(10);
  for (int p = 1; p <= 10; ++p) {
    TenantFields t = tenant_named("TENANT " + std::to_string(p));
    if (p <= 8) {
      t.MonthlyRent = 123456;
      t.Deposit = "5000";
    }
    o.build.tenant(p, t);
  }
  o.keys.type("1\r\r\r");
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  const std::string out = o.printed();
  const std::string rule = std::string(80, '-') + "\n";
  EXPECT_NE(out.find(rule + std::string(6, '\n') + "  9  TENANT 9 "), std::string::npos) << out;
  EXPECT_EQ(out.find(std::string(8, '\n')), std::string::npos);
}

TEST(TenantListing, InterruptedWithQStopsWithoutClosingLines) {
  TestOffice o(3);
  for (int p = 1; p <= 3; ++p) o.build.tenant(p, tenant_named("TENANT " + std::to_string(p)));
  o.keys.type("1\r\r\r");
  o.keys.press_during_printing('q', 1);  // while property 2 is visited
  o.keys.line("q");
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  const std::string out = o.printed();
  EXPECT_NE(out.find("  1  TENANT 1 "), std::string::npos);
  EXPECT_EQ(out.find("TENANT 2 "), std::string::npos);
  EXPECT_EQ(out.find("TENANTS LISTED:"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\f\n");
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

TEST(TenantListing, ResumingAfterTheInterruptQuestionListsEveryone) {
  TestOffice o(3);
  for (int p = 1; p <= 3; ++p) o.build.tenant(p, tenant_named("TENANT " + std::to_string(p)));
  o.keys.type("1\r\r\r");
  o.keys.press_during_printing('Q', 1);
  o.keys.line("");
  EXPECT_TRUE(o.run([&] { tenant_listing(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTING ....."));
  EXPECT_NE(o.printed().find("TENANTS LISTED:  3 \n\f\n"), std::string::npos);
}

TEST(TenantListing, SortTypeFiveClosesTheFilesAndGoesToTheMainMenu) {
  TestOffice o;
  o.s.files.open(Channel::Name);
  o.keys.type("5");
  EXPECT_THROW(tenant_listing(o.s), ToMainMenu);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_TRUE(o.printer.bytes().empty());
}

}  // namespace
}  // namespace rentora
