#include <gtest/gtest.h>

#include "rentormn/frame/startup.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TestOffice;

TEST(MainMenu, DrawsTheEightChoicesWithTheBarRows) {
  TestOffice o;
  EXPECT_FALSE(o.run([&] { main_menu(o.s); }));
  EXPECT_EQ(o.row(4), "                      " "     Rentora Main Menu");
  EXPECT_EQ(o.colours(4).substr(22, 27), std::string(27, 'b'));
  EXPECT_EQ(o.row(7), std::string(25, ' ') + "1   New Property Setup");
  EXPECT_EQ(o.row(14), std::string(25, ' ') + "8   Exit Program");
  EXPECT_EQ(o.colours(17), std::string(22, 'n') + std::string(30, 'b') + std::string(28, 'n'));
  EXPECT_EQ(o.row(21), std::string(26, ' ') + " Select A Number 1-8");
  EXPECT_EQ(o.colours(21).substr(26, 21), std::string(21, 'b'));
}

TEST(MainMenu, KeysWithoutAFunctionBeepAndRedraw) {
  TestOffice o;
  o.keys.type("90x\r8");
  EXPECT_TRUE(o.run([&] { main_menu(o.s); }));
  EXPECT_EQ(o.display.bells(), 4);
}

// A function that returns with part of a line still unsent leaves it for the
// menu to send when it ends the print job; a printer failure there answered
// with "Q" must land on the menu, not end the program.
TEST(MainMenu, APrinterQuitWhileTheMenuEndsAPrintJobShowsTheMenu) {
  TestOffice o;
  o.s.printer.print("UNFINISHED");
  o.printer.switch_off();
  o.keys.line("q").type("8");
  EXPECT_TRUE(o.run([&] { main_menu(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
  EXPECT_EQ(o.row(4), std::string(22, ' ') + "     Rentora Main Menu");
  EXPECT_EQ(o.printed(), "");
}

}  // namespace
}  // namespace rentora
