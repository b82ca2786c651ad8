#include "rentormn/ledger/ledger_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "support/case_names.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::let_property;
using testing::show_ledger_of;
using testing::TestOffice;

// n lines of 10.00 each, dated by their line number.
std::vector<LineFields> payments(int n) {
  std::vector<LineFields> lines;
  for (int k = 1; k <= n; ++k)
    lines.push_back({10, "RENT PAYMENT", "12-01-26", "R" + std::to_string(k)});
  return lines;
}

const std::string kCommandLine =
    "    (A)dd,(B)ack,(C)orrect,(D)isplay,(E)xit,(F)eatures,(M)essage or (P)rint";
const std::string kContinue = "PRESS `ENTER' TO CONTINUE OR `L' FOR LAST PAGE? ";

// The ledger window (rows 11-24) in short: runs of ledger line numbers as
// "1-12", "CMD" for the command line, "Q" for the continue question and "_"
// for an empty row, up to the last row in use.
std::string window_summary(const TestOffice& o) {
  std::vector<std::string> items;
  int run_first = 0, run_last = 0;
  auto flush = [&] {
    if (run_first == 0) return;
    items.push_back(run_first == run_last
                        ? std::to_string(run_first)
                        : std::to_string(run_first) + "-" + std::to_string(run_last));
    run_first = 0;
  };
  int last_used = 10;
  for (int r = 11; r <= 24; ++r) {
    if (!o.row(r).empty()) last_used = r;
  }
  for (int r = 11; r <= last_used; ++r) {
    const std::string row = o.row(r);
    const bool line = row.size() > 13 && row.substr(5, 8) == "12-01-26";
    if (line) {
      const int index = std::stoi(row.substr(0, 3));
      if (run_first != 0 && index == run_last + 1) {
        run_last = index;
      } else {
        flush();
        run_first = run_last = index;
      }
      continue;
    }
    flush();
    if (row.empty()) {
      items.push_back("_");
    } else if (row == kCommandLine) {
      items.push_back("CMD");
    } else if (row == text::trim_right(kContinue)) {
      items.push_back("Q");
    } else {
      items.push_back("?" + row);
    }
  }
  flush();
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : " ") + i;
  return out;
}

TEST(LedgerScreen, DrawsTheTenantAndOwnerBlockAndTheHeadings) {
  TestOffice o;
  // The rows below show these values; both phones and the due day fill their fields.
  TenantFields t = let_property();
  t.TenantAddress = "12 ELM STREET";
  t.HomePhone = "217-555-0101";
  t.WorkPhone = "217-555-0102";
  t.RentDueDay = "01";
  t.OwnerAddress = "9 OAK AVENUE";
  t.OwnerCityStZip = "DECATUR IL 62521";
  t.OwnerPhone = "217-555-0199";
  t.Comment = "QUIET TENANT";
  o.build.property(3, t,
                   {{-120, "STARTING BALANCE", "12-01-26", ""},
                    {450, "RENT PAYMENT", "12-05-26", "CHECK 1041"}});
  EXPECT_FALSE(show_ledger_of(o, 3));
  EXPECT_EQ(o.row(1),
            "|------------- TENANT INFORMATION ---------------|----- OWNER INFORMATION -----|");
  using text::fit;
  EXPECT_EQ(o.row(2), "|" + fit("JOHN SMITH", 25) + " PHONE (H):217-555-0101|" +
                          fit("MARY JONES", 25) + "    |");
  EXPECT_EQ(o.row(3), "|" + fit("12 ELM STREET", 25) + " PHONE (W):217-555-0102|" +
                          fit("9 OAK AVENUE", 25) + "    |");
  EXPECT_EQ(o.row(4), "|" + fit("SPRINGFIELD IL 62701", 25) + " LEASE EXP:06-30-27    |" +
                          fit("DECATUR IL 62521", 25) + "    |");
  EXPECT_EQ(o.row(5), "|RENT:  $450.00" + std::string(12, ' ') + "DEPOSIT  :$450 " +
                          std::string(7, ' ') + "|MGMT FEE:10%   " + "R-COMM:50%  " + "  |");
  EXPECT_EQ(o.row(6), "|DUE :01" + std::string(6, ' ') + "P#:  3 " + std::string(6, ' ') +
                          "SS#: 123-45-6789" + std::string(6, ' ') +
                          "|SS#:987-65-4321/217-555-0199 |");
  EXPECT_EQ(o.row(7), "|COMMENT: " + fit("QUIET TENANT", 50) + std::string(19, ' ') + "|");
  EXPECT_EQ(o.row(8), std::string(28, '-') + " TENANT PAYMENT HISTORY " + std::string(28, '-'));
  EXPECT_EQ(o.row(9), "  #  DATE    TRANSACTION   DESCRIPTION          REMARKS    RUNNING BAL");
  EXPECT_EQ(o.row(10), std::string(80, '-'));
  for (int r : {1, 8, 9}) EXPECT_EQ(o.colours(r), std::string(80, 'b')) << "row " << r;
  for (int r = 2; r <= 7; ++r) EXPECT_EQ(o.colours(r), std::string(80, 'n')) << "row " << r;
  EXPECT_EQ(o.colours(10), std::string(80, 'n'));

  EXPECT_EQ(o.row(11),
            "  1  12-01-26   -$120.00   STARTING BALANCE" + std::string(19, ' ') + "-$120.00");
  EXPECT_EQ(o.row(12), "  2  12-05-26    $450.00   RENT PAYMENT         CHECK 1041     $330.00");
  EXPECT_EQ(o.row(13), "");
  EXPECT_EQ(o.row(14), kCommandLine);
  EXPECT_EQ(o.colours(14), std::string(4, 'n') + std::string(76, 'b'));
  EXPECT_EQ(o.colours(11), std::string(80, 'n'));
  EXPECT_EQ(o.row(25), "");
}

struct PagingCase {
  int lines;
  const char* keys;  // command keys and answers before the keys run out
  const char* window;
};

class LedgerPaging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(LedgerPaging, ShowsTheLinesOfThePage) {
  const PagingCase& c = GetParam();
  TestOffice o;
  o.build.property(3, let_property(), payments(c.lines));
  o.keys.type(c.keys);
  EXPECT_FALSE(show_ledger_of(o, 3));
  EXPECT_EQ(window_summary(o), c.window) << c.lines << " lines, keys " << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    NormalAndBackMode, LedgerPaging,
    ::testing::Values(PagingCase{1, "", "1 _ CMD"}, PagingCase{12, "", "1-12 _ CMD"},
                      PagingCase{13, "", "13 _ CMD"}, PagingCase{24, "", "13-24 _ CMD"},
                      PagingCase{25, "", "25 _ CMD"},
                      // Back mode: pages of 12 from line 1, each with the continue question.
                      PagingCase{25, "B", "1-12 Q"}, PagingCase{25, "B\r", "13-24 Q"},
                      PagingCase{25, "B\r\r", "25 _ CMD"}, PagingCase{13, "B\r", "13 _ CMD"},
                      PagingCase{5, "B", "1-5 _ CMD"},
                      // With exactly 12 lines the question follows line 12.
                      PagingCase{12, "B", "1-12 Q"}, PagingCase{12, "B\r", "_ CMD"},
                      // "L" (any case) lists the last page in normal mode.
                      PagingCase{25, "BL\r", "25 _ CMD"}, PagingCase{24, "Bl\r", "13-24 _ CMD"},
                      // A second "B" starts again from line 1; another command ends the back mode.
                      PagingCase{25, "B\r\rB", "1-12 Q"}, PagingCase{25, "B\r\rF7", "25 _ CMD"}),
    [](const auto& i) { return testing::case_name_of(i.param.lines, "lines_keys", i.param.keys); });

TEST(LedgerScreen, TheBalanceCountsEveryLineAndIsStored) {
  TestOffice o;
  std::vector<LineFields> lines = payments(13);
  lines[0] = {-200, "STARTING BALANCE", "12-01-26", ""};
  o.build.property(3, let_property(), lines);
  // A stale balance in the record: the display recomputes it.
  {
    TenantFields t = let_property();
    t.CurrentBalance = 999;
    t.LastLedgerRecord = 213;
    o.build.tenant(3, t);
  }
  EXPECT_FALSE(show_ledger_of(o, 3));
  // Only line 13 is shown; its balance is the sum of all 13 lines.
  EXPECT_EQ(o.row(11), " 13  12-01-26     $10.00   RENT PAYMENT         R13            -$80.00");
  EXPECT_FLOAT_EQ(o.tenant(3).number(tenant::CurrentBalance), -80);
  EXPECT_FLOAT_EQ(o.tenant(3).number(tenant::LastLedgerRecord), 213);
  EXPECT_EQ(o.s.ledger.line_count_plus_one, 14);
  EXPECT_EQ(o.s.ledger.last_page_start, 12);
}

// The ledger lines and the tenant record stand as the first display left
// them: a redisplay reads nothing from the file again and, its balance being
// the one stored, writes nothing (neither a failing disk nor a failing read
// is noticed), and still shows the same window.
TEST(LedgerScreen, ARedisplayReadsAndWritesNothingAgain) {
  TestOffice o;
  o.build.property(3, let_property(), payments(13));
  testing::open_ledger(o, 3);
  ASSERT_TRUE(o.run([&] { list_ledger(o.s); }));
  const std::string first = o.screen();
  const auto file = o.bytes("RNNAMEFL.DAT");
  o.fs.fail_reads(error::kDiskMedia);
  o.fs.fill_disk_after(0);
  ASSERT_TRUE(o.run([&] { list_ledger(o.s); }));
  EXPECT_EQ(o.screen(), first);
  EXPECT_FALSE(o.display.saw("DISK IS FULL"));
  EXPECT_FALSE(o.display.saw("AN UNEXPECTED ERROR HAS OCCURED"));
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), file);
}

TEST(LedgerScreen, AnAmountDueIsStoredNegative) {
  TestOffice o;
  o.build.property(
      2, let_property(),
      {{-100, "STARTING BALANCE", "12-01-26", ""}, {-50, "LATE FEE CHARGED", "12-06-26", ""}});
  EXPECT_FALSE(show_ledger_of(o, 2));
  const Record t = o.tenant(2);
  EXPECT_FLOAT_EQ(t.number(tenant::CurrentBalance), -150);
  // -150 in MBF, followed by the field's spaces.
  const std::vector<std::uint8_t> stored(t.bytes().begin() + 110, t.bytes().begin() + 117);
  EXPECT_EQ(stored, (std::vector<std::uint8_t>{0x00, 0x00, 0x96, 0x88, 0x20, 0x20, 0x20}));
}

TEST(LedgerScreen, AnEmptyLedgerShowsNoTransactionsAndStoresZero) {
  TestOffice o;
  TenantFields t = let_property();
  t.CurrentBalance = 75;
  o.build.tenant(4, t);
  EXPECT_FALSE(show_ledger_of(o, 4));
  EXPECT_EQ(o.row(11), "NO TRANSACTIONS FOUND");
  EXPECT_EQ(o.row(13), kCommandLine);
  EXPECT_FLOAT_EQ(o.tenant(4).number(tenant::CurrentBalance), 0);
  EXPECT_EQ(o.s.ledger.line_count_plus_one, 1);
  EXPECT_EQ(o.s.ledger.last_page_start, 0);
}

TEST(LedgerScreen, ALineOfGarbageBytesIsListedWithoutAFault) {
  TestOffice o;
  o.build.property(3, let_property(), payments(3));
  {
    std::fstream f(o.dir.file("RNLDGRFL.DAT"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(201 * 50);  // record 202, line 2
    f << std::string(50, '\xFF');
  }
  EXPECT_FALSE(show_ledger_of(o, 3));
  EXPECT_EQ(o.row(11).substr(0, 13), "  1  12-01-26");
  EXPECT_EQ(o.row(12).substr(0, 3), "  2");
  // The huge amounts overflow their columns and wrap; the command line follows.
  bool command_line = false;
  for (int r = 13; r <= 24; ++r) command_line = command_line || o.row(r) == kCommandLine;
  EXPECT_TRUE(command_line);
}

struct CommandKeyCase {
  const char* keys;
  bool leaves;  // the ledger returns to the search menu
  int bells;
};

class LedgerCommandKeys : public ::testing::TestWithParam<CommandKeyCase> {};

TEST_P(LedgerCommandKeys, LeaveOrRedisplay) {
  const CommandKeyCase& c = GetParam();
  TestOffice o;
  o.build.property(3, let_property(), payments(2));
  o.keys.type(c.keys);
  EXPECT_EQ(show_ledger_of(o, 3), c.leaves) << c.keys;
  EXPECT_EQ(o.display.bells(), c.bells) << c.keys;
  if (!c.leaves) {
    EXPECT_EQ(o.row(14), kCommandLine);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LedgerCommandKeys,
    ::testing::Values(CommandKeyCase{"E", true, 0}, CommandKeyCase{"e", true, 0},
                      CommandKeyCase{"X", true, 0}, CommandKeyCase{"\r", true, 0},
                      CommandKeyCase{"7", true, 0},
                      // Features, left at once with 7: the ledger again.
                      CommandKeyCase{"F7", false, 0}, CommandKeyCase{"f7E", true, 0}),
    [](const auto& i) { return testing::case_name_of("keys", i.param.keys); });

TEST(LedgerScreen, DisplayJumpsToAnotherPropertyWithoutConfirmation) {
  TestOffice o;
  o.build.property(3, let_property(), payments(2));
  TenantFields other = let_property();
  other.TenantName = "ANNA BROWN";
  o.build.property(5, other, payments(1));
  o.keys.type("D5\r");
  EXPECT_FALSE(show_ledger_of(o, 5 - 2));
  EXPECT_EQ(o.row(2).substr(0, 11), "|ANNA BROWN");
  EXPECT_EQ(o.row(6).substr(13, 7), " P#:  5");
  EXPECT_EQ(o.row(11).substr(0, 3), "  1");
  EXPECT_FALSE(o.display.saw("CORRECT (Y/N/END)"));
}

TEST(LedgerScreen, DisplayOfAPropertyNotFoundCanGoBackToTheMenu) {
  TestOffice o;
  o.build.property(3, let_property(), payments(2));
  o.keys.type("D9\rN\r");
  EXPECT_TRUE(show_ledger_of(o, 3));
  EXPECT_TRUE(o.display.saw("PROPERTY NUMBER NOT FOUND"));
  EXPECT_TRUE(o.display.saw("TRY ANOTHER (Y/N)? N"));
}

}  // namespace
}  // namespace rentora
