// A rent invoice printed on the real program in a pseudo-terminal, from the
// report menu to the printer destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/harness.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::TempDir;

// MARY SMITH of the sample office owes this month's rent of $450.00, already
// charged: her invoice starts from $0.00, the balance line without a marker,
// and must still fill its 66-line page.
TEST(EndToEnd, SingleRentInvoiceToThePrinterDestination) {
  TempDir dir;
  const std::string command =
      std::string(SAMPLE_OFFICE_BINARY) + " '" + dir.path() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string destination = dir.file("invoices.txt");
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + destination});
  ASSERT_TRUE(
      p.answer({{"Rentora Main Menu", "3"},
                {"Select Report To Run", "6"},
                {"Do you want to print your company heading at top of report (Y/N)?", "y\r"},
                {"Has the rent for this month been charged to the tenant(s) yet?", "y\r"},
                {"Do you want to print a statement after each invoice (Y/N)?", "n\r"},
                {"(A)utomatic or (S)ingle invoices?", "s\r"},
                {"ENTER P# OR `Q' TO QUIT?", "1\r"},
                {"ENTER REPORT DATE (MM-DD-YY) >", "12-23-26\r"},
                {"DO YOU WISH TO PRINT ANOTHER (Y/N)?", "n\r"},
                {"Select Report To Run", "7"},
                {"Rentora Main Menu", "8"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();

  const std::string printed = read_file(destination);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 66) << printed;
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  for (const char* text :
       {"RENTORA PROPERTY MANAGEMENT", "TO:  MARY SMITH", "P# 1 ", "101 ELM STREET",
        "* * * *  R E N T   I N V O I C E  * * * *", "STARTING BALANCE    >     $0.00\n\n",
        "MONTHLY RENT CHARGE >   $450.00", "TOTAL AMOUNT DUE    >  -$450.00  (DEBIT)\n\n\n\n",
        "MAKE PAYMENT TO:", "________________20____"}) {
    EXPECT_NE(printed.find(text), std::string::npos) << text << "\n" << printed;
  }
}

}  // namespace
}  // namespace rentora
