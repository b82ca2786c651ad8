/*
 * Drives the search menu and its three searches, by name, by address and by property number,
 * through typed keys and reads the result back from the screen. A test builds an office, queues
 * keys and then calls ledgers(). When the keys run out before the menu is left, the call returns
 * false and the screen stays as it was while waiting, so row 25 shows the question reached. It
 * returns true when the menu was left, which takes a final 4. keys.line() adds the ENTER that
 * keys.type() does not.
 */
#include "rentormn/ledger/ledger_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "rentormn/frame/startup.h"
#include "support/case_names.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::tenant_named;
using testing::TestOffice;

// Properties 2, 4, 5 and 7 are set up; 3 holds a record whose property
// number differs from its record number (not set up).
void small_office(TestOffice& o) {
  // Both names contain SMITH, one in mixed case and one inside a longer word, and properties 2 and
  // 5 share ELM in the address. A search therefore has a second match to move on to.
  o.build.property(2, tenant_named("John Smith", "12 ELM STREET"), {});
  o.build.property(4, tenant_named("MARY SMITHSON", "400 OAK AVENUE"), {});
  o.build.property(5, tenant_named("VACANT", "17 ELM COURT"), {});
  o.build.property(7, tenant_named("EMPTY", "9 PINE ROAD"), {});
  // Its name and address would match both SMITH and ELM, so a search that skipped the comparison
  // of record number 3 with property number 8 would offer it right after property 2.
  o.build.tenant_record(Channel::Name, 3, 8, tenant_named("GHOST SMITH", "3 ELM STREET"));
}

// False means the typed keys ran out while the program still waited for input; true means the menu
// returned.
bool ledgers(TestOffice& o) {
  return o.run([&] { tenant_ledgers(o.s); });
}

// The trailing blank is part of the prompt, but row() gives the text without blanks at its end, so
// the comparison trims it first.
const std::string kNamePrompt = "ENTER ALL OR PART OF NAME TO SEARCH (TYPE `END' TO QUIT) > ";
const std::string kAddressPrompt = "ENTER ALL OR PART OF STREET NUMBER OR STREET NAME > ";

TEST(LedgerSearchMenu, DrawsTheFourChoices) {
  TestOffice o;
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(4), std::string(24, ' ') + " Tenant Ledger Search Menu");
  // The bar is 27 cells wide and the title 26, so one blank after the text is coloured too: 24 +
  // 27 + 29 = 80 columns.
  EXPECT_EQ(o.colours(4), std::string(24, 'n') + std::string(27, 'b') + std::string(29, 'n'));
  EXPECT_EQ(o.row(8), std::string(25, ' ') + "1 Search By Tenant Name");
  EXPECT_EQ(o.row(9), std::string(25, ' ') + "2 Search By Address");
  EXPECT_EQ(o.row(10), std::string(25, ' ') + "3 Search By Property Number");
  EXPECT_EQ(o.row(11), std::string(25, ' ') + "4 Return To Main Menu");
  for (int r = 8; r <= 11; ++r) EXPECT_EQ(o.colours(r), std::string(80, 'n'));
  EXPECT_EQ(o.row(14), std::string(24, ' ') + "    Select A Number 1-4");
  EXPECT_EQ(o.colours(14), std::string(24, 'n') + std::string(27, 'b') + std::string(29, 'n'));
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
  EXPECT_TRUE(o.s.files.is_open(Channel::Ledger));
  EXPECT_TRUE(o.s.files.is_open(Channel::Messages));
}

TEST(LedgerSearchMenu, OtherKeysAreIgnoredSilentlyAndFourClosesEverything) {
  TestOffice o;
  // Six keys that are no choice come first; the 4 behind them must still be read as the way out.
  o.keys.type("0957x\r4");
  EXPECT_TRUE(ledgers(o));
  EXPECT_EQ(o.display.bells(), 0);
  for (Channel c : {Channel::Name, Channel::Ledger, Channel::Messages}) {
    EXPECT_FALSE(o.s.files.is_open(c));
  }
  EXPECT_EQ(o.s.con.screen().window_top(), 1);
  EXPECT_EQ(o.s.con.screen().window_bottom(), 25);
}

TEST(LedgerSearchMenu, TheSearchesUseRowTwentyFiveInTheBarColours) {
  for (const char* key : {"1", "2", "3"}) {
    TestOffice o;
    o.keys.type(key);
    EXPECT_FALSE(ledgers(o));
    const std::string prompt = key == std::string("1")   ? kNamePrompt
                               : key == std::string("2") ? kAddressPrompt
                                                         : std::string("ENTER PROPERTY NUMBER > ");
    EXPECT_EQ(o.row(25), text::trim_right(prompt)) << key;
    EXPECT_EQ(o.colours(25), std::string(80, 'b')) << key;
    // The menu above stays on the screen.
    EXPECT_EQ(o.row(8), std::string(25, ' ') + "1 Search By Tenant Name") << key;
  }
}

TEST(TenantNameSearch, OffersEachMatchInPropertyOrderWithTrimmedNameAndAddress) {
  TestOffice o;
  small_office(o);
  // Lower case finds the mixed-case and upper-case names; record 3 is not set up.
  o.keys.type("1").line("smith");
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(25), "> John Smith at 12 ELM STREET < CORRECT (Y/N/END)?");
  EXPECT_EQ(o.colours(25), std::string(80, 'b'));
}

TEST(TenantNameSearch, AnswersOtherThanYesMoveToTheNextMatch) {
  TestOffice o;
  small_office(o);
  o.keys.type("1").line("SMITH").line("N");
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(25), "> MARY SMITHSON at 400 OAK AVENUE < CORRECT (Y/N/END)?");
  EXPECT_FALSE(o.display.saw("GHOST"));
}

TEST(TenantNameSearch, YesOpensTheLedgerOfTheMatch) {
  TestOffice o;
  small_office(o);
  // The x refuses John Smith, and the lower-case y accepts the next match, property 4, whose
  // ledger has no lines.
  o.keys.type("1").line("SMITH").line("x").line("y");
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(2).substr(0, 14), "|MARY SMITHSON");
  EXPECT_EQ(o.row(11), "NO TRANSACTIONS FOUND");
}

TEST(TenantNameSearch, AnEmptyTextOffersEverySetUpPropertyMarkersIncluded) {
  TestOffice o;
  small_office(o);
  // The first ENTER is the empty search text and the other three refuse properties 2, 4 and 5,
  // which leaves 7 on the screen.
  o.keys.type("1").line("").line("").line("").line("");
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(25), "> EMPTY at 9 PINE ROAD < CORRECT (Y/N/END)?");
  EXPECT_TRUE(o.display.saw("> VACANT at 17 ELM COURT < CORRECT (Y/N/END)?"));
}

TEST(TenantNameSearch, VacAndEmpFindTheMarkedRecords) {
  for (const auto& [typed, shown] :
       {std::pair{"vac", "> VACANT at 17 ELM COURT"}, std::pair{"EMP", "> EMPTY at 9 PINE ROAD"}}) {
    TestOffice o;
    small_office(o);
    o.keys.type("1").line(typed);
    EXPECT_FALSE(ledgers(o));
    EXPECT_EQ(o.row(25).substr(0, std::string(shown).size()), shown) << typed;
  }
}

TEST(TenantNameSearch, NotFoundAsksToTryAnotherAndNoReturnsToTheMenu) {
  TestOffice o;
  small_office(o);
  // JONES fails and Y asks for a name again; END at the SMITH match goes back to the menu, so the
  // next 1 starts a new search.
  o.keys.type("1").line("JONES").line("Y").line("SMITH").line("END");
  o.keys.type("1").line("ZZZ");
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(25), std::string(19, ' ') + "NAME NOT FOUND - TRY ANOTHER (Y/N)?");
  EXPECT_TRUE(o.display.saw("SEARCHING .....PLEASE WAIT"));

  TestOffice again;
  small_office(again);
  again.keys.type("1").line("ZZZ").line("n").type("4");
  EXPECT_TRUE(ledgers(again));
}

TEST(TenantNameSearch, EndAtThePromptReturnsToTheMenu) {
  TestOffice o;
  o.keys.type("1").line("end").type("4");
  EXPECT_TRUE(ledgers(o));
  EXPECT_FALSE(o.display.saw("SEARCHING"));
}

TEST(AddressSearch, ShowsTheAddressUntrimmedWithThePropertyNumber) {
  TestOffice o;
  small_office(o);
  o.keys.type("2").line("elm");
  EXPECT_FALSE(ledgers(o));
  // The address keeps its 25-column field width here, unlike in the name search, so 12 blanks
  // stand between STREET and the bracket.
  EXPECT_EQ(o.row(25), "IS > " + text::fit("12 ELM STREET", 25) + "(P# 2 ) < CORRECT (Y/N/END)?");
  EXPECT_TRUE(o.display.saw(std::string(19, ' ') + "SEARCHING ........PLEASE WAIT"));
}

TEST(AddressSearch, EndIsASearchTextAndEndAtAMatchQuits) {
  TestOffice o;
  small_office(o);
  o.keys.type("2").line("END");
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(25), std::string(19, ' ') + "ADDRESS NOT FOUND - TRY ANOTHER (Y/N)?");

  TestOffice quit;
  small_office(quit);
  // Property 5 at 17 ELM COURT would be the next match; it must not appear once END was typed at
  // property 2.
  quit.keys.type("2").line("ELM").line("END").type("4");
  EXPECT_TRUE(ledgers(quit));
  EXPECT_FALSE(quit.display.saw("17 ELM COURT"));
}

TEST(PropertyNumberSearch, ConfirmsTheFoundPropertyWithItsFullAddress) {
  TestOffice o;
  small_office(o);
  o.keys.type("3").line("2");
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(25), "IS P#  2  (" + text::fit("12 ELM STREET", 25) + ") < CORRECT (Y/N/END)?");
}

struct NumberCase {
  const char* typed;
  const char* shown;  // a notice seen on row 25, or "" for asked again without one
  int pauses;         // 2000-count pauses taken
};

class PropertyNumberEntry : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PropertyNumberEntry, RefusesWhatIsNotASetUpProperty) {
  const NumberCase& c = GetParam();
  TestOffice o;
  small_office(o);
  o.keys.type("3").line(c.typed);
  EXPECT_FALSE(ledgers(o));
  if (*c.shown) {
    EXPECT_TRUE(o.display.saw(c.shown)) << c.typed;
  }
  EXPECT_EQ(o.pauses.taken(), std::vector<int>(static_cast<std::size_t>(c.pauses), 2000))
      << c.typed;
  // After NOT FOUND the search offers a way out; in the other cases of the table it asks for the
  // number again.
  const std::string next = std::string(c.shown) == "PROPERTY NUMBER NOT FOUND"
                               ? "TRY ANOTHER (Y/N)?"
                               : "ENTER PROPERTY NUMBER >";
  EXPECT_EQ(o.row(25), next) << c.typed;
  EXPECT_FALSE(o.display.saw("CORRECT (Y/N/END)")) << c.typed;
}

// 0.5 is treated like 0 while 0.7 gets as far as a lookup, and 2.5 reads record 2: this fits
// rounding to the nearest whole number with ties going to the even one. 3 is not found because its
// record carries number 8, and 9 because nothing was built there.
INSTANTIATE_TEST_SUITE_P(Numbers, PropertyNumberEntry,
                         ::testing::Values(NumberCase{"", "", 0}, NumberCase{"0", "", 0},
                                           NumberCase{"-2", "", 0}, NumberCase{"0.4", "", 0},
                                           NumberCase{"0.5", "", 0}, NumberCase{"abc", "", 0},
                                           NumberCase{"26", "PROPERTY NUMBER OUT OF RANGE", 1},
                                           NumberCase{"25.5", "PROPERTY NUMBER OUT OF RANGE", 1},
                                           NumberCase{"3", "PROPERTY NUMBER NOT FOUND", 1},
                                           NumberCase{"9", "PROPERTY NUMBER NOT FOUND", 1},
                                           // Record 2 is read, but the typed number is compared.
                                           NumberCase{"2.5", "PROPERTY NUMBER NOT FOUND", 1},
                                           NumberCase{"0.7", "PROPERTY NUMBER NOT FOUND", 1}),
                         [](const auto& i) {
                           return testing::case_name_of("typed", i.param.typed);
                         });

TEST(PropertyNumberSearch, NoAtTheConfirmationAsksToTryAnother) {
  TestOffice o;
  small_office(o);
  o.keys.type("3").line("2").line("X").line("Y").line("4").line("y");
  EXPECT_FALSE(ledgers(o));
  EXPECT_TRUE(o.display.saw("TRY ANOTHER (Y/N)? Y"));
  EXPECT_EQ(o.row(2).substr(0, 14), "|MARY SMITHSON");
  EXPECT_EQ(o.colours(11), std::string(80, 'n'));
}

TEST(PropertyNumberSearch, EndOrNoReturnToTheMenu) {
  // Three ways out: END at the confirmation, N there and again at the second question, and n after
  // a number that is not found.
  for (const char* keys : {"2\rEND\r", "2\rN\rN\r", "9\rn\r"}) {
    TestOffice o;
    small_office(o);
    o.keys.type("3").type(keys).type("4");
    EXPECT_TRUE(ledgers(o)) << keys;
  }
}

TEST(PropertyNumberSearch, NoPropertyIsAcceptedWithoutACapacity) {
  TestOffice o{0};
  o.keys.type("3").line("1");
  EXPECT_FALSE(ledgers(o));
  EXPECT_TRUE(o.display.saw("PROPERTY NUMBER OUT OF RANGE"));
}

// Without a capacity no number can ever be found, so the search offers its
// way back to the menu after the notice instead of asking for ever.
TEST(PropertyNumberSearch, WithoutACapacityTheSearchCanBeLeft) {
  TestOffice o{0};
  // Both numbers are refused as out of range with a 2000 pause; Y leads to the second number and N
  // to the menu, where 4 leaves.
  o.keys.type("3").line("1").line("Y").line("2").line("N").type("4");
  EXPECT_TRUE(ledgers(o));
  EXPECT_TRUE(o.display.saw("TRY ANOTHER (Y/N)? Y"));
  EXPECT_EQ(o.pauses.taken(), (std::vector<int>{2000, 2000}));
  EXPECT_FALSE(o.display.saw("CORRECT (Y/N/END)"));
}

TEST(LedgerSearchMenu, LeavingTheLedgerShowsTheMenuAgain) {
  TestOffice o;
  small_office(o);
  o.keys.type("3").line("4").line("Y").type("E");
  EXPECT_FALSE(ledgers(o));
  EXPECT_EQ(o.row(4), std::string(24, ' ') + " Tenant Ledger Search Menu");
  EXPECT_EQ(o.s.ledger.last_command_key, 0);
  EXPECT_EQ(o.row(25), "");
}

TEST(LedgerSearchMenu, FromTheMainMenuToALedgerAndBack) {
  TestOffice o;
  small_office(o);
  o.keys.type("2").type("3").line("2").line("Y");
  o.keys.type("A").line("").line("").line("1").line("120").line("");
  o.keys.type("E").type("4").type("8");
  EXPECT_TRUE(o.run([&] { main_menu(o.s); }));
  // The block of property 2 starts at record (2 - 1) * 100 + 1 = 101. The ledger was empty before,
  // so its one line is also the whole balance of 120.
  EXPECT_FLOAT_EQ(o.ledger_line(101).number(ledger::Amount), 120);
  EXPECT_FLOAT_EQ(o.tenant(2).number(tenant::CurrentBalance), 120);
  for (Channel c : {Channel::Name, Channel::Ledger, Channel::Messages}) {
    EXPECT_FALSE(o.s.files.is_open(c));
  }
}

}  // namespace
}  // namespace rentora
