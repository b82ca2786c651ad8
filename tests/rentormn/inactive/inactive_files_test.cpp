// The inactive main menu, the inactive ledger search menu and its searches.
#include "rentormn/inactive/inactive_files.h"

#include <gtest/gtest.h>

#include <string>

#include "common/layouts.h"
#include "common/text.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "tests/rentormn/inactive/moved_out.h"

namespace rentora {
namespace {

using testing::inactive_tenant;
using testing::open_inactive;
using testing::TestOffice;
using testing::three_moved_out;
using testing::write_record;
using text::fit;

// The "x" is no choice of this menu and is passed over; the "3" then leaves. The menu is still on
// the screen afterwards, so its rows are read there.
TEST(InactiveMenus, TheMainMenuOffersLedgersReportsAndTheWayBack) {
  TestOffice o;
  o.keys.type("x3");
  EXPECT_TRUE(o.run([&] { inactive_files(o.s); }));
  EXPECT_EQ(o.row(5), std::string(22, ' ') + " Inactive Property Main Menu");
  EXPECT_EQ(o.colours(5), std::string(22, 'n') + std::string(29, 'b') + std::string(29, 'n'));
  EXPECT_EQ(o.row(8), std::string(25, ' ') + "1   Tenant Ledgers");
  EXPECT_EQ(o.row(9), std::string(25, ' ') + "2   Print Reports");
  EXPECT_EQ(o.row(10), std::string(25, ' ') + "3   Exit Inactive Files");
  EXPECT_EQ(o.row(13), std::string(22, ' ') + "     Select A Number 1-3");
}

// The parameter is the menu key that is tried without inactive tenants, "1" or "2".
class WithoutInactiveTenants : public ::testing::TestWithParam<const char*> {};

// No tenant is moved out here, so either choice leads to the notice. The run then needs a "3",
// which shows that the user is back at the inactive main menu and not in a ledger or report.
TEST_P(WithoutInactiveTenants, ShowTheNoticeForTheLongPauseAndTheMenuAgain) {
  TestOffice o;
  o.keys.type(GetParam()).type("3");
  EXPECT_TRUE(o.run([&] { inactive_files(o.s); }));
  EXPECT_TRUE(o.display.saw(
      "NO INACTIVE TENANTS-YOU MUST MAKE A PROPERTY `VACANT' TO SET UP INACTIVE TENANT"));
  EXPECT_TRUE(o.display.saw("Please wait ..."));
  ASSERT_FALSE(o.pauses.taken().empty());
  EXPECT_EQ(o.pauses.taken().back(), 8000);
  EXPECT_EQ(o.row(5), std::string(22, ' ') + " Inactive Property Main Menu");
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveName));
}

INSTANTIATE_TEST_SUITE_P(LedgersAndReports, WithoutInactiveTenants, ::testing::Values("1", "2"),
                         [](const auto& case_info) {
                           // The parameter is turned into a std::string first, since == on two
                           // const char* would compare addresses and not the text.
                           return std::string(case_info.param) == "1" ? "Ledgers" : "Reports";
                         });

// The keys go through both menus: "1" opens the search menu, "9" lies outside 1-5 and is passed
// over, "5" goes back and "3" leaves. Both inactive files must be closed by then.
TEST(InactiveMenus, TheSearchMenuReturnsToTheInactiveMainMenu) {
  TestOffice o;
  three_moved_out(o);
  o.keys.type("1").type("9").type("5").type("3");
  EXPECT_TRUE(o.run([&] { inactive_files(o.s); }));
  const auto menu = o.display.frames_with(4, std::string(21, ' ') + " Inactive Tenant Ledger");
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(text::trim_right(menu.front()->row_text(8)),
            std::string(25, ' ') + "1 Search By Tenant Name");
  EXPECT_EQ(text::trim_right(menu.front()->row_text(11)),
            std::string(25, ' ') + "4 Search By Old Property Number");
  EXPECT_EQ(text::trim_right(menu.front()->row_text(15)),
            std::string(21, ' ') + "         Select A Number 1-5");
  EXPECT_EQ(o.row(5), std::string(22, ' ') + " Inactive Property Main Menu");
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveName));
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveMessages));
}

// The first "1" meets the planted failure of the ledger file, and ENTER answers its notice. The
// second "1" gets through to the search menu, which "5" and "3" leave again. That makes three
// drawings of the inactive main menu: at the start, after the failure, and on the way back from
// the search menu.
TEST(InactiveMenus, ARetryAfterAFailureStartsAgainFromTheInactiveMainMenu) {
  TestOffice o;
  three_moved_out(o);
  o.fs.fail_open("RNLDGROF.DAT", error::kPermissionDenied);
  o.keys.type("1").line("").type("1").type("5").type("3");
  EXPECT_TRUE(o.run([&] { inactive_files(o.s); }));
  EXPECT_TRUE(o.display.saw("***** FILE IS IN USE *****"));
  EXPECT_EQ(o.display.frames_with(5, std::string(22, ' ') + " Inactive Property Main Menu").size(),
            3u);
  EXPECT_FALSE(o.display.frames_with(4, std::string(21, ' ') + " Inactive Tenant Ledger").empty());
}

// ---- Searches ----------------------------------------------------------------

TEST(RecordNumberSearch, RefusesNumbersOutOfRangeAndRecordsNotSetUp) {
  TestOffice o;
  three_moved_out(o);
  // Record 2 now carries property number 9. A record counts as set up when its number equals its
  // own position, so this one is reported as not found.
  Record damaged = inactive_tenant(o, 2);
  damaged.set_integer(tenant::PropertyNumber, 9);
  write_record(o, "RNNAMEOF.DAT", 2, damaged);
  open_inactive(o, 1);
  // The answers 0, -1, 4 and 2 are each refused, and the next line is taken as a new number
  // without a question in between. Record 3 is offered and declined with "n", the "y" asks for
  // another try, and record 1 is accepted.
  o.keys.line("0").line("-1").line("4").line("2").line("3").line("n").line("y").line("1");
  o.keys.line("y");
  bool chosen = false;
  EXPECT_TRUE(o.run([&] { chosen = inactive_record_number_search(o.s); }));
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(o.display.saw("RECORD NUMBER OUT OF RANGE"));
  EXPECT_TRUE(o.display.saw("RECORD NUMBER NOT FOUND"));
  EXPECT_TRUE(o.display.saw("IS R#  3  (" + fit("7 ASH LANE", 25) + ") < CORRECT (Y/N/END)? "));
  EXPECT_TRUE(o.display.saw("TRY ANOTHER (Y/N)? "));
  // The chosen record is handed on in the channel's buffer, so it must hold record 1 and not the
  // declined record 3.
  EXPECT_EQ(o.s.files.buffer(Channel::InactiveName).integer(tenant::PropertyNumber), 1);
}

// The match's text is printed, then asked with an empty prompt: after "Redo
// from start" the search row shows "? " alone.
TEST(RecordNumberSearch, ACommaInTheAnswerAsksAgainWithTheQuestionMarkAlone) {
  TestOffice o;
  three_moved_out(o);
  open_inactive(o, 1);
  o.keys.line("3").line("Y,N").line("y");
  bool chosen = false;
  EXPECT_TRUE(o.run([&] { chosen = inactive_record_number_search(o.s); }));
  EXPECT_TRUE(chosen);
  // The first row is the repeated question still waiting, the second the same row with the new
  // answer typed after it.
  EXPECT_TRUE(o.display.saw_row(25, "?"));
  EXPECT_TRUE(o.display.saw_row(25, "? y"));
}

// One run of the search: the keys are entered as whole lines, and the text in seen has to appear
// in some frame along the way, not necessarily the last.
struct OldNumberCase {
  const char* name;
  std::vector<const char*> keys;
  bool chosen;
  int record;  // in the buffer when chosen
  std::string seen;
};

// GoogleTest finds this by its name and signature and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const OldNumberCase& c, std::ostream* os) {
  *os << c.name;
}

class OldPropertyNumberSearch : public ::testing::TestWithParam<OldNumberCase> {};

// An inactive record is numbered anew, so the old property number survives only at the end of the
// owner name: 22 characters of name, then the number. Properties 3, 12 and 7 became records 1, 2
// and 3, so the answer 12 must leave record 2 in the buffer.
TEST_P(OldPropertyNumberSearch, ReadsTheNumberAtTheEndOfTheOwnerName) {
  const OldNumberCase& c = GetParam();
  TestOffice o;
  three_moved_out(o);
  open_inactive(o, 1);
  for (const char* k : c.keys) o.keys.line(k);
  bool chosen = false;
  EXPECT_TRUE(o.run([&] { chosen = old_property_number_search(o.s); }));
  EXPECT_EQ(chosen, c.chosen);
  EXPECT_TRUE(o.display.saw(c.seen)) << o.screen();
  if (c.chosen) {
    EXPECT_EQ(o.s.files.buffer(Channel::InactiveName).integer(tenant::PropertyNumber), c.record);
  }
}

// The number 30 is refused as out of range, while 20 is in range but ends no owner name. Declining
// the match for 3 lets the search run on to its end, which brings the not-found question and takes
// a second "n". END leaves at once, without that question.
INSTANTIATE_TEST_SUITE_P(
    Answers, OldPropertyNumberSearch,
    ::testing::Values(
        OldNumberCase{
            "Found",
            {"12", "y"},
            true,
            2,
            "> PAT OWNER" + std::string(13, ' ') + " 12 (12 PINE ROAD) < CORRECT (Y/N/END)? "},
        OldNumberCase{"AboveTheCapacity", {"30", "7", "y"}, true, 3, "RECORD NUMBER OUT OF RANGE"},
        OldNumberCase{
            "NotANumberAskedAgain", {"ABC", "3", "y"}, true, 1, "ENTER OLD PROPERTY NUMBER? "},
        OldNumberCase{
            "NoSuchTenant", {"20", "n"}, false, 0, "NUMBER NOT FOUND -TRY ANOTHER (Y/N)? "},
        OldNumberCase{
            "NotThisOne", {"3", "n", "n"}, false, 0, "NUMBER NOT FOUND -TRY ANOTHER (Y/N)? "},
        OldNumberCase{"End",
                      {"3", "END"},
                      false,
                      0,
                      "> PAT OWNER" + std::string(13, ' ') + " 3  (3 OAK COURT)"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(OldPropertyNumberSearch, ANewOwnerNameWithoutTheNumberIsNoLongerFound) {
  TestOffice o;
  three_moved_out(o);
  Record renamed = inactive_tenant(o, 2);
  // Setting the owner name rewrites the whole field, and the 12 at its end goes with it, though
  // the rest of the record is unchanged.
  renamed.set_text(tenant::OwnerName, "NEW OWNER");
  write_record(o, "RNNAMEOF.DAT", 2, renamed);
  open_inactive(o, 1);
  o.keys.line("12").line("n");
  // Starts as true so that the false checked below must have come from the search.
  bool chosen = true;
  EXPECT_TRUE(o.run([&] { chosen = old_property_number_search(o.s); }));
  EXPECT_FALSE(chosen);
}

TEST(InactiveNameSearch, AnEmptyTextOffersEverySetUpRecordErasedOnesIncluded) {
  TestOffice o;
  three_moved_out(o);
  Record erased = inactive_tenant(o, 2);
  // Only the name changes, to the word an erased record carries; address and record number stay,
  // and the search still offers it.
  erased.set_text(tenant::TenantName, "EMPTY");
  write_record(o, "RNNAMEOF.DAT", 2, erased);
  // From the inactive main menu: ledgers, name search with ENTER, no to all.
  o.keys.type("1").type("1").line("").line("n").line("n").line("n").line("n").type("5").type("3");
  EXPECT_TRUE(o.run([&] { inactive_files(o.s); }));
  EXPECT_TRUE(o.display.saw("ENTER ALL OR PART OF NAME TO SEARCH (TYPE `END' TO QUIT)"));
  // This prompt ends at the bracket, without the ">" that other prompts put before the answer.
  EXPECT_FALSE(o.display.saw("(TYPE `END' TO QUIT) >"));
  EXPECT_TRUE(o.display.saw("> ANNA BELL at 3 OAK COURT < CORRECT (Y/N/END)? "));
  EXPECT_TRUE(o.display.saw("> EMPTY at 12 PINE ROAD < CORRECT (Y/N/END)? "));
  EXPECT_TRUE(o.display.saw("> EVE FOX at 7 ASH LANE < CORRECT (Y/N/END)? "));
  EXPECT_TRUE(o.display.saw("NAME NOT FOUND - TRY ANOTHER (Y/N)? "));
}

TEST(InactiveAddressSearch, ShowsTheRecordNumberAndOpensTheInactiveLedger) {
  TestOffice o;
  three_moved_out(o);
  // The lower-case "pine" finds "12 PINE ROAD". The "y" opens the ledger, "E" returns to the
  // search menu, and "5" and "3" leave both menus.
  o.keys.type("1").type("2").line("pine").line("y").type("E").type("5").type("3");
  EXPECT_TRUE(o.run([&] { inactive_files(o.s); }));
  EXPECT_TRUE(o.display.saw("ENTER ALL OR PART OF STREET NUMBER OR STREET NAME"));
  EXPECT_TRUE(o.display.saw("IS > " + fit("12 PINE ROAD", 25) + "(R# 2 ) < CORRECT (Y/N/END)? "));
  const auto ledger = o.display.frames_with(2, "|CARL DIXON");
  ASSERT_FALSE(ledger.empty());
  // The ledger shows the inactive record number 2, not the old property number 12.
  EXPECT_NE(ledger.front()->row_text(6).find("R#:  2"), std::string::npos);
}

}  // namespace
}  // namespace rentora
