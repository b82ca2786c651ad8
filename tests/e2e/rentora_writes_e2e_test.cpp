// The rentora command writing to an office that the real program set up:
// a property entered through new property setup and charged its rent on
// the ledger screen, then late fees posted and a second property imported
// from a CSV file by the built command; `rentora check` finds nothing, and
// the real program's ledger screen shows the new lines.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/harness.h"
#include "support/pty_session.h"
#include "support/shell_command.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::run;
using testing::Shell;
using testing::TempDir;

// The ledger of the tenant named `name` on the screen of `p`.
::testing::AssertionResult open_ledger(PtySession& p, const std::string& name) {
  // Each step waits for its prompt before sending its keys, so this must start where the main menu
  // is showing or about to. The search takes part of a name in either case: "smith" finds MARY
  // SMITH. The last step sends nothing: it only waits for the ledger's command line, so the ledger
  // is up when this returns.
  return p.answer({{"Rentora Main Menu", "2"},
                   {"Tenant Ledger Search Menu", "1"},
                   {"ENTER ALL OR PART OF NAME TO SEARCH", name + "\r"},
                   {"CORRECT (Y/N/END)?", "y\r"},
                   {"(A)dd,(B)ack,(C)orrect", ""}});
}

// The ledger window's row that holds `text`, or "".
std::string ledger_row(const PtySession& p, const std::string& text) {
  // The first matching row from the top wins. With no match the caller gets "", in which its own
  // find() fails, so a missing line shows up as a failed expectation.
  for (int r = 11; r <= 24; ++r) {
    if (p.row(r).find(text) != std::string::npos) return p.row(r);
  }
  return "";
}

TEST(RentoraWrites, LateFeesAndAnImportOnAnOfficeOfTheRealProgram) {
  TempDir data;
  {
    // The block closes the builder and its file system before the program opens the same
    // directory.
    PosixFileSystem fs(data.path());
    OfficeBuilder build(fs);
    build.company(CompanyFields{});
  }
  {
    PtySession p(RENTORMN_BINARY, data.path());
    // The answers used further on are property 1, MARY SMITH and rent due on day 1; an empty
    // answer leaves the optional entries blank.
    ASSERT_TRUE(p.answer({
        {"Rentora Main Menu", "1"},
        {"1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT", "1\r"},
        {"2 ENTER TENANT NAME >", "MARY SMITH\r"},
        {"3 ENTER PROPERTY ADDRESS >", "101 ELM STREET\r"},
        {"4 ENTER CITY STATE ZIP >", "SPRINGFIELD IL 62704\r"},
        {"5 ENTER HOME PHONE >", "217/555/0142\r"},
        {"6 ENTER WORK PHONE >", "\r"},
        {"7 ENTER LEASE EXPIRATION DATE (MM-DD-YY) >", "06/30/27\r"},
        {"8 ENTER MONTHLY RENT AMOUNT > $", "450\r"},
        {"9 ENTER DUE DATE FOR RENT >", "1\r"},
        {"10 ENTER AMOUNT OF REQUIRED DEPOSIT > $", "500\r"},
        {"11 ENTER TENANT SS#", "\r"},
        {"12 ENTER OWNER NAME >", "JOHN OWENS\r"},
        {"ONLY PROPERTY (Y/N)", "y\r"},
        {"13 ENTER OWNER ADDRESS >", "45 OAK LANE\r"},
        {"14 ENTER OWNER CITY ST ZIP >", "CHATHAM IL 62629\r"},
        {"15 ENTER OWNER SS# >", "\r"},
        {"16 ENTER MONTHLY MANAGEMENT FEE", "10%\r"},
        {"17 ENTER RENTAL COMMISSION FEE", "5%\r"},
        {"18 ENTER OWNER PHONE >", "\r"},
        {"19 ENTER COMMENT:", "\r"},
        {"ALL ENTRIES CORRECT (Y/N)", "\r"},
        {"TENANT INFORMATION ENTERED - ENTER ANOTHER (Y/N)", "n\r"},
    }));
    ASSERT_TRUE(open_ledger(p, "smith"));
    p.type("A");
    // A charge lowers the balance: 450 under code 10 on a new ledger leaves -450.00, the figure
    // the late fee starts from.
    ASSERT_TRUE(p.answer({{"PRESS `ENTER' TO ADD OR `I' TO INSERT >", "\r"},
                          {"ENTER TRANSACTION DATE (MM-DD-YY) >", "12/01/26\r"},
                          {"ENTER DESCRIPTION NUMBER >", "10\r"},
                          {"ENTER TRANSACTION AMOUNT > $", "450\r"},
                          {"ENTER REMARK >", "DEC RENT\r"},
                          {"(A)dd,(B)ack,(C)orrect", "E"},
                          {"Tenant Ledger Search Menu", "4"},
                          {"Rentora Main Menu", "8"}}));
    // The program must have ended before the command works on its files.
    ASSERT_EQ(p.wait_exit(), 0) << p.screen();
  }

  const Shell fees = run(RENTORA_BINARY, "late-fees . --amount 25 --code 11 --date 12-10-26", data);
  ASSERT_EQ(fees.status, 0) << fees.err;
  // The row gives the property, the tenant, the balance before the fee and the fee itself; the
  // column spacing is part of the match.
  EXPECT_NE(fees.out.find("       1  MARY SMITH                        -450.00       25.00"),
            std::string::npos)
      << fees.out;
  // The temporary stream closes at the end of this statement, so the whole CSV is on disk before
  // the import reads it.
  std::ofstream(data.file("new.csv"))
      << "property,tenant_name,tenant_address,rent_due_day,monthly_rent,current_balance\n"
         "2,ANNA BROWN,103 ELM STREET,1,525,-100.00\n";
  const Shell imported = run(RENTORA_BINARY, "import tenants new.csv .", data);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Checked before the program opens the office again, so the result speaks for what the command
  // wrote.
  const Shell check = run(RENTORA_BINARY, "check .", data);
  EXPECT_EQ(check.status, 0) << check.out << check.err;

  // A new session has only the files to go by, so what it shows was really stored.
  PtySession p(RENTORMN_BINARY, data.path());
  ASSERT_TRUE(open_ledger(p, "smith"));
  const std::string fee = ledger_row(p, "LATE FEE CHARGED");
  EXPECT_NE(fee.find("12-10-26"), std::string::npos) << p.screen();
  // -450.00 less the fee of 25.00 gives -475.00.
  EXPECT_NE(fee.find("-$475.00"), std::string::npos) << p.screen();
  // Back to the main menu, where open_ledger begins.
  ASSERT_TRUE(p.answer({{"(A)dd,(B)ack,(C)orrect", "E"}, {"Tenant Ledger Search Menu", "4"}}));
  ASSERT_TRUE(open_ledger(p, "brown"));
  // The current_balance of the CSV appears as the ledger's opening line.
  EXPECT_NE(ledger_row(p, "STARTING BALANCE").find("-$100.00"), std::string::npos) << p.screen();
  ASSERT_TRUE(p.answer({{"(A)dd,(B)ack,(C)orrect", "E"},
                        {"Tenant Ledger Search Menu", "4"},
                        {"Rentora Main Menu", "8"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
}

}  // namespace
}  // namespace rentora
