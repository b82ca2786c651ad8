// A tenant moved out on the real program, found again in the inactive files
// by the old property number, and the former tenant's statement printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/layouts.h"
#include "common/mbf.h"
#include "support/harness.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::TempDir;

TEST(InactiveFilesEndToEnd, VacateFindByOldPropertyNumberAndPrintTheStatement) {
  TempDir dir;
  const std::string command =
      std::string(SAMPLE_OFFICE_BINARY) + " '" + dir.path() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string destination = dir.file("statements.txt");
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + destination});

  // ROBERT GARCIA of property 3 moves out.
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "2"},
                        {"Tenant Ledger Search Menu", "3"},
                        {"ENTER PROPERTY NUMBER >", "3\r"},
                        {"< CORRECT (Y/N/END)?", "y\r"},
                        {"(A)dd,(B)ack,(C)orrect", "C"},
                        {"(I OR T)?", "i\r"},
                        {"NEW NAME:", "VACANT\r"},
                        {"PRESS `ENTER' TO MAKE `VACANT' OR `Q' TO QUIT?", "\r"}}));
  ASSERT_TRUE(p.wait_for("|VACANT")) << p.screen();
  ASSERT_TRUE(p.answer({{"(A)dd,(B)ack,(C)orrect", "E"},
                        {"Tenant Ledger Search Menu", "4"},
                        {"Rentora Main Menu", "7"}}));

  // The inactive files find the former tenant by the old property number.
  ASSERT_TRUE(p.answer({{"Inactive Property Main Menu", "1"},
                        {"Inactive Tenant Ledger Search Menu", "4"},
                        {"ENTER OLD PROPERTY NUMBER?", "3\r"},
                        {"(12 MAPLE AVENUE) < CORRECT (Y/N/END)?", "y\r"}}));
  ASSERT_TRUE(p.wait_for("(A)dd,(B)ack,(C)orrect,(D)isplay,(E)xit,(M)essage or (P)rint"))
      << p.screen();
  EXPECT_NE(p.row(2).find("|ROBERT GARCIA"), std::string::npos) << p.screen();
  EXPECT_NE(p.row(6).find("R#:  1"), std::string::npos) << p.screen();
  EXPECT_NE(p.row(8).find(" INACTIVE TENANT PAYMENT HISTORY "), std::string::npos);
  EXPECT_NE(p.screen().find("MO 88812"), std::string::npos) << p.screen();
  EXPECT_NE(p.screen().find("MESSAGE 2: KEY AT THE OFFICE"), std::string::npos) << p.screen();

  // Its statement.
  p.type("P");
  ASSERT_TRUE(p.answer({{"PRINT COLLECTION TEMPLATE AT BOTTOM OR REPORT (Y/N)?", "n\r"},
                        {"TO SUPPRESS OWNER INFORMATION AND COMMENT", "\r"},
                        {"ENTER STARTING TRANSACTION DATE", "\r"},
                        {"ENTER ENDING TRANSACTION DATE", "\r"},
                        {"LINE 1:", "DEPOSIT RETURNED\r"},
                        {"LINE 2:", "\r"},
                        {"ENTER REPORT DATE (MM-DD-YY) >", "12-23-26\r"}}));
  ASSERT_TRUE(p.wait_for("(M)essage or (P)rint")) << p.screen();
  ASSERT_TRUE(p.answer({{"(M)essage or (P)rint", "E"},
                        {"Inactive Tenant Ledger Search Menu", "5"},
                        {"Inactive Property Main Menu", "3"},
                        {"Rentora Main Menu", "8"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();

  // The inactive record: R# 1, the old property number at the end of the
  // owner name, its three lines from record 1 of the inactive ledger file.
  const std::string names = read_file(dir.file("RNNAMEOF.DAT"));
  ASSERT_EQ(names.size(), 320u);
  EXPECT_EQ(names.substr(tenant::OwnerName.offset + 22, 3), " 3 ");
  const auto number = [&](std::size_t offset) {
    return mbf::decode(reinterpret_cast<const std::uint8_t*>(names.data() + offset));
  };
  EXPECT_EQ(number(tenant::CurrentBalance.offset), 1.0f);
  EXPECT_EQ(number(tenant::LastLedgerRecord.offset), 3.0f);
  EXPECT_EQ(read_file(dir.file("RNLDGROF.DAT")).size(), 18u * 50);

  const std::string printed = read_file(destination);
  for (const char* text :
       {"***** INACTIVE TENANT REPORTS *****", "R# 1 ", "ROBERT GARCIA", "ALICE BAKER", "MO 88812",
        "BALANCE DUE:     $0.00", "**** NOTICE: DEPOSIT RETURNED"}) {
    EXPECT_NE(printed.find(text), std::string::npos) << text << "\n" << printed;
  }
  // The plain file has neither the printer's control bytes nor glyphs for them.
  EXPECT_EQ(printed.find('\x1b'), std::string::npos);
  EXPECT_EQ(printed.find("\u25bc"), std::string::npos);
  EXPECT_EQ(printed.find('\r'), std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 2), "\f\n");
}

}  // namespace
}  // namespace rentora
