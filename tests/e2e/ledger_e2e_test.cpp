// The office's everyday requests on the real program in a pseudo-terminal:
// posting a tenant's payment from the ledger screen, and printing that
// tenant's statement to the printer destination.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/layouts.h"
#include "common/mbf.h"
#include "support/harness.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::TempDir;

// Decodes the MBF number that starts at the offset. There is no bounds check, so the offset must
// leave a whole number inside the bytes. The values compared below, such as 450, 7 and 0, are
// exact in a float, so plain equality works.
float number_at(const std::string& bytes, std::size_t offset) {
  return mbf::decode(reinterpret_cast<const std::uint8_t*>(bytes.data() + offset));
}

// A sample office in a fresh directory, its ledger of MARY SMITH on screen.
struct SampleOffice : ::testing::Test {
  TempDir dir;
  // A failed assertion here makes gtest skip the test body, so no program is started on an office
  // that was not built.
  void SetUp() override {
    const std::string command =
        std::string(SAMPLE_OFFICE_BINARY) + " '" + dir.path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // Expects a program just started, on its way to the main menu. It returns once the ledger's
  // command line shows, so the caller can type a command key at once.
  void open_ledger_of_mary_smith(PtySession& p) {
    ASSERT_TRUE(p.answer({{"Rentora Main Menu", "2"},
                          {"Tenant Ledger Search Menu", "1"},
                          {"ENTER ALL OR PART OF NAME TO SEARCH", "smith\r"},
                          {"> MARY SMITH at 101 ELM STREET < CORRECT (Y/N/END)?", "y\r"}}));
    ASSERT_TRUE(
        p.wait_for("(A)dd,(B)ack,(C)orrect,(D)isplay,(E)xit,(F)eatures,(M)essage or (P)rint"))
        << p.screen();
  }
  // Must be called with the ledger's command line on screen, because E is typed without waiting
  // for it. Waiting for the exit means the data files and the printed file are read only after the
  // program has ended.
  void leave(PtySession& p) {
    p.type("E");
    ASSERT_TRUE(p.answer({{"Tenant Ledger Search Menu", "4"}, {"Rentora Main Menu", "8"}}));
    EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  }
};

TEST_F(SampleOffice, PostingATenantsPaymentFromTheLedgerScreen) {
  PtySession p(RENTORMN_BINARY, dir.path());
  open_ledger_of_mary_smith(p);
  EXPECT_NE(p.row(2).find("|MARY SMITH"), std::string::npos) << p.screen();
  p.type("A");
  ASSERT_TRUE(p.answer({{"PRESS `ENTER' TO ADD OR `I' TO INSERT >", "\r"},
                        {"ENTER TRANSACTION DATE (MM-DD-YY) >", "12/23/26\r"}}));
  ASSERT_TRUE(p.wait_for("ENTER DESCRIPTION NUMBER >")) << p.screen();
  // The list of descriptions is awaited as well as the prompt, so that 1 is known to mean RENT
  // PAYMENT before it is typed.
  EXPECT_TRUE(p.wait_for("1 RENT PAYMENT"));
  p.type("1\r");
  ASSERT_TRUE(
      p.answer({{"ENTER TRANSACTION AMOUNT > $", "450\r"}, {"ENTER REMARK >", "CK 1090\r"}}));
  // The ledger is shown again with the new seventh line and a balance of 0.
  ASSERT_TRUE(p.wait_for("CK 1090")) << p.screen();
  ASSERT_TRUE(p.wait_for("(A)dd,(B)ack")) << p.screen();
  bool found = false;
  // The new line is looked for by its remark, since its screen row is not assumed.
  for (int r = 11; r <= 24; ++r) {
    const std::string row = p.row(r);
    if (row.find("CK 1090") == std::string::npos) continue;
    found = true;
    // The line number is right-aligned in the first three columns.
    EXPECT_EQ(row.substr(0, 3), "  7");
    EXPECT_NE(row.find("12-23-26"), std::string::npos);
    EXPECT_NE(row.find("$450.00"), std::string::npos);
    EXPECT_NE(row.find("RENT PAYMENT"), std::string::npos);
    // The balance takes nine columns from column 61: four blanks and $0.00. The payment of 450
    // clears the $450.00 owed.
    EXPECT_EQ(row.substr(61, 9), "    $0.00");
  }
  EXPECT_TRUE(found) << p.screen();
  leave(p);

  // The line went to the record after the old last line, the tenant record
  // points at it, and the stored balance is the new one.
  const std::string ledger = read_file(dir.file("RNLDGRFL.DAT"));
  ASSERT_GE(ledger.size(), 7u * 50u);
  const std::string line7 = ledger.substr(6 * 50, 50);
  EXPECT_EQ(number_at(line7, ledger::Amount.offset), 450.0f);
  EXPECT_EQ(line7.substr(ledger::TransactionDate.offset, 8), "12-23-26");
  EXPECT_EQ(line7.substr(ledger::Description.offset, 20), "RENT PAYMENT        ");
  const std::string tenants = read_file(dir.file("RNNAMEFL.DAT"));
  // The field offset is used without a record start, because this tenant is in the first record of
  // the file.
  EXPECT_EQ(number_at(tenants, tenant::LastLedgerRecord.offset), 7.0f);
  EXPECT_EQ(number_at(tenants, tenant::CurrentBalance.offset), 0.0f);
}

TEST_F(SampleOffice, PrintingTheStatementOfTheLedgerOnScreen) {
  const std::string destination = dir.file("statements.txt");
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + destination});
  open_ledger_of_mary_smith(p);
  p.type("P");
  ASSERT_TRUE(p.answer({{"PRINT COLLECTION TEMPLATE AT BOTTOM OR REPORT (Y/N)?", "n\r"},
                        {"TO SUPPRESS OWNER INFORMATION AND COMMENT", "\r"},
                        {"ENTER STARTING TRANSACTION DATE", "\r"},
                        {"ENTER ENDING TRANSACTION DATE", "\r"},
                        {"ENTER REPORT DATE (MM-DD-YY) >", "12-23-26\r"},
                        {"LINE 1:", "THANK YOU\r"},
                        {"LINE 2:", "\r"}}));
  // The ledger's command line comes back after printing, and leave needs it there.
  ASSERT_TRUE(p.wait_for("(A)dd,(B)ack")) << p.screen();
  leave(p);

  const std::string printed = read_file(dir.file("statements.txt"));
  // This must stop the test on an empty file, as back() below is undefined on an empty string.
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.find('\r'), std::string::npos) << "a plain file gets line feeds only";
  for (const char* text :
       {"RENTORA PROPERTY MANAGEMENT", "MARY SMITH", "101 ELM STREET", "STARTING BALANCE",
        "CK 1057", "BALANCE DUE:  -$450.00", "**** NOTICE: THANK YOU"}) {
    EXPECT_NE(printed.find(text), std::string::npos) << text << "\n" << printed;
  }
  EXPECT_EQ(printed.back(), '\n');
  EXPECT_NE(printed.find('\f'), std::string::npos) << "the page is ejected without a template";
}

}  // namespace
}  // namespace rentora
