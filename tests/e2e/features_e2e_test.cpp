// A property's features sheet on the real program in a pseudo-terminal: from
// the ledger screen's (F)eatures command to the stored features record, with
// the printed sheet on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/layouts.h"
#include "common/text.h"
#include "support/harness.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::TempDir;

TEST(FeaturesEndToEnd, TheGarageEnteredFromTheLedgerScreenIsPrintedAndStored) {
  TempDir dir;
  // The single quotes keep a folder path with blanks together as one shell argument.
  const std::string command =
      std::string(SAMPLE_OFFICE_BINARY) + " '" + dir.path() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string destination = dir.file("features.txt");
  // The printer destination is a plain file here, so the sheet can be read back once the program
  // has ended.
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + destination});
  // Each pair is a text awaited on the screen and the keys sent once it shows, so the order must
  // follow the screens. Menu keys go alone, while typed entries end with \r. Key 2 gives DOUBLE,
  // and the comment is joined to it with a hyphen: DOUBLE-CARPORT.
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "2"},
                        {"Tenant Ledger Search Menu", "1"},
                        {"ENTER ALL OR PART OF NAME TO SEARCH", "smith\r"},
                        {"> MARY SMITH at 101 ELM STREET < CORRECT (Y/N/END)?", "y\r"},
                        {"(E)xit,(F)eatures,(M)essage", "F"},
                        {"Features Main Menu", "1"},
                        {"Select Number, (A)ll,(C)lear, or (E)xit >", "4\r"},
                        {"GARAGE (1)SINGLE (2)DOUBLE (3)OTHER (4)NONE", "2"},
                        {"COMMENT:", "CARPORT\r"},
                        {"4   GARAGE: DOUBLE-CARPORT", "\r"},
                        {"Features Main Menu", "6"}}));
  ASSERT_TRUE(p.answer({{"Select a number 1-7", "7"},
                        {"(E)xit,(F)eatures,(M)essage", "E"},
                        {"Tenant Ledger Search Menu", "4"},
                        {"Rentora Main Menu", "8"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();

  const std::string printed = read_file(destination);
  for (const char* text : {"P#:  1 \n", "TENANT: MARY SMITH", "4   GARAGE: DOUBLE-CARPORT\n",
                           "44  OTHER APPLIANCES: \n", "COMMENT 2> \n"}) {
    EXPECT_NE(printed.find(text), std::string::npos) << text << "\n" << printed;
  }

  // Record 1 of RNPROPFL.DAT: the property number, the garage and blanks.
  const std::string stored = read_file(dir.file("RNPROPFL.DAT"));
  // The exact size shows that record 1 is the whole file.
  ASSERT_EQ(stored.size(), 1400u);
  // The length 3 is given because the literal holds a NUL, at which a plain conversion would stop.
  // The bytes 01 00 are property 1, low byte first.
  EXPECT_EQ(stored.substr(0, 3), std::string("\x01\x00 ", 3));
  const Field garage = features::Item(4);
  EXPECT_EQ(stored.substr(garage.offset, garage.width), text::fit("DOUBLE-CARPORT", 32));
  EXPECT_EQ(stored.substr(3, garage.offset - 3), std::string(garage.offset - 3, ' '));
  const std::size_t after = garage.offset + garage.width;
  // The comparison ends before byte 1277, so the bytes from there to 1399 are left unchecked.
  EXPECT_EQ(stored.substr(after, 1277 - after), std::string(1277 - after, ' '));
}

}  // namespace
}  // namespace rentora
