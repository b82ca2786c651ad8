// Reports and their questions on the real program in a pseudo-terminal: the
// outstanding-balance questions, the expired-leases search, the tenant
// listing's page break and a features sheet's guide, in one visit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "common/layouts.h"
#include "support/harness.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::TempDir;

// Sets the lease end of a tenant record in RNNAMEFL.DAT.
void set_lease(const TempDir& dir, int property, const std::string& date) {
  std::fstream f(dir.file("RNNAMEFL.DAT"), std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>((property - 1) * tenant::kLength +
                                      tenant::LeaseExpiration.offset));
  f.write(date.data(), static_cast<std::streamsize>(date.size()));
}

TEST(ReportsEndToEnd, QuestionsListingsAndTheFeaturesGuide) {
  TempDir dir;
  const std::string command = std::string(SAMPLE_OFFICE_BINARY) +
                              " --capacity 20 --full --lines 3 '" + dir.path() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  set_lease(dir, 1, "06-30-50");  // a long lease, not ended
  set_lease(dir, 2, "12-31-99");  // ended long ago
  const std::string destination = dir.file("printed.txt");
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + destination});

  // Outstanding amounts: a comma asks the first question again with "? "
  // alone; an ending P# of 0 is asked again without the too-low notice.
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "6"},
                        {"Select A Number 1-7", "1"},
                        {"(Y/N)?", "Y,N\r"},
                        {"Redo from start\n?\n", "y\r"}}));
  for (int code = 11; code <= 18; ++code) p.type("n\r");
  ASSERT_TRUE(p.answer({{"ENTER REPORT DATE (MM-DD-YY) >", "\r"},
                        {"Search (A)ll records or (S)pecific range?", "s\r"},
                        {"ENTER STARTING P# >", "5\r"},
                        {"ENTER ENDING P#   >", "0\r"},
                        {"ENTER ENDING P#   > 0\n\nENTER ENDING P#   >\n", "6\r"},
                        {"PRESS `ENTER' TO START OR `Q' TO QUIT >", "q\r"}}));

  // Expired leases through the report date (today): the printer question
  // after a comma is "? " alone again.
  ASSERT_TRUE(p.answer({{"Select A Number 1-7", "2"},
                        {"ENTER REPORT DATE (MM-DD-YY) >", "\r"},
                        {"OR `Q' TO QUIT?", "A,B\r"},
                        {"Redo from start\n?\n", "\r"},
                        {"Select A Number 1-7", "7"}}));

  // The tenant listing by property number, all 20 properties.
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "3"},
                        {"Select Report To Run", "2"},
                        {"Select Sort Type 1-5", "1"},
                        {"ENTER REPORT DATE (MM-DD-YY) >", "\r"},
                        {"ENTER STARTING P#", "\r"},
                        {"ENTER ENDING P#", "\r"},
                        // The menu drawn again, nothing below it: the listing is printed.
                        {"Select Report To Run\n" + std::string(9, '\n'), "7"}}));

  // The directions of property 1's features sheet: the guide on its own row,
  // the entry below it.
  ASSERT_TRUE(p.answer(
      {{"Rentora Main Menu", "2"},
       {"Tenant Ledger Search Menu", "1"},
       {"ENTER ALL OR PART OF NAME TO SEARCH", "TENANT 1\r"},
       {"> TENANT 1 at 101 MAIN STREET < CORRECT (Y/N/END)?", "y\r"},
       {"(E)xit,(F)eatures,(M)essage", "F"},
       {"Features Main Menu", "1"},
       {"Select Number, (A)ll,(C)lear, or (E)xit >", "1\r"},
       {"\n" + std::string(12, ' ') + std::string(65, '*') + "\nDIRECTIONS\n", "NORTH ON MAIN\r"},
       {"1   DIRECTIONS:NORTH ON MAIN", "\r"},
       {"Features Main Menu", "7"},
       {"(E)xit,(F)eatures,(M)essage", "E"},
       {"Tenant Ledger Search Menu", "4"},
       {"Rentora Main Menu", "8"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();

  const std::string printed = read_file(destination);
  // The expired leases: 12-31-99 is listed, 06-30-50 is years away.
  const std::size_t from = printed.find("LEASES EXPIRED THROUGH");
  const std::size_t to = printed.find("EXPIRED LEASES:");
  ASSERT_LT(from, to) << printed;
  const std::string expired = printed.substr(from, to - from);
  EXPECT_NE(expired.find("EXP:12-31-99"), std::string::npos) << expired;
  EXPECT_EQ(expired.find("EXP:06-30-50"), std::string::npos) << expired;
  // The listing breaks its first page after entry 8 with 6 empty lines, 3 of
  // them the next form's top margin.
  const std::string rule = std::string(80, '-') + "\n";
  EXPECT_NE(printed.find(rule + std::string(6, '\n') + "  9  TENANT 9 "), std::string::npos)
      << printed;
}

}  // namespace
}  // namespace rentora
