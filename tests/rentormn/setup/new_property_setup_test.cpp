/*
 * Drives the whole new property dialogue with scripted keys and checks the screen rows, the stored
 * tenant record and the files left behind. A test queues its answers in the order the questions
 * come, then calls `run`, which gives false when the keys end while a question is still open and
 * true when the routine returns by itself. Tests of a screen therefore stop the keys at the
 * question they want to look at, while tests of a complete visit type on to the last N. Answers
 * move from the property number through items 2-19 to an optional correction screen, and only then
 * into the 320-byte tenant record. That record's ledger pointer and balance come from the record
 * already on file, not from the answers.
 */
#include "rentormn/setup/new_property_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::starting_balance;
using testing::tenant_named;
using testing::TestOffice;

// Answers for items 2-19 as typed; an answer with "\r" inside types a
// refused answer and then the one that is accepted.
using Typed = std::array<std::string, 20>;

// Slots 0 and 1 stay empty so that the index is the item number on the screen. The slashes in the
// date, phone and SS# answers are deliberate: they are stored as dashes, so 06/30/27 comes back as
// 06-30-27. A test changes one slot and leaves the others acceptable.
Typed usual() {
  Typed t;
  t[2] = "JOHN DOE";
  t[3] = "12 ELM ST";
  t[4] = "SPRINGFIELD IL 62701";
  t[5] = "555/123/4567";
  t[6] = "555-987-6543";
  t[7] = "06/30/27";
  t[8] = "450.50";
  t[9] = "1";
  t[10] = "500";
  t[11] = "123/45/6789";
  t[12] = "PAT OWNER";
  t[13] = "9 OAK AVE";
  t[14] = "CHAMPAIGN IL 61820";
  t[15] = "987/65/4321";
  t[16] = "10%";
  t[17] = "50%";
  t[18] = "555/222/3333";
  t[19] = "QUIET STREET";
  return t;
}

// Types items 2-19; a typed owner name is followed by "Y" to the question
// whether it is the owner's only property.
void type_items(TestOffice& o, const Typed& t, int from = 2, int to = 19) {
  for (int k = from; k <= to; ++k) {
    const std::string& typed = t[static_cast<std::size_t>(k)];
    o.keys.line(typed);
    // What counts is the answer finally accepted, the text after the last "\r". Without a "\r",
    // rfind gives npos, and adding 1 wraps to 0, so the whole answer is taken. For 26 letters
    // followed by "\r" the rest is empty, and no Y is queued.
    const bool owner_named = typed.substr(typed.rfind('\r') + 1) != "";
    // An extra or a missing Y would shift the later answers by one question. A name of spaces
    // alone would count as named here although the dialogue asks no question for it, so such a
    // name is typed directly by its test.
    if (k == 12 && owner_named) o.keys.line("Y");
  }
}

// A whole visit: property P, items 2-19, stored as entered, no other property.
bool set_up(TestOffice& o, const std::string& P, const Typed& t) {
  o.keys.line(P);
  type_items(o, t);
  o.keys.line("");   // ALL ENTRIES CORRECT
  o.keys.line("N");  // ENTER ANOTHER
  return o.run([&] { new_property_setup(o.s); });
}

// The stars mark where the answer goes and how long it may be. "2 ENTER TENANT NAME > " is 22
// characters, so guide(22, 25) puts 25 stars exactly above the 25 places of the name.
std::string guide(int spaces, int stars) {
  return std::string(static_cast<std::size_t>(spaces), ' ') +
         std::string(static_cast<std::size_t>(stars), '*');
}

// Gives the text at its full stored width, trailing blanks included, which is why the expected
// values go through padded().
std::string field(const Record& r, Field f) {
  return r.text(f);
}

// The text must not be longer than the width: the subtraction is unsigned and would wrap to a huge
// count. "JOHN DOE" in a 25-wide field gets 17 spaces.
std::string padded(const std::string& s, std::size_t width) {
  return s + std::string(width - s.size(), ' ');
}

bool exists(const TestOffice& o, const std::string& file) {
  return std::filesystem::exists(o.dir.file(file));
}

// A tenant already on file, with an address and owner that differ from those in usual(), so that
// old and new data can be told apart after a visit.
TenantFields occupant(const std::string& name) {
  TenantFields t;
  t.TenantName = name;
  t.TenantAddress = "77 BIRCH RD";
  t.TenantCityStZip = "URBANA IL 61801";
  t.OwnerName = "OLD OWNER";
  return t;
}

// ---------------------------------------------------------------------------
// Property number and occupancy

TEST(NewPropertySetup, PropertyNumberRefusalsAskAgainOnTheNextLine) {
  TestOffice o;
  // The limit is tested on both sides: 26 is above the capacity, while -3 and 0.4 are below the
  // first property. Only 26 gets a message of its own. The last answer, 2.6, is accepted, so row 6
  // already shows the guide for item 2.
  o.keys.line("26").line("-3").line("0.4").line("2.6");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(1), "1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT? 26");
  EXPECT_EQ(o.row(2), "MAXIMUM # IS 25");
  EXPECT_EQ(o.row(3), "1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT? -3");
  EXPECT_EQ(o.row(4), "1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT? 0.4");
  EXPECT_EQ(o.row(5), "1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT? 2.6");
  EXPECT_EQ(o.row(6), guide(22, 25));
}

TEST(NewPropertySetup, NumbersAreRoundedAndTheCapacityIsTheLastAccepted) {
  struct Case {
    std::string typed;
    long record;
  };
  // A fraction goes to the nearest whole number: 2.6 becomes record 3, and 1.5 becomes record 2.
  // The file ends with the record written, so record 3 gives 3 x 320 = 960 bytes and shows that
  // nothing was stored further on.
  for (const Case& c : std::vector<Case>{{"25", 25}, {"2.6", 3}, {"1.5", 2}, {"1", 1}}) {
    SCOPED_TRACE(c.typed);
    TestOffice o;
    ASSERT_TRUE(set_up(o, c.typed, usual()));
    EXPECT_EQ(o.bytes("RNNAMEFL.DAT").size(), static_cast<std::size_t>(c.record) * 320);
    EXPECT_EQ(o.tenant(c.record).integer(tenant::PropertyNumber), c.record);
    EXPECT_EQ(field(o.tenant(c.record), tenant::TenantName), padded("JOHN DOE", 25));
  }
}

TEST(NewPropertySetup, EnterAloneLeavesAtOnceAndClosesTheFile) {
  TestOffice o;
  o.keys.line("");
  EXPECT_TRUE(o.run([&] { new_property_setup(o.s); }));
  // Opening the file must not add a record to it.
  EXPECT_TRUE(o.bytes("RNNAMEFL.DAT").empty());
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

TEST(NewPropertySetup, WithoutACapacityEveryNumberIsAboveTheMaximum) {
  TestOffice o(0);
  // With a capacity of 0 even property 1 is refused, and the blank line after it is the way out.
  o.keys.line("1").line("");
  EXPECT_TRUE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(2), "MAXIMUM # IS 0");
  EXPECT_TRUE(o.bytes("RNNAMEFL.DAT").empty());
}

TEST(NewPropertySetup, OccupiedNoticeShowsTheTenantInBarAndNormalRows) {
  TestOffice o;
  o.build.tenant(7, occupant("MARY JONES"));
  o.keys.line("7");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  const std::string notice = "NOTICE: THERE IS ALREADY A TENANT NAME ENTERED FOR P# 7 ";
  EXPECT_EQ(o.row(1), "1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT? 7");
  EXPECT_EQ(o.row(2), "");
  // A screen row is read back without its trailing blanks, so the last space of the notice has to
  // be cut before comparing.
  EXPECT_EQ(o.row(3), notice.substr(0, notice.size() - 1));
  // The colours do show the blanks. The notice is 56 characters with its final space, and the bar
  // runs 20 columns further: 76 columns of 'b', then 4 of 'n'.
  EXPECT_EQ(o.colours(3),
            std::string(notice.size() + 20, 'b') + std::string(80 - notice.size() - 20, 'n'));
  EXPECT_EQ(o.row(4), "");
  EXPECT_EQ(o.row(5), "        TENANT NAME: MARY JONES");
  EXPECT_EQ(o.row(6), "        ADDRESS    : 77 BIRCH RD");
  EXPECT_EQ(o.row(7), "        CITY       : URBANA IL 61801");
  EXPECT_EQ(o.row(8), "");
  EXPECT_EQ(o.row(9), "TO MAKE THIS PROPERTY `EMPTY' OR `VACANT', USE THE TENANT LEDGER SELECTION");
  // The same 76 columns as the notice, two more than this text fills, so both bars end at the same
  // column.
  EXPECT_EQ(o.colours(9), std::string(76, 'b') + std::string(4, 'n'));
  EXPECT_EQ(o.row(10), "TYPE `Q' TO QUIT OR PRESS `ENTER' TO CONTINUE NEW PROPERTY SETUP?");
  EXPECT_EQ(o.colours(10), std::string(80, 'n'));
}

TEST(NewPropertySetup, QuitAtTheNoticeLeavesTheRecordAndClosesTheFile) {
  TestOffice o;
  o.build.tenant(7, occupant("MARY JONES"));
  const auto before = o.bytes("RNNAMEFL.DAT");
  // A small q quits as well as a capital one.
  o.keys.line("7").line("q");
  EXPECT_TRUE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), before);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

// A record is free when its name is blank or begins with EMPTY in capitals at the first position.
// VACANT is not free: such a property still shows the notice. The small-letter and leading-space
// cases keep the comparison from being loosened.
TEST(NewPropertySetup, FreeRecordsShowNoNoticeAndOthersDo) {
  struct Case {
    std::string name;
    bool notice;
  };
  for (const Case& c : std::vector<Case>{{"EMPTY", false},
                                         {"EMPTY RECORD", false},
                                         {"", false},
                                         {"VACANT", true},
                                         {"empty", true},
                                         {" EMPTY", true},
                                         {"MARY JONES", true}}) {
    SCOPED_TRACE(c.name);
    TestOffice o;
    o.build.tenant(4, occupant(c.name));
    o.keys.line("4");
    EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
    EXPECT_EQ(o.display.saw("NOTICE: THERE IS ALREADY A TENANT NAME ENTERED FOR P# 4"), c.notice);
  }
}

// Two offices are used because one run cannot show both: the first stops after item 2 to look at
// the screen, and the second goes on until the record is stored.
TEST(NewPropertySetup, ContinuingAfterTheNoticeOverwritesTheVacantRecordKeepingItsLedger) {
  TestOffice o;
  o.build.property(7, occupant("VACANT"), {starting_balance(0)});
  const auto ledger = o.bytes("RNLDGRFL.DAT");
  o.keys.line("7").line("");
  type_items(o, usual(), 2, 2);
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  // The screen is cleared before item 2.
  EXPECT_EQ(o.row(1), guide(22, 25));
  EXPECT_EQ(o.row(2), "2 ENTER TENANT NAME > JOHN DOE");

  TestOffice p;
  p.build.property(7, occupant("VACANT"), {starting_balance(0)});
  p.keys.line("7").line("");
  type_items(p, usual());
  p.keys.line("").line("N");
  ASSERT_TRUE(p.run([&] { new_property_setup(p.s); }));
  const Record t = p.tenant(7);
  EXPECT_EQ(field(t, tenant::TenantName), padded("JOHN DOE", 25));
  // Each property owns 100 ledger records, so property 7 starts at 6 x 100 + 1 = 601. The pointer
  // must survive the overwrite, or the property would lose touch with the ledger line already on
  // file.
  EXPECT_EQ(t.number(tenant::LastLedgerRecord), 601.0f);
  EXPECT_EQ(t.number(tenant::CurrentBalance), 0.0f);
  EXPECT_EQ(p.bytes("RNLDGRFL.DAT"), ledger);
}

// ---------------------------------------------------------------------------
// Items 2-19

TEST(NewPropertySetup, FirstScreenShowsGuideLinesAboveEachPrompt) {
  TestOffice o;
  o.keys.line("3");
  type_items(o, usual(), 2, 10);
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  const std::vector<std::string> rows = {
      "1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT? 3",
      guide(22, 25),
      "2 ENTER TENANT NAME > JOHN DOE",
      guide(27, 25),
      "3 ENTER PROPERTY ADDRESS > 12 ELM ST",
      guide(25, 25),
      "4 ENTER CITY STATE ZIP > SPRINGFIELD IL 62701",
      guide(21, 12),
      "5 ENTER HOME PHONE > 555/123/4567",
      guide(21, 12),
      "6 ENTER WORK PHONE > 555-987-6543",
      guide(43, 8),
      "7 ENTER LEASE EXPIRATION DATE (MM-DD-YY) > 06/30/27",
      "",
      "8 ENTER MONTHLY RENT AMOUNT > $450.50",
      guide(28, 2),
      "9 ENTER DUE DATE FOR RENT > 1",
      guide(39, 4),
      "10 ENTER AMOUNT OF REQUIRED DEPOSIT > $500",
      guide(36, 11),
      "11 ENTER TENANT SS# (###-##-####) >",
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(o.row(static_cast<int>(r) + 1), rows[r]) << "row " << r + 1;
  }
}

// Item 12 begins a new screen, so its guide is in row 1 and not below item 11. The owner question
// takes a row of its own between items 12 and 13, which moves the later rows down by one.
TEST(NewPropertySetup, SecondScreenStartsClearedAtTheOwnerName) {
  TestOffice o;
  o.keys.line("3");
  type_items(o, usual());
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  const std::vector<std::string> rows = {
      guide(22, 25),
      "12 ENTER OWNER NAME > PAT OWNER",
      "IS THIS PAT OWNER's ONLY PROPERTY (Y/N)? Y",
      guide(25, 25),
      "13 ENTER OWNER ADDRESS > 9 OAK AVE",
      guide(29, 25),
      "14 ENTER OWNER CITY ST ZIP > CHAMPAIGN IL 61820",
      guide(21, 11),
      "15 ENTER OWNER SS# > 987/65/4321",
      guide(58, 5),
      "16 ENTER MONTHLY MANAGEMENT FEE (USE `%' IF PERCENTAGE) > 10%",
      guide(58, 5),
      "17 ENTER RENTAL COMMISSION FEE  (USE `%' IF PERCENTAGE) > 50%",
      guide(23, 12),
      "18 ENTER OWNER PHONE > 555/222/3333",
      guide(18, 50),
      "19 ENTER COMMENT: QUIET STREET",
      "ALL ENTRIES CORRECT (Y/N)?",
      "",
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(o.row(static_cast<int>(r) + 1), rows[r]) << "row " << r + 1;
  }
}

// The limit is 25 characters, so 26 are refused whole, not cut. The repeated prompt comes directly
// below the refused one, and the next guide, in row 5, already belongs to item 3.
TEST(NewPropertySetup, TooLongAnswerAsksThePromptAgainWithoutTheGuide) {
  TestOffice o;
  o.keys.line("3").line(std::string(26, 'A')).line("JOHN DOE");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(2), guide(22, 25));
  EXPECT_EQ(o.row(3), "2 ENTER TENANT NAME > " + std::string(26, 'A'));
  EXPECT_EQ(o.row(4), "2 ENTER TENANT NAME > JOHN DOE");
  EXPECT_EQ(o.row(5), guide(27, 25));
}

TEST(NewPropertySetup, StoresTheWholeTenantRecordFieldByField) {
  TestOffice o;
  Typed t = usual();
  // A whole amount replaces the usual 450.50 because the rent is compared byte by byte below.
  t[8] = "450";
  ASSERT_TRUE(set_up(o, "3", t));
  const auto all = o.bytes("RNNAMEFL.DAT");
  ASSERT_EQ(all.size(), 3u * 320);
  // Record 3 begins at byte 2 x 320 = 640. The two records before it were never written and must
  // read as zeros.
  for (std::size_t i = 0; i < 640; ++i) ASSERT_EQ(all[i], 0) << "byte " << i;

  // Built in the order of the fields on disk, each at its full width, because a shift of one byte
  // would spoil every field after it. The widths add up to 320, which is checked before the
  // comparison.
  std::string expected;
  expected += padded("JOHN DOE", 25);
  expected += padded("12 ELM ST", 25);
  expected += padded("SPRINGFIELD IL 62701", 25);
  expected += std::string("\x03\x00 ", 3);  // PropertyNumber 3
  expected += padded("555-123-4567", 12);
  expected += padded("555-987-6543", 12);
  expected += "06-30-27";
  // All seven bytes are zero, whereas a number that is written, like the rent below, has four
  // bytes and three spaces. The zeros thus show that the balance was carried over from the record
  // as read and not encoded again.
  expected += std::string(7, '\0');                   // CurrentBalance as read
  expected += std::string("\x00\x00\x61\x89   ", 7);  // MonthlyRent 450
  expected += "01";
  expected += padded("500", 4);
  expected += "123-45-6789";
  expected += padded("PAT OWNER", 25);
  expected += padded("9 OAK AVE", 25);
  expected += padded("CHAMPAIGN IL 61820", 25);
  expected += "987-65-4321";
  expected += padded("10%", 5);
  expected += padded("50%", 5);
  expected += "555-222-3333";
  expected += std::string(5, '\0');  // LastLedgerRecord as read
  expected += padded("QUIET STREET", 50);
  expected += std::string(16, '\0');  // unused tail as read
  ASSERT_EQ(expected.size(), 320u);
  EXPECT_EQ(std::string(all.begin() + 640, all.end()), expected);
}

// A new property begins without a ledger: the pointer stays 0, and neither the ledger file nor the
// message file is even created.
TEST(NewPropertySetup, WritesNoLedgerLineAndNoMessage) {
  TestOffice o;
  ASSERT_TRUE(set_up(o, "3", usual()));
  EXPECT_FALSE(exists(o, "RNLDGRFL.DAT"));
  EXPECT_FALSE(exists(o, "RNMESGFL.DAT"));
  EXPECT_EQ(o.tenant(3).number(tenant::LastLedgerRecord), 0.0f);
  EXPECT_EQ(o.tenant(3).number(tenant::CurrentBalance), 0.0f);
}

// An erased property may still own a ledger that was started again. Its pointer, 4 x 100 + 1 =
// 401, is kept, so the new tenant goes on with that ledger.
TEST(NewPropertySetup, ErasedRecordKeepsItsRestartedLedger) {
  TestOffice o;
  o.build.property(5, tenant_named("EMPTY"), {starting_balance(0)});
  const auto ledger = o.bytes("RNLDGRFL.DAT");
  ASSERT_TRUE(set_up(o, "5", usual()));
  EXPECT_EQ(o.tenant(5).number(tenant::LastLedgerRecord), 401.0f);
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), ledger);
}

// Every item's length limit and rule, through the whole dialogue: a refused
// answer is followed by an accepted one ("\r" between them).
TEST(NewPropertySetup, ItemRulesAsATableOfCases) {
  struct Case {
    int item;
    std::string typed;
    std::string stored;  // the field as stored, without padding
  };
  const std::string n25(25, 'N'), n26(26, 'N'), c50(50, 'C'), c51(51, 'C');
  // Most limits are tried at the exact length and one above it, such as 25 and 26 letters. Dates
  // need eight characters with separators in place: 1-5-90 is too short, 01051990 has the length
  // but no separators, and an empty date is stored as 0. A one-digit due day gets a leading zero,
  // so 5 becomes 05, but an empty one stays blank.
  const std::vector<Case> cases = {
      {2, n25, n25},
      {2, n26 + "\rX", "X"},
      {2, "  mixed Case", "  mixed Case"},
      {3, n26 + "\rX", "X"},
      {4, n25, n25},
      {5, "555/123/4567", "555-123-4567"},
      {5, "555-123-45678\rX", "X"},
      {6, "1/2/3", "1-2-3"},
      {6, "", ""},
      {7, "", "0"},
      {7, "01/05/90", "01-05-90"},
      {7, "12-31-99", "12-31-99"},
      {7, "1-5-90\r01-05-90", "01-05-90"},
      {7, "01051990\r01-05-90", "01-05-90"},
      {7, "01-05-1990\r01-05-90", "01-05-90"},
      {7, "0\r", "0"},
      {9, "5", "05"},
      {9, "15", "15"},
      {9, "123\r7", "07"},
      {9, "", ""},
      {10, "1234", "1234"},
      {10, "12345\r99", "99"},
      {11, "123/45/6789", "123-45-6789"},
      {11, "123-45-67890\r1", "1"},
      {12, n26 + "\r", ""},
      {13, n25, n25},
      {13, n26 + "\rX", "X"},
      {14, n26 + "\rX", "X"},
      {15, "987/65/4321", "987-65-4321"},
      {15, "987-65-43210\rX", "X"},
      {16, "12.5%", "12.5%"},
      {16, "12.50%\r5", "5"},
      {17, "100.00\r7%", "7%"},
      {18, "555/222/3333", "555-222-3333"},
      {18, "555-222-33334\rX", "X"},
      {19, c50, c50},
      {19, c51 + "\rX", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " typed \"" + c.typed + "\"");
    // A new office for each case keeps record 3 blank at the start, so nothing stored by one case
    // can satisfy the next.
    TestOffice o;
    Typed t = usual();
    t[static_cast<std::size_t>(c.item)] = c.typed;
    ASSERT_TRUE(set_up(o, "3", t));
    // Indexed by item number, so the two unused entries at the front must stay. Rent, item 8,
    // keeps its place here but has no case in this table, since it is stored as a number and is
    // tested separately.
    static constexpr std::array<Field, 20> kFields = {Field{},
                                                      Field{},
                                                      tenant::TenantName,
                                                      tenant::TenantAddress,
                                                      tenant::TenantCityStZip,
                                                      tenant::HomePhone,
                                                      tenant::WorkPhone,
                                                      tenant::LeaseExpiration,
                                                      tenant::MonthlyRent,
                                                      tenant::RentDueDay,
                                                      tenant::Deposit,
                                                      tenant::TenantSSN,
                                                      tenant::OwnerName,
                                                      tenant::OwnerAddress,
                                                      tenant::OwnerCityStZip,
                                                      tenant::OwnerSSN,
                                                      tenant::MgmtFee,
                                                      tenant::RentComm,
                                                      tenant::OwnerPhone,
                                                      tenant::Comment};
    const Field f = kFields[static_cast<std::size_t>(c.item)];
    EXPECT_EQ(field(o.tenant(3), f), padded(c.stored, f.width));
  }
}

TEST(NewPropertySetup, RentRulesAsATableOfCases) {
  struct Case {
    std::string typed;
    float rent;
  };
  // The number at the front of the answer counts: 75X gives 75, and ABC gives 0. A comma is
  // refused, and so are more than seven characters. The amounts used are exact in a float, so they
  // can be compared for equality.
  for (const Case& c : std::vector<Case>{{"1200", 1200},
                                         {"450.50", 450.5f},
                                         {"", 0},
                                         {"ABC", 0},
                                         {"75X", 75},
                                         {"1234567", 1234567},
                                         {"1,200\r1200", 1200},
                                         {"12345678\r5", 5}}) {
    SCOPED_TRACE(c.typed);
    TestOffice o;
    Typed t = usual();
    t[8] = c.typed;
    ASSERT_TRUE(set_up(o, "3", t));
    EXPECT_EQ(o.tenant(3).number(tenant::MonthlyRent), c.rent);
  }
}

// ---------------------------------------------------------------------------
// Owner match and copy

// Owners: 2 "Smith", 3 "SMITH J", 5 "SMITH" (vacant), 8 "SMITH   ", 9 "SMITH".
void owners(TestOffice& o) {
  auto owned = [](const std::string& name, const std::string& owner, const std::string& address) {
    TenantFields t = occupant(name);
    t.TenantAddress = address;
    t.OwnerName = owner;
    // The first three characters of the address go into the owner's address, so a copied value
    // tells which record it came from: "80 HIGH ST" gives "1 OWNER WAY 80 ".
    t.OwnerAddress = "1 OWNER WAY " + address.substr(0, 3);
    t.OwnerCityStZip = "PEORIA IL 61602";
    t.OwnerSSN = "111-22-3333";
    t.MgmtFee = "8%";
    t.RentComm = "100";
    t.OwnerPhone = "309-555-0101";
    return t;
  };
  o.build.tenant(2, owned("A", "Smith", "20 LOW ST"));
  o.build.tenant(3, owned("B", "SMITH J", "30 LOW ST"));
  TenantFields vacant = owned("VACANT", "SMITH", "50 PINE ST");
  // The first record of property 5's own ledger block, 4 x 100 + 1.
  vacant.LastLedgerRecord = 401;
  o.build.tenant(5, vacant);
  TenantFields eight = owned("C", "SMITH   ", "80 HIGH ST");
  // Pointer and balance differ from those of property 5 on purpose. If the owner search let record
  // 8 leak into the record being set up, both values would show it.
  eight.LastLedgerRecord = 701;
  eight.CurrentBalance = -50;
  o.build.tenant(8, eight);
  o.build.tenant(9, owned("D", "SMITH", "90 HIGH ST"));
}

TEST(NewPropertySetup, OwnerMatchOffersTheFirstOtherPropertyWithTheExactName) {
  TestOffice o;
  owners(o);
  o.keys.line("4");
  type_items(o, usual(), 2, 11);
  // The search runs upwards from property 1. Smith differs in case and SMITH J in length, so
  // property 5 is the first match, although it is vacant. After the Y, items 13-18 are filled from
  // that record and the dialogue goes straight to item 19.
  o.keys.line("SMITH").line("N").line("Y");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  const std::vector<std::string> rows = {
      guide(22, 25),
      "12 ENTER OWNER NAME > SMITH",
      "IS THIS SMITH's ONLY PROPERTY (Y/N)? N",
      "Searching owner list ... please wait",
      "",
      "SMITH IS ALSO OWNER OF 50 PINE ST P# 5",
      "DO YOU WISH TO COPY ALL OWNER INFORMATION TO THIS LEDGER (Y/N)? Y",
      guide(18, 50),
      "19 ENTER COMMENT:",
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(o.row(static_cast<int>(r) + 1), rows[r]) << "row " << r + 1;
  }
}

TEST(NewPropertySetup, OwnerMatchSkipsThePropertyBeingSetUp) {
  TestOffice o;
  owners(o);
  // The blank line continues past the notice that a vacant property shows. Property 5 then has to
  // be passed over in the search, or it would be offered its own old owner data. The next match is
  // property 8, whose trailing spaces do not count.
  o.keys.line("5").line("");  // the vacant property 5, whose owner is SMITH
  type_items(o, usual(), 2, 11);
  o.keys.line("SMITH").line("n");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(6), "SMITH IS ALSO OWNER OF 80 HIGH ST P# 8");
}

TEST(NewPropertySetup, CopiedOwnerDataIsStoredAndTheRecordKeepsItsOwnLedger) {
  TestOffice o;
  owners(o);
  o.keys.line("5").line("");
  type_items(o, usual(), 2, 11);
  // COPIED answers item 19, the only item still asked after a copy. The blank line and N then
  // store the record and end the visit.
  o.keys.line("SMITH").line("N").line("y").line("COPIED");
  o.keys.line("").line("N");
  ASSERT_TRUE(o.run([&] { new_property_setup(o.s); }));
  const Record t = o.tenant(5);
  const Record m = o.tenant(8);
  EXPECT_EQ(field(t, tenant::OwnerName), padded("SMITH", 25));
  for (Field f : {tenant::OwnerAddress, tenant::OwnerCityStZip, tenant::OwnerSSN, tenant::MgmtFee,
                  tenant::RentComm, tenant::OwnerPhone}) {
    EXPECT_EQ(field(t, f), field(m, f));
  }
  EXPECT_EQ(field(t, tenant::OwnerAddress), padded("1 OWNER WAY 80 ", 25));
  EXPECT_EQ(field(t, tenant::Comment), padded("COPIED", 50));
  // The match read record 8 through the same buffer; 5 keeps its own values.
  EXPECT_EQ(t.number(tenant::LastLedgerRecord), 401.0f);
  EXPECT_EQ(t.number(tenant::CurrentBalance), 0.0f);
  EXPECT_EQ(t.integer(tenant::PropertyNumber), 5);
}

TEST(NewPropertySetup, NoMatchAsksTheOwnerNameAgain) {
  TestOffice o;
  owners(o);
  o.keys.line("4");
  type_items(o, usual(), 2, 11);
  // Capitals matter in the search: smith matches neither Smith nor SMITH. Without a match the
  // owner name is asked again, so the user can correct it or answer Y to leave the search out.
  o.keys.line("smith").line("N");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(3), "IS THIS smith's ONLY PROPERTY (Y/N)? N");
  EXPECT_EQ(o.row(4), "Searching owner list ... please wait");
  EXPECT_EQ(o.row(5), "NO MATCH FOUND - CHECK SPELLING");
  EXPECT_EQ(o.row(6), guide(22, 25));
  EXPECT_EQ(o.row(7), "12 ENTER OWNER NAME >");
}

TEST(NewPropertySetup, CopyQuestionAnswersOtherThanYesOrNoCountAsNoMatch) {
  TestOffice o;
  owners(o);
  o.keys.line("4");
  type_items(o, usual(), 2, 11);
  // X is neither yes nor no. Nothing is copied, and the dialogue goes back to item 12 as if the
  // search had failed.
  o.keys.line("SMITH J").line("N").line("X");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(6), "SMITH J IS ALSO OWNER OF 30 LOW ST P# 3");
  EXPECT_EQ(o.row(8), "NO MATCH FOUND - CHECK SPELLING");
  EXPECT_EQ(o.row(10), "12 ENTER OWNER NAME >");
}

TEST(NewPropertySetup, NoToTheCopyEntersTheOwnerByHand) {
  TestOffice o;
  owners(o);
  o.keys.line("4");
  type_items(o, usual(), 2, 11);
  // The first N says that the owner has other properties, the second declines the copy. The name
  // just typed is kept, and the entry goes on at item 13, so the range queued next starts there.
  o.keys.line("Smith").line("N").line("N");
  type_items(o, usual(), 13, 19);
  o.keys.line("").line("N");
  ASSERT_TRUE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_TRUE(o.display.saw("Smith IS ALSO OWNER OF 20 LOW ST P# 2"));
  EXPECT_EQ(field(o.tenant(4), tenant::OwnerName), padded("Smith", 25));
  EXPECT_EQ(field(o.tenant(4), tenant::OwnerAddress), padded("9 OAK AVE", 25));
}

TEST(NewPropertySetup, EmptyOwnerNameSkipsTheMatch) {
  for (const std::string name : {"", "   "}) {
    SCOPED_TRACE("\"" + name + "\"");
    TestOffice o;
    owners(o);
    o.build.tenant(1, tenant_named("EMPTY"));  // a blank owner name that spaces must not match
    o.keys.line("4");
    type_items(o, usual(), 2, 11);
    // Typed directly and not through type_items, which would queue a Y for the three spaces. No
    // question follows a blank name, so row 3 is already the guide for item 13.
    o.keys.line(name);
    EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
    EXPECT_EQ(o.row(2), "12 ENTER OWNER NAME >");
    EXPECT_EQ(o.row(3), guide(25, 25));
    EXPECT_EQ(o.row(4), "13 ENTER OWNER ADDRESS >");
  }
}

// ---------------------------------------------------------------------------
// Correction screen

// Property 3 entered with the usual answers; "N" opens the correction screen.
void to_correction(TestOffice& o) {
  o.keys.line("3");
  type_items(o, usual());
  o.keys.line("N");
}

TEST(NewPropertySetup, CorrectionScreenListsEveryAnswer) {
  TestOffice o;
  to_correction(o);
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  // The list shows the answers as they will be stored, not as they were typed: dashes for slashes,
  // 01 for the due day 1 and 450.5 for 450.50. Numbers are printed with a blank in front, hence
  // the two spaces before 3 and 450.5.
  const std::vector<std::string> rows = {
      "1  PROPERTY NUMBER:  3",
      "2  TENANT NAME: JOHN DOE",
      "3  PROPERTY ADDRESS: 12 ELM ST",
      "4  CITY ST ZIP: SPRINGFIELD IL 62701",
      "5  HOME PHONE: 555-123-4567",
      "6  WORK PHONE: 555-987-6543",
      "7  LEASE EXPIRATION: 06-30-27",
      "8  MONTHLY RENT:  450.5",
      "9  DUE DATE: 01",
      "10 REQUIRED DEPOSIT: 500",
      "11 TENANT SS#: 123-45-6789",
      "12 OWNER NAME: PAT OWNER",
      "13 OWNER ADDRESS: 9 OAK AVE",
      "14 OWNER CITY ST ZIP: CHAMPAIGN IL 61820",
      "15 OWNER SS#: 987-65-4321",
      "16 MANAGEMENT FEE: 10%",
      "17 RENTAL COMM: 50%",
      "18 OWNER PHONE: 555-222-3333",
      "19 COMMENT: QUIET STREET",
      "",
      "ENTER NUMBER TO BE CORRECTED OR `ENTER' TO EXIT >",
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(o.row(static_cast<int>(r) + 1), rows[r]) << "row " << r + 1;
  }
}

TEST(NewPropertySetup, CorrectionExitsThatStoreAtOnce) {
  // Zero, an answer that reads as zero and anything above item 19 leave the correction screen, and
  // leaving it stores the record. The run still gives false because the question about another
  // property is left open.
  for (const std::string exit : {"", "0", "20", "ABC", "19.5"}) {
    SCOPED_TRACE(exit);
    TestOffice o;
    to_correction(o);
    o.keys.line(exit);
    EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
    EXPECT_EQ(o.row(1), "TENANT INFORMATION ENTERED - ENTER ANOTHER (Y/N)?");
    EXPECT_EQ(field(o.tenant(3), tenant::TenantName), padded("JOHN DOE", 25));
  }
}

TEST(NewPropertySetup, CorrectionChoicesBelowOneShowTheListAgain) {
  // Unlike 0, a choice of 0.4 does not leave the screen, so the answer is compared with zero
  // before any rounding. The empty file shows that nothing has been stored yet.
  for (const std::string choice : {"0.4", "-3"}) {
    SCOPED_TRACE(choice);
    TestOffice o;
    to_correction(o);
    o.keys.line(choice);
    EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
    EXPECT_EQ(o.row(1), "1  PROPERTY NUMBER:  3");
    EXPECT_EQ(o.row(22), "");
    EXPECT_TRUE(o.bytes("RNNAMEFL.DAT").empty());
  }
}

// The prompt uses fixed rows below the list: the list ends in row 21, row 22 stays blank, and the
// guide and the prompt take rows 23 and 24.
TEST(NewPropertySetup, CorrectedItemIsEnteredInRows23And24) {
  TestOffice o;
  to_correction(o);
  o.keys.line("3");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(22), "");
  EXPECT_EQ(o.row(23), guide(27, 25));
  EXPECT_EQ(o.row(24), "3 ENTER PROPERTY ADDRESS >");
  EXPECT_EQ(o.row(25), "");
}

// On the first entry a refused answer gets the prompt alone again. Here the guide comes with it,
// so rows 23 and 24 look the same as before the refusal.
TEST(NewPropertySetup, TooLongCorrectionRepeatsTheGuideLine) {
  TestOffice o;
  to_correction(o);
  o.keys.line("3").line(std::string(26, 'A'));
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(23), guide(27, 25));
  EXPECT_EQ(o.row(24), "3 ENTER PROPERTY ADDRESS >");
}

TEST(NewPropertySetup, CorrectionPromptsAndGuides) {
  struct Case {
    std::string item;
    int spaces;
    int stars;
    std::string prompt;
  };
  // Some prompts differ from those of the first entry, and their guides move with them. The
  // deposit has no dollar sign here, so its guide starts at 38 and not 39. The commission prompt
  // is five characters shorter, so its guide starts at 53 and not 58.
  for (const Case& c :
       std::vector<Case>{{"2", 22, 25, "2 ENTER TENANT NAME >"},
                         {"10", 38, 4, "10 ENTER AMOUNT OF REQUIRED DEPOSIT >"},
                         {"12", 22, 25, "12 ENTER OWNER NAME >"},
                         {"16", 58, 5, "16 ENTER MONTHLY MANAGEMENT FEE (USE `%' IF PERCENTAGE) >"},
                         {"17", 53, 5, "17 ENTER RENTAL COMMISSION (USE `%' IF PERCENTAGE) >"},
                         {"19", 18, 50, "19 ENTER COMMENT:"}}) {
    SCOPED_TRACE(c.item);
    TestOffice o;
    to_correction(o);
    o.keys.line(c.item);
    EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
    EXPECT_EQ(o.row(23), guide(c.spaces, c.stars));
    EXPECT_EQ(o.row(24), c.prompt);
  }
}

TEST(NewPropertySetup, CorrectedAnswersFollowTheItemRulesAndAreStored) {
  TestOffice o;
  to_correction(o);
  // After each accepted correction the list comes back and takes another item number, so one visit
  // can correct several items. The blank line at the end stores them all together.
  o.keys.line("7").line("1-5-90").line("01/05/90");
  o.keys.line("8").line("1,200").line("1200");
  o.keys.line("9").line("7");
  o.keys.line("12").line("SMITH");  // no owner match on correction
  o.keys.line("");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_FALSE(o.display.saw("IS THIS SMITH's ONLY PROPERTY"));
  const Record t = o.tenant(3);
  EXPECT_EQ(field(t, tenant::LeaseExpiration), "01-05-90");
  EXPECT_EQ(t.number(tenant::MonthlyRent), 1200.0f);
  EXPECT_EQ(field(t, tenant::RentDueDay), "07");
  EXPECT_EQ(field(t, tenant::OwnerName), padded("SMITH", 25));
  // Changing the owner's name on the correction screen changes nothing else, so the address typed
  // for PAT OWNER remains.
  EXPECT_EQ(field(t, tenant::OwnerAddress), padded("9 OAK AVE", 25));
}

TEST(NewPropertySetup, CorrectedPropertyNumberRefusals) {
  TestOffice o;
  to_correction(o);
  o.keys.line("1");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  // Item 1 has no guide line, so row 23 is blank until an answer is refused.
  EXPECT_EQ(o.row(23), "");
  EXPECT_EQ(o.row(24), "1 ENTER PROPERTY NUMBER >");

  struct Case {
    std::string typed;
    std::string row23;
  };
  // After a refusal row 23 holds the refused line itself or, for a number above the capacity, the
  // message about the maximum. A blank answer is refused here, although at the start of the visit
  // it means leaving.
  for (const Case& c : std::vector<Case>{{"26", "MAXIMUM IS  25"},
                                         {"0", "1 ENTER PROPERTY NUMBER > 0"},
                                         {"", "1 ENTER PROPERTY NUMBER >"},
                                         {"0.4", "1 ENTER PROPERTY NUMBER > 0.4"},
                                         {"-2", "1 ENTER PROPERTY NUMBER > -2"}}) {
    SCOPED_TRACE(c.typed);
    TestOffice p;
    to_correction(p);
    p.keys.line("1").line(c.typed);
    EXPECT_FALSE(p.run([&] { new_property_setup(p.s); }));
    EXPECT_EQ(p.row(23), c.row23);
    EXPECT_EQ(p.row(24), "1 ENTER PROPERTY NUMBER >");
  }
}

TEST(NewPropertySetup, CorrectedPropertyNumberStoresThatRecordWithItsOwnLedger) {
  TestOffice o;
  TenantFields erased = tenant_named("EMPTY");
  // Property 6 starts its ledger at 5 x 100 + 1 = 501. The pointer has to come from record 6, the
  // new target, and not from record 3, where the entry began.
  erased.LastLedgerRecord = 501;
  o.build.tenant(6, erased);
  to_correction(o);
  o.keys.line("1").line("6").line("");
  o.keys.line("N");
  ASSERT_TRUE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_FALSE(o.display.saw("NOTICE: THERE IS ALREADY"));
  const Record t = o.tenant(6);
  EXPECT_EQ(t.integer(tenant::PropertyNumber), 6);
  EXPECT_EQ(field(t, tenant::TenantName), padded("JOHN DOE", 25));
  EXPECT_EQ(t.number(tenant::LastLedgerRecord), 501.0f);
  // The number first typed leaves no trace: record 3 still equals a blank record, because nothing
  // is written before the entries are confirmed.
  EXPECT_EQ(o.tenant(3), Record(tenant::kLength));
}

// Correcting the property number to one that already has a tenant shows the
// occupied notice, as for a number typed at the start.
TEST(NewPropertySetup, CorrectionToAnOccupiedNumberShowsTheNotice) {
  TestOffice o;
  o.build.tenant(7, occupant("MARY JONES"));
  to_correction(o);
  o.keys.line("1").line("7");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  // The notice stands one row higher than at the start of a visit, where the property number
  // prompt fills row 1 above it.
  EXPECT_EQ(o.row(1), "");
  EXPECT_EQ(o.row(2), "NOTICE: THERE IS ALREADY A TENANT NAME ENTERED FOR P# 7");
  EXPECT_EQ(o.colours(2).substr(0, 76), std::string(76, 'b'));
  EXPECT_EQ(o.row(4), "        TENANT NAME: MARY JONES");
  EXPECT_EQ(o.row(8), "TO MAKE THIS PROPERTY `EMPTY' OR `VACANT', USE THE TENANT LEDGER SELECTION");
  EXPECT_EQ(o.row(9), "TYPE `Q' TO QUIT OR PRESS `ENTER' TO CONTINUE NEW PROPERTY SETUP?");
}

TEST(NewPropertySetup, QuitAtTheCorrectionNoticeKeepsTheFormerNumber) {
  TestOffice o;
  o.build.tenant(7, occupant("MARY JONES"));
  to_correction(o);
  // At the start of a visit Q leaves the whole routine. Here it gives up the new number only, and
  // the list comes back with the answers still in it.
  o.keys.line("1").line("7").line("q");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(1), "1  PROPERTY NUMBER:  3");
  EXPECT_EQ(o.row(21), "ENTER NUMBER TO BE CORRECTED OR `ENTER' TO EXIT >");
}

TEST(NewPropertySetup, QuitAtTheCorrectionNoticeStoresUnderTheFormerNumber) {
  TestOffice o;
  TenantFields mary = occupant("MARY JONES");
  mary.LastLedgerRecord = 601;
  mary.CurrentBalance = -75;
  o.build.tenant(7, mary);
  const Record before = o.tenant(7);
  to_correction(o);
  // Pointer 601 and balance -75 make any write to record 7 visible, since the complete record is
  // compared afterwards.
  o.keys.line("1").line("7").line("Q");
  o.keys.line("");   // store from the correction screen
  o.keys.line("N");  // no other property
  ASSERT_TRUE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.tenant(7), before);
  EXPECT_EQ(field(o.tenant(3), tenant::TenantName), padded("JOHN DOE", 25));
}

TEST(NewPropertySetup, ContinuingAtTheCorrectionNoticeOverwritesKeepingThatLedger) {
  TestOffice o;
  TenantFields mary = occupant("MARY JONES");
  mary.LastLedgerRecord = 601;
  mary.CurrentBalance = -75;
  o.build.tenant(7, mary);
  to_correction(o);
  o.keys.line("1").line("7").line("");
  o.keys.line("").line("N");
  ASSERT_TRUE(o.run([&] { new_property_setup(o.s); }));
  const Record t = o.tenant(7);
  EXPECT_EQ(field(t, tenant::TenantName), padded("JOHN DOE", 25));
  EXPECT_EQ(t.number(tenant::LastLedgerRecord), 601.0f);
  // Balance and pointer belong to the ledger of property 7, so they stay with the record even
  // though its tenant is replaced.
  EXPECT_EQ(t.number(tenant::CurrentBalance), -75.0f);
  EXPECT_EQ(o.tenant(3), Record(tenant::kLength));
}

TEST(NewPropertySetup, CorrectionToTheSameNumberShowsNoNotice) {
  TestOffice o;
  o.build.tenant(7, occupant("VACANT"));
  o.keys.line("7").line("");
  type_items(o, usual());
  // VACANT would bring up the notice for a different property. Typing the number already in use
  // goes straight back to the list.
  o.keys.line("N").line("1").line("7");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(1), "1  PROPERTY NUMBER:  7");
}

// ---------------------------------------------------------------------------
// Damaged records and further properties

TEST(NewPropertySetup, LedgerPointerOutsideTheBlockStartsTheLedgerAfresh) {
  struct Case {
    float last;
    float balance;
    float stored_last;
    float stored_balance;
  };
  // Property 4 owns ledger records 301 to 400.
  for (const Case& c : std::vector<Case>{{0, 0, 0, 0},
                                         {301, -20, 301, -20},
                                         {400, 15, 400, 15},
                                         {401, -20, 0, 0},
                                         {300, -20, 0, 0},
                                         {301.5f, -20, 0, 0},
                                         {-5, -20, 0, 0},
                                         {1e9f, -20, 0, 0}}) {
    SCOPED_TRACE(c.last);
    TestOffice o;
    TenantFields damaged = tenant_named("EMPTY");
    damaged.LastLedgerRecord = c.last;
    damaged.CurrentBalance = c.balance;
    o.build.tenant(4, damaged);
    // A real line at 301 lets the test show that a reset pointer leaves the ledger file as it was,
    // byte for byte.
    o.build.ledger_line(301, 4, starting_balance(-20));
    const auto ledger = o.bytes("RNLDGRFL.DAT");
    ASSERT_TRUE(set_up(o, "4", usual()));
    EXPECT_EQ(o.tenant(4).number(tenant::LastLedgerRecord), c.stored_last);
    EXPECT_EQ(o.tenant(4).number(tenant::CurrentBalance), c.stored_balance);
    EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), ledger);
    EXPECT_EQ(o.bytes("RNNAMEFL.DAT").size(), 4u * 320);
  }
}

TEST(NewPropertySetup, DamagedPropertyNumberIsStoredAsTheRecordNumber) {
  TestOffice o;
  TenantFields stray;
  // Record 4 is built carrying the number 9. If the stored number decided where to write, the file
  // would grow to 9 x 320 bytes; it stays at 4 x 320, and the field is corrected to 4.
  o.build.tenant_record(Channel::Name, 4, 9, stray);
  ASSERT_TRUE(set_up(o, "4", usual()));
  EXPECT_EQ(o.tenant(4).integer(tenant::PropertyNumber), 4);
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT").size(), 4u * 320);
}

TEST(NewPropertySetup, EnterAnotherQuestionIsAskedOnAClearedScreen) {
  TestOffice o;
  o.keys.line("3");
  type_items(o, usual());
  o.keys.line("");
  // The open question is the last thing on the screen, and the record has been stored before it is
  // asked.
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(1), "TENANT INFORMATION ENTERED - ENTER ANOTHER (Y/N)?");
  EXPECT_EQ(o.row(2), "");
}

TEST(NewPropertySetup, YesToEnterAnotherAsksTheNextPropertyNumberOnAClearedScreen) {
  TestOffice o;
  o.keys.line("3");
  type_items(o, usual());
  // A small y is enough. Row 1 then holds the property number prompt with nothing left over from
  // the first property above it.
  o.keys.line("").line("y").line("4");
  EXPECT_FALSE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(o.row(1), "1 ENTER PROPERTY NUMBER OR `ENTER' TO EXIT? 4");
  EXPECT_EQ(o.row(2), guide(22, 25));
  EXPECT_EQ(o.row(3), "2 ENTER TENANT NAME >");
}

TEST(NewPropertySetup, SeveralPropertiesInOneVisit) {
  TestOffice o;
  Typed second = usual();
  second[2] = "SECOND TENANT";
  o.keys.line("3");
  type_items(o, usual());
  // The answers for the second property follow directly in the same run, so data left from the
  // first would show up in record 4. The file is closed only when the visit ends.
  o.keys.line("").line("Y").line("4");
  type_items(o, second);
  o.keys.line("").line("N");
  ASSERT_TRUE(o.run([&] { new_property_setup(o.s); }));
  EXPECT_EQ(field(o.tenant(3), tenant::TenantName), padded("JOHN DOE", 25));
  EXPECT_EQ(field(o.tenant(4), tenant::TenantName), padded("SECOND TENANT", 25));
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

}  // namespace
}  // namespace rentora
