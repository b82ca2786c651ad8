#include "rentormn/miscellaneous/miscellaneous_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/layouts.h"
#include "rentormn/frame/startup.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::let_property;
using testing::TestOffice;

TEST(MiscellaneousMenu, DrawsTheSevenChoicesAndOpensTheNameAndLedgerFiles) {
  TestOffice o;
  EXPECT_FALSE(o.run([&] { miscellaneous_menu(o.s); }));
  EXPECT_EQ(o.row(4), std::string(24, ' ') + "    Miscellaneous Menu");
  EXPECT_EQ(o.colours(4), std::string(24, 'n') + std::string(25, 'b') + std::string(31, 'n'));
  EXPECT_EQ(o.row(7), std::string(25, ' ') + "1 Search Outstanding Amounts");
  EXPECT_EQ(o.row(13), std::string(25, ' ') + "7 Exit To Main Menu");
  EXPECT_EQ(o.row(16), std::string(24, ' ') + "   Select A Number 1-7");
  EXPECT_EQ(o.colours(16), std::string(24, 'n') + std::string(25, 'b') + std::string(31, 'n'));
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
  EXPECT_TRUE(o.s.files.is_open(Channel::Ledger));
}

TEST(MiscellaneousMenu, OtherKeysBeepAndSevenClosesTheFilesForTheMainMenu) {
  TestOffice o;
  o.keys.type("90x\r7");
  EXPECT_TRUE(o.run([&] { miscellaneous_menu(o.s); }));
  EXPECT_EQ(o.display.bells(), 4);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
}

// Main menu 6, a message listing, and back: the menu is drawn again with its
// files open after the choice closed them.
TEST(MiscellaneousMenu, AChoiceReturnsToTheMenu) {
  TestOffice o;
  o.build.tenant(1, let_property());
  o.build.message(1, 1, "CALL FIRST", "EMP");
  o.keys.type("6").type("5").line("").type("7").type("8");
  EXPECT_TRUE(o.run([&] { main_menu(o.s); }));
  EXPECT_NE(o.printed().find("LEDGERS WITH MESSAGES:  1 "), std::string::npos);
  EXPECT_EQ(o.display.frames_with(4, std::string(24, ' ') + "    Miscellaneous Menu").size(), 2u);
  EXPECT_EQ(o.printer.jobs().size(), 1u);
}

// A printer failure in the expired leases' own printing, retried, starts the
// search again at its first screen.
TEST(MiscellaneousMenu, ARetriedReportStartsAgainFromItsDialogue) {
  TestOffice o(2);
  TenantFields t = let_property();
  t.LeaseExpiration = "01-01-26";
  o.build.tenant(1, t);
  // Sends 1-12 are the date line and company heading; 13 is the title.
  o.printer.fail_at_send(13, error::kDeviceTimeout);
  o.keys.type("2").line("").line("");
  o.keys.line("");  // the printer question: ENTER
  o.keys.line("").line("");
  o.keys.type("7");
  EXPECT_TRUE(o.run([&] { miscellaneous_menu(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
  const std::string out = o.printed();
  EXPECT_EQ(count_of(out, "RENTORA PROPERTY MANAGEMENT"), 2);
  EXPECT_EQ(count_of(out, "LEASES EXPIRED THROUGH"), 1);
  EXPECT_NE(out.find("EXPIRED LEASES:  1 "), std::string::npos);
}

}  // namespace
}  // namespace rentora
