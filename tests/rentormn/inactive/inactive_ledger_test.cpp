// The inactive ledger screen and its commands on former tenants moved out
// through the vacate of their active ledgers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "rentormn/inactive/inactive_files.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "tests/rentormn/inactive/moved_out.h"

namespace rentora {
namespace {

using testing::bytes_of;
using testing::inactive_line;
using testing::inactive_tenant;
using testing::open_inactive;
using testing::set_inactive_pointers;
using testing::stored_blank_line;
using testing::TestOffice;
using testing::three_moved_out;
using text::fit;

// Opens the inactive files at record r and runs the ledger screen on it until the queued keys
// leave it, so the keys have to be queued before the call. A test may call it again to start a new
// session on what the last one stored.
bool show_inactive(TestOffice& o, long r) {
  open_inactive(o, r);
  return o.run([&] { show_inactive_ledger(o.s); });
}

// The keys of one added line: ENTER to add, today's date, the code, the
// amount and no remark.
void add_keys(TestOffice& o, const std::string& code, const std::string& amount) {
  // The first empty line chooses adding at the end, where "I" would choose inserting; the second
  // takes today's date, 12-23-26 in these tests.
  o.keys.type("A").line("").line("").line(code).line(amount).line("");
}

// The bytes of ledger records first to last of RNLDGROF.DAT.
std::string ledger_records(const TestOffice& o, long first, long last) {
  // Both ends are included. The tests use it to compare whole rooms before and after a command.
  // With three_moved_out a room is the tenant's lines plus fifteen spare records: 4 + 15 gives
  // records 1-19 for R# 1, 2 + 15 gives 20-36 for R# 2, and 1 + 15 gives 37-52 for R# 3.
  std::string out;
  for (long r = first; r <= last; ++r) out += bytes_of(inactive_line(o, r));
  return out;
}

// ---- Screen ------------------------------------------------------------------

TEST(InactiveLedger, ShowsTheRecordNumberTitleAndLinesOnTheWholeScreen) {
  TestOffice o;
  three_moved_out(o);
  // Kept to show that looking at a ledger and leaving it changes no byte of the name file.
  const auto names = o.bytes("RNNAMEOF.DAT");
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_NE(o.row(2).find("|ANNA BELL"), std::string::npos);
  // The owner name still ends in the old property number 3, while the row checked next carries the
  // new record number 1.
  EXPECT_NE(o.row(2).find("|" + fit("PAT OWNER", 22) + " 3 "), std::string::npos);
  EXPECT_EQ(o.row(6).substr(0, 21), "|DUE :1       R#:  1 ");
  EXPECT_EQ(o.row(8),
            std::string(23, '-') + " INACTIVE TENANT PAYMENT HISTORY " + std::string(24, '-'));
  EXPECT_EQ(o.colours(8), std::string(80, 'b'));
  EXPECT_EQ(o.row(11).substr(0, 40), "  1  11-30-26   -$100.00   STARTING BALA");
  EXPECT_EQ(o.row(14).substr(0, 3), "  4");
  // The columns from 62 on hold the running balance, here the sum of all four lines.
  EXPECT_EQ(o.row(14).substr(61), " -$175.00");
  EXPECT_EQ(o.row(15), "");
  EXPECT_EQ(o.row(16),
            std::string(9, ' ') + "(A)dd,(B)ack,(C)orrect,(D)isplay,(E)xit,(M)essage or (P)rint");
  // The listing writes the record back as it was: CurrentBalance keeps F.
  EXPECT_EQ(o.bytes("RNNAMEOF.DAT"), names);
}

TEST(InactiveLedger, DisplayTakesAnotherRecordWithoutConfirmationAndOtherKeysLeave) {
  TestOffice o;
  three_moved_out(o);
  // The "X" is no command of this screen and leaves it just as "E" would; no further key is
  // queued.
  o.keys.type("D").line("3").type("X");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_FALSE(o.display.saw("< CORRECT (Y/N/END)"));
  EXPECT_NE(o.row(2).find("|EVE FOX"), std::string::npos);
  // The shared ledger state has to follow the record now shown, or later commands would work on
  // the tenant left behind.
  EXPECT_EQ(o.s.ledger.P, 3);
}

TEST(InactiveLedger, ThirteenLinesShowTheLastInNormalModeAndPagesOfTwelveInBackMode) {
  TestOffice o;
  std::vector<LineFields> lines;
  for (int k = 1; k <= 13; ++k)
    lines.push_back({10, "RENT PAYMENT", "12-01-26", "R" + std::to_string(k)});
  o.build.property(4, testing::let_property(), lines);
  // The only tenant moved out in this office, so property 4 becomes inactive record 1.
  testing::move_out(o, 4);
  o.keys.type("B").line("").type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  // One line on row 11 and a blank row 12 put the commands on row 13; the first such frame is the
  // normal view, before "B" is pressed.
  const auto commands = o.display.frames_with(13, "         (A)dd,(B)ack");
  ASSERT_FALSE(commands.empty());
  const Screen& normal = *commands.front();
  EXPECT_EQ(normal.row_text(11).substr(0, 14), " 13  12-01-26 ");
  EXPECT_EQ(text::trim_right(normal.row_text(12)), "");
  // Back mode: lines 1-12 on rows 11-22, a blank row and the question.
  const auto back = o.display.frames_with(24, "PRESS `ENTER' TO CONTINUE OR `L' FOR LAST PAGE? ");
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.front()->row_text(11).substr(0, 5), "  1  ");
  EXPECT_EQ(text::trim_right(back.front()->row_text(22).substr(61)), "  $120.00");
  EXPECT_EQ(text::trim_right(back.front()->row_text(23)), "");
  // After ENTER the screen top is drawn again and line 13 follows it.
  EXPECT_NE(o.row(2).find("|JOHN SMITH"), std::string::npos);
  EXPECT_EQ(o.row(11).substr(0, 14), " 13  12-01-26 ");
  EXPECT_EQ(o.row(11).substr(61), "  $130.00");
}

TEST(InactiveLedger, APointerBelowTheFirstRecordListsNothingOnceThenNoTransactions) {
  TestOffice o;
  TenantFields t = testing::let_property();
  // In an inactive record CurrentBalance holds no money but the first ledger record of the
  // tenant's room, here 500. LastLedgerRecord below it means that no lines are stored.
  t.CurrentBalance = 500;
  t.LastLedgerRecord = 0;
  o.build.tenant_record(Channel::InactiveName, 1, 1, t);
  // Writing record 515 makes the ledger file long enough to cover the first record and its fifteen
  // spares, 500 to 515.
  o.build.ledger_line(515, 0, {}, Channel::InactiveLedger);
  // The "B" is there to draw the ledger a second time, since the first drawing merely repairs the
  // pointer.
  o.keys.type("B").type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  // The first listing sets the pointer to 500 - 1 = 499, the normal form of an empty ledger.
  EXPECT_EQ(inactive_tenant(o, 1).number(tenant::LastLedgerRecord), 499.0f);
  EXPECT_EQ(inactive_tenant(o, 1).number(tenant::CurrentBalance), 500.0f);
  EXPECT_EQ(text::trim_right(o.display.frames().front().row_text(11)), "");
  EXPECT_EQ(o.row(11), "NO TRANSACTIONS FOUND");
}

// Record 3 has a single line on row 11, so its messages follow on rows 13 and 14 after a blank
// row. They are looked up by the inactive record number, a number that an active property can also
// have.
TEST(InactiveLedger, ShowsTheMessagesOfItsOwnRecordFromTheInactiveMessageFile) {
  TestOffice o;
  three_moved_out(o);
  // An active message of property 3 has nothing to do with R# 3.
  o.build.message(2, 3, "ACTIVE MESSAGE", "EMP");
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 3));
  EXPECT_EQ(o.row(12), "");
  EXPECT_EQ(o.row(13), "MESSAGE 1: KEYS RETURNED");
  EXPECT_EQ(o.row(14), "MESSAGE 2: DEPOSIT HELD");
  EXPECT_FALSE(o.display.saw("ACTIVE MESSAGE"));
}

// ---- Lines -------------------------------------------------------------------

TEST(InactiveLines, AddingAnExpenseWritesTheRecordAfterTheLastLine) {
  TestOffice o;
  three_moved_out(o);
  // Records 20 to 52 are the rooms of the other two tenants; adding a line to R# 1 must not reach
  // them.
  const std::string neighbours = ledger_records(o, 20, 52);
  add_keys(o, "12", "30");
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_TRUE(o.display.saw("ENTER TRANSACTION DATE (MM-DD-YY): "));
  EXPECT_TRUE(o.display.saw("DESCRIPTION NUMBER >"));
  EXPECT_TRUE(o.display.saw("TRANSACTION AMOUNT > $"));
  EXPECT_TRUE(o.display.saw("ENTER REMARK       > "));
  const Record line = inactive_line(o, 5);
  // Code 12 is a charge, so the 30 typed without a sign is stored as -30.
  EXPECT_EQ(line.number(ledger::Amount), -30.0f);
  EXPECT_EQ(line.text(ledger::Description), fit("DEPOSIT CHARGED", 20));
  EXPECT_EQ(line.text(ledger::TransactionDate), "12-23-26");
  // The line carries the inactive record number 1, not the old property number 3.
  EXPECT_EQ(line.integer(ledger::LedgerPropertyNumber), 1);
  EXPECT_EQ(inactive_tenant(o, 1).number(tenant::LastLedgerRecord), 5.0f);
  // Adding a line moves LastLedgerRecord from 4 to 5 but leaves CurrentBalance alone, because it
  // points at the first record of the room.
  EXPECT_EQ(inactive_tenant(o, 1).number(tenant::CurrentBalance), 1.0f);
  EXPECT_EQ(ledger_records(o, 20, 52), neighbours);
}

TEST(InactiveLines, ADateWithCommasIsAskedAgainEvenAtEightCharacters) {
  TestOffice o;
  three_moved_out(o);
  // "12,20,26" has the eight characters of a date and is still refused, so the next line answers
  // the same question. The slashes of that second answer are stored as dashes.
  o.keys.type("A").line("").line("12,20,26").line("12/20/26").line("1").line("5").line("");
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_EQ(inactive_line(o, 5).text(ledger::TransactionDate), "12-20-26");
  EXPECT_EQ(inactive_line(o, 5).number(ledger::Amount), 5.0f);
}

struct FullCase {
  const char* name;
  std::vector<std::string> keys;  // lines after the command key "A"
};

void PrintTo(const FullCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs the same full ledger once through adding and once through inserting, as both need a free
// record at the end of the room.
class FullRoom : public ::testing::TestWithParam<FullCase> {};

// Works in two sessions: the first fills the room of R# 1 to its last record, 19, and the second
// tries one line more. Record 20 already belongs to R# 2, so a line written there would destroy
// the next tenant's first line.
TEST_P(FullRoom, RefusesTheNextLineAndLeavesTheNextTenantByteForByte) {
  TestOffice o;
  three_moved_out(o);
  const std::string next_tenant = ledger_records(o, 20, 52);
  // R# 1 takes fifteen more lines: its four and the fifteen spare records.
  for (int i = 0; i < 15; ++i) add_keys(o, "1", std::to_string(i + 1));
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_EQ(inactive_tenant(o, 1).number(tenant::LastLedgerRecord), 19.0f);
  // The amounts run from 1 to 15, so record 19 holding 15 shows that all the additions landed in
  // order.
  EXPECT_EQ(inactive_line(o, 19).number(ledger::Amount), 15.0f);
  // Copied between the two sessions, so the comparison below covers the refused line alone and not
  // the fifteen accepted ones.
  const auto ledger = o.bytes("RNLDGROF.DAT");
  const auto names = o.bytes("RNNAMEOF.DAT");

  o.keys.type("A");
  for (const std::string& k : GetParam().keys) o.keys.line(k);
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_TRUE(o.display.saw("CANNOT BE POSTED - LEDGER IS FULL"));
  EXPECT_EQ(o.pauses.taken().back(), 2000);
  EXPECT_EQ(o.bytes("RNLDGROF.DAT"), ledger);
  EXPECT_EQ(o.bytes("RNNAMEOF.DAT"), names);
  EXPECT_EQ(ledger_records(o, 20, 52), next_tenant);
}

// Adding answers all the questions of a line, whereas inserting is refused as soon as the line
// number is given.
INSTANTIATE_TEST_SUITE_P(AddAndInsert, FullRoom,
                         ::testing::Values(FullCase{"Add", {"", "", "1", "5", ""}},
                                           FullCase{"Insert", {"I", "2"}}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(InactiveLines, InsertingAndQuittingLeavesTheLedgerAsItWas) {
  TestOffice o;
  three_moved_out(o);
  const auto ledger = o.bytes("RNLDGROF.DAT");
  const auto names = o.bytes("RNNAMEOF.DAT");
  o.keys.type("A").line("I").line("1").line("3").line("").line("0").line("").line("").line("Q");
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_TRUE(o.display.saw("ENTER LINE# TO INSERT ABOVE OR `0' TO QUIT? "));
  EXPECT_TRUE(o.display.saw("CANNOT INSERT ABOVE FIRST LINE"));
  EXPECT_TRUE(o.display.saw("ENTER NEW DATE (MM-DD-YY): "));
  EXPECT_EQ(o.bytes("RNLDGROF.DAT"), ledger);
  EXPECT_EQ(o.bytes("RNNAMEOF.DAT"), names);
}

TEST(InactiveLines, InsertingAboveALineMovesTheLinesDownWithinTheRoom) {
  TestOffice o;
  three_moved_out(o);
  const std::string next_tenant = ledger_records(o, 20, 52);
  const Record old2 = inactive_line(o, 2);
  const Record old4 = inactive_line(o, 4);
  // After the line number come the date, the code, the amount, the remark and an ENTER that
  // confirms the line.
  o.keys.type("A").line("I").line("2").line("12-02-26").line("5").line("75").line("FIX").line("");
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_EQ(inactive_line(o, 2).number(ledger::Amount), 75.0f);
  EXPECT_EQ(inactive_line(o, 2).text(ledger::TransactionDate), "12-02-26");
  EXPECT_EQ(bytes_of(inactive_line(o, 3)), bytes_of(old2));
  EXPECT_EQ(bytes_of(inactive_line(o, 5)), bytes_of(old4));
  EXPECT_EQ(inactive_tenant(o, 1).number(tenant::LastLedgerRecord), 5.0f);
  EXPECT_EQ(ledger_records(o, 20, 52), next_tenant);
}

TEST(InactiveLines, TheFirstLineCanBeDeletedAndCorrectingTheNewFirstLineMakesItTheStart) {
  TestOffice o;
  three_moved_out(o);
  const Record old2 = inactive_line(o, 2);
  const Record old4 = inactive_line(o, 4);
  // "C", transactions, no view, line 1, DELETE.
  o.keys.type("C").line("T").line("").line("1").line("DELETE");
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_TRUE(o.display.saw("EDIT TENANT INFORMATION OR TRANSACTIONS (I OR T)? "));
  EXPECT_TRUE(o.display.saw("ENTER LINE# OR `0' TO QUIT? "));
  EXPECT_TRUE(o.display.saw("PRESS `ENTER' TO CORRECT OR TYPE `DELETE' TO ERASE THIS LINE? "));
  EXPECT_EQ(bytes_of(inactive_line(o, 1)), bytes_of(old2));
  EXPECT_EQ(bytes_of(inactive_line(o, 3)), bytes_of(old4));
  // The record left over at the end is blanked, so no second copy of the last line remains in the
  // room.
  EXPECT_EQ(bytes_of(inactive_line(o, 4)), stored_blank_line());
  EXPECT_EQ(inactive_tenant(o, 1).number(tenant::LastLedgerRecord), 3.0f);

  // Correcting line 1 with code 12 and the amount kept.
  o.keys.type("C").line("T").line("").line("1").line("").line("").line("12").line("").line("none");
  o.keys.line("").type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  const Record first = inactive_line(o, 1);
  // Code 12 gives DEPOSIT CHARGED on an added line, but on the first line of a ledger the
  // description becomes STARTING BALANCE whatever its code would say.
  EXPECT_EQ(first.text(ledger::Description), fit("STARTING BALANCE", 20));
  EXPECT_EQ(first.number(ledger::Amount), -450.0f);
  EXPECT_EQ(first.text(ledger::Remark), fit("", 11)) << "NONE in any case blanks the remark";
}

TEST(InactiveLines, DeletingTheOnlyLineEmptiesTheLedger) {
  TestOffice o;
  three_moved_out(o);
  // The "B" after the deletion forces one more display, which is needed to reach the empty ledger.
  o.keys.type("C").line("T").line("").line("1").line("DELETE").type("B").type("E");
  EXPECT_TRUE(show_inactive(o, 3));
  // The deletion leaves LastLedgerRecord 0; the next display points it
  // before the first record and the one after shows the empty ledger.
  EXPECT_EQ(inactive_tenant(o, 3).number(tenant::LastLedgerRecord), 36.0f);
  // The first record stays at 37, so the emptied ledger keeps its room and can take lines there
  // again.
  EXPECT_EQ(inactive_tenant(o, 3).number(tenant::CurrentBalance), 37.0f);
  EXPECT_EQ(o.row(11), "NO TRANSACTIONS FOUND");
}

// ---- Damaged pointers ---------------------------------------------------------

struct DamageCase {
  const char* name;
  // Written to CurrentBalance, which points at the first ledger record of the room.
  float first;
  // Written to LastLedgerRecord. Both pointers are stored as floating-point numbers, so a fraction
  // such as 20.5 can occur.
  float last;
  bool sound;  // an empty ledger that takes lines again at its own first record
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedPointers : public ::testing::TestWithParam<DamageCase> {};

// R# 2 owns records 20 to 36. Each case gives it bad pointers, tries to add a line, and then
// erases the tenant. The rooms on both sides must stay byte for byte the same through both
// commands.
TEST_P(DamagedPointers, NeverReadOrWriteOutsideTheTenantsRoom) {
  const DamageCase& c = GetParam();
  TestOffice o;
  three_moved_out(o);
  // Set after the move-out, so the ledger lines themselves are sound and only the pointers to them
  // are wrong.
  set_inactive_pointers(o, 2, c.first, c.last);
  const std::string before = ledger_records(o, 1, 19);
  const std::string after = ledger_records(o, 37, 52);
  const auto ledger = o.bytes("RNLDGROF.DAT");
  add_keys(o, "1", "99");
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 2));
  // No line of the tenants before or after is ever shown as this one's.
  EXPECT_FALSE(o.display.saw("CK 1001"));
  EXPECT_FALSE(o.display.saw("12-10-26"));
  EXPECT_EQ(ledger_records(o, 1, 19), before);
  EXPECT_EQ(ledger_records(o, 37, 52), after);
  // An unchanged size shows that no record was written past the end, as a pointer such as 70000
  // might cause.
  EXPECT_EQ(o.bytes("RNLDGROF.DAT").size(), ledger.size());
  if (c.sound) {
    // With first 20 and last 5 the ledger counts as empty, so the new line goes to record 20 and
    // LastLedgerRecord becomes 20.
    EXPECT_EQ(inactive_line(o, 20).number(ledger::Amount), 99.0f);
    EXPECT_EQ(inactive_tenant(o, 2).number(tenant::LastLedgerRecord), 20.0f);
  } else {
    EXPECT_TRUE(o.display.saw("NO TRANSACTIONS FOUND"));
    EXPECT_TRUE(o.display.saw("CANNOT BE POSTED - LEDGER IS FULL"));
    EXPECT_EQ(o.bytes("RNLDGROF.DAT"), ledger);
    // A refused ledger keeps its pointers as they were found; they are not repaired on the way.
    EXPECT_EQ(inactive_tenant(o, 2).number(tenant::CurrentBalance), c.first);
    EXPECT_EQ(inactive_tenant(o, 2).number(tenant::LastLedgerRecord), c.last);
  }

  // Erasing the record clears no line outside its room either.
  o.keys.type("C").line("I").line("EMPTY").line("").type("E");
  EXPECT_TRUE(show_inactive(o, 2));
  EXPECT_EQ(inactive_tenant(o, 2).text(tenant::TenantName), fit("EMPTY", 25));
  EXPECT_EQ(ledger_records(o, 1, 19), before);
  EXPECT_EQ(ledger_records(o, 37, 52), after);
}

// The first case is merely empty, because its last record lies below a sound first one. In the
// others the range leaves records 20 to 36 or starts at a fraction: 20 to 40 runs into the room of
// R# 3, and 3 to 21 begins among the lines of R# 1.
INSTANTIATE_TEST_SUITE_P(Pointers, DamagedPointers,
                         ::testing::Values(DamageCase{"FirstAboveLastPlusOne", 20, 5, true},
                                           DamageCase{"LastPastTheFile", 20, 9999, false},
                                           DamageCase{"LastInTheNextRoom", 20, 40, false},
                                           DamageCase{"FirstOnTheLinesBefore", 3, 21, false},
                                           DamageCase{"FirstInTheRoomAfter", 40, 41, false},
                                           DamageCase{"FirstPastTheFile", 70000, 70001, false},
                                           DamageCase{"FirstNotAWholeNumber", 20.5f, 21, false}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// ---- Tenant information ------------------------------------------------------

class EraseName : public ::testing::TestWithParam<const char*> {};

// Typing either word as the tenant name and confirming with ENTER erases the tenant. Both words
// store the name EMPTY, so one expected record fits both cases.
TEST_P(EraseName, ClearsTheLinesAndTheInformationButKeepsNumberRoomAndMessages) {
  TestOffice o;
  three_moved_out(o);
  const std::string others = ledger_records(o, 1, 19) + ledger_records(o, 37, 52);
  const auto messages = o.bytes("RNMESGOF.DAT");
  const Record before = inactive_tenant(o, 2);
  o.keys.type("C").line("I").line(GetParam()).line("").type("E");
  EXPECT_TRUE(show_inactive(o, 2));
  EXPECT_TRUE(o.display.saw("AND TRANSACTIONS FOR R# 2  (12 PINE ROAD)"));
  EXPECT_EQ(bytes_of(inactive_line(o, 20)), stored_blank_line());
  EXPECT_EQ(bytes_of(inactive_line(o, 21)), stored_blank_line());
  // The expected record starts as a copy of the old one and changes just the fields that erasing
  // clears. Comparing all bytes then also proves that the rest, such as the record number and the
  // first-record pointer, was kept.
  Record erased = before;
  erased.set_text(tenant::TenantName, "EMPTY");
  for (Field f :
       {tenant::TenantAddress, tenant::TenantCityStZip, tenant::HomePhone, tenant::WorkPhone,
        tenant::LeaseExpiration, tenant::RentDueDay, tenant::Deposit, tenant::TenantSSN,
        tenant::OwnerName, tenant::OwnerAddress, tenant::OwnerCityStZip, tenant::OwnerSSN,
        tenant::MgmtFee, tenant::RentComm, tenant::OwnerPhone, tenant::Comment}) {
    erased.set_text(f, "");
  }
  erased.set_number(tenant::MonthlyRent, 0);
  // One below the first record, 20 - 1 = 19, which marks the ledger as empty and leaves its room
  // in place.
  erased.set_number(tenant::LastLedgerRecord, 19);
  EXPECT_EQ(bytes_of(inactive_tenant(o, 2)), bytes_of(erased));
  EXPECT_EQ(ledger_records(o, 1, 19) + ledger_records(o, 37, 52), others);
  EXPECT_EQ(o.bytes("RNMESGOF.DAT"), messages);
}

INSTANTIATE_TEST_SUITE_P(EmptyAndVacant, EraseName, ::testing::Values("EMPTY", "VACANT"),
                         [](const auto& case_info) { return std::string(case_info.param); });

// Eighteen answers go through the fields, ten for the tenant and eight for the owner, and "Y"
// accepts them. An empty answer keeps the stored value, and slashes in phone and SS# are stored as
// dashes.
TEST(InactiveInformation, EditsTheFieldsWithoutNoneOrOwnerCopy) {
  TestOffice o;
  three_moved_out(o);
  const auto active = o.bytes("RNNAMEFL.DAT");
  o.keys.type("C").line("I");
  // Name, address, city, phones, lease, rent, due day, deposit, SS#.
  for (const char* k : {"vacant", "", "", "217/555/0000", "NONE", "", "1", "5", "", "123/45/6789"})
    o.keys.line(k);
  // A new owner name, then the rest kept; "ALL ENTRIES CORRECT" answered Y.
  for (const char* k : {"NEW OWNER", "", "", "", "", "", "", "", "Y"}) o.keys.line(k);
  o.keys.type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  const Record t = inactive_tenant(o, 1);
  // The words that erase a tenant are matched in capitals, so "vacant" is stored like any other
  // name and the lines stay.
  EXPECT_EQ(t.text(tenant::TenantName), fit("vacant", 25)) << "lower case is an ordinary name";
  EXPECT_EQ(t.text(tenant::HomePhone), "217-555-0000");
  EXPECT_EQ(t.text(tenant::WorkPhone), fit("NONE", 12)) << "NONE is kept as typed";
  EXPECT_EQ(t.number(tenant::MonthlyRent), 0.0f) << "a rent of 1 stores 0";
  EXPECT_EQ(t.text(tenant::RentDueDay), "05");
  EXPECT_EQ(t.text(tenant::TenantSSN), "123-45-6789");
  EXPECT_EQ(t.text(tenant::OwnerName), fit("NEW OWNER", 25));
  EXPECT_EQ(t.number(tenant::CurrentBalance), 1.0f);
  EXPECT_EQ(t.number(tenant::LastLedgerRecord), 4.0f);
  // Changing the owner name here concerns this one record: the question about all properties is
  // not asked, and the active name file keeps its bytes.
  EXPECT_FALSE(o.display.saw("CHANGE OWNER INFO ON ALL PROPERTIES"));
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), active);
}

// The rent in the record beforehand, the answer typed at the rent question, and the rent expected
// after the entries are accepted.
struct RentCase {
  const char* name;
  float stored;
  const char* typed;
  float kept;
};

void PrintTo(const RentCase& c, std::ostream* os) {
  *os << c.name;
}

class InactiveRent : public ::testing::TestWithParam<RentCase> {};

// Since 0 and ENTER both keep the old rent, a 1 is the way to enter no rent. The rule applies to
// the resulting value, so a stored rent of 1 that is kept with ENTER turns into 0 as well.
TEST_P(InactiveRent, ZeroKeepsTheRentAndARentOfOneBecomesZero) {
  const RentCase& c = GetParam();
  TestOffice o;
  three_moved_out(o);
  Record t = inactive_tenant(o, 1);
  t.set_number(tenant::MonthlyRent, c.stored);
  // Written straight to the file before the screen opens, so that the case starts from its own
  // stored rent.
  testing::write_record(o, "RNNAMEOF.DAT", 1, t);
  o.keys.type("C").line("I");
  // Every field kept but the rent (the seventh), then "ALL ENTRIES CORRECT".
  for (int field = 1; field <= 18; ++field) o.keys.line(field == 7 ? c.typed : "");
  o.keys.line("Y").type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_EQ(inactive_tenant(o, 1).number(tenant::MonthlyRent), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Answers, InactiveRent,
                         ::testing::Values(RentCase{"EnterKeeps", 450, "", 450},
                                           RentCase{"ZeroKeeps", 450, "0", 450},
                                           RentCase{"OneStoresZero", 450, "1", 0},
                                           RentCase{"ANewRent", 450, "500", 500},
                                           RentCase{"AKeptRentOfOneBecomesZero", 1, "", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Messages and print --------------------------------------------------------

TEST(InactiveMessages, AreRefusedBeyondThePropertyCapacity) {
  // The capacity of 12 properties is also the limit on message records, which makes the file quick
  // to fill.
  TestOffice o(12);
  three_moved_out(o);
  // Twelve message records in use, none of them R# 1's.
  for (long r = 2; r <= 12; ++r) {
    // Record 1 already belongs to R# 3, so these eleven bring the file to twelve. Their numbers,
    // 22 to 32, keep them clear of R# 1, which would need a thirteenth record.
    o.build.message(r, static_cast<int>(r + 20), "OTHER", "EMP", Channel::InactiveMessages);
  }
  const auto messages = o.bytes("RNMESGOF.DAT");
  o.keys.type("M").line("").line("HELLO").line("").line("K").type("E");
  EXPECT_TRUE(show_inactive(o, 1));
  EXPECT_TRUE(o.display.saw("MAXIMUM # OF MESSAGES IS 12 - PLEASE DELETE SOME"));
  EXPECT_EQ(o.pauses.taken().back(), 4000);
  EXPECT_EQ(o.bytes("RNMESGOF.DAT"), messages);
}

// ENTER at a message leads to the keep-or-erase question, and "K" is answered for both. R# 2 has
// no messages yet, so a new record is written after that of R# 3, with "EMP" standing for each
// absent message.
TEST(InactiveMessages, AreWrittenToTheInactiveMessageFileUnderTheRecordNumber) {
  TestOffice o;
  three_moved_out(o);
  const auto active = o.bytes("RNMESGFL.DAT");
  o.keys.type("M").line("").line("").line("K").line("").line("K").type("E");
  EXPECT_TRUE(show_inactive(o, 2));
  // Kept messages of a tenant without any: a record whose two messages are absent.
  ASSERT_EQ(o.bytes("RNMESGOF.DAT").size(), 2u * 123);
  EXPECT_EQ(bytes_of(o.record("RNMESGOF.DAT", 123, 2)), testing::stored_message(2, "EMP", "EMP"));
  EXPECT_EQ(o.bytes("RNMESGFL.DAT"), active);
  EXPECT_EQ(o.s.inactive_messages.entry[2], 2);
}

// The "X" brings the same question back. The "E" then erases message 1, and "NEW TEXT" becomes
// message 2, so the record ends as "EMP" and the new text.
TEST(InactiveMessages, AnAnswerOtherThanKeepOrEraseAsksThatQuestionAgain) {
  TestOffice o;
  three_moved_out(o);
  o.keys.type("M").line("").line("").line("X").line("E").line("NEW TEXT").type("E");
  EXPECT_TRUE(show_inactive(o, 3));
  EXPECT_TRUE(o.display.saw_row(24, "(K)eep or (E)rase? X"));
  // The changed messages go back to record 1, where those of R# 3 were stored before; no second
  // record is started for it.
  EXPECT_EQ(bytes_of(o.record("RNMESGOF.DAT", 123, 1)),
            testing::stored_message(3, "EMP", "NEW TEXT"));
}

TEST(InactivePrint, PrintsTheInactiveStatementAndEjectsThePage) {
  TestOffice o;
  three_moved_out(o);
  o.s.report.InterruptAnswer.clear();
  // Template, suppress, a starting date (with slashes refused), no ending
  // date, no comment, the report date.
  o.keys.type("P").line("n").line("").line("12/01/26").line("12-01-26").line("");
  o.keys.line("").line("").type("E");
  EXPECT_TRUE(show_inactive(o, 2));
  EXPECT_TRUE(
      o.display.saw("ENTER STARTING TRANSACTION DATE OR `ENTER' FOR FIRST ONE (MM-DD-YY)? "));
  EXPECT_TRUE(o.display.saw("ENTER ENDING TRANSACTION DATE OR `ENTER' FOR LAST ONE (MM-DD-YY)? "));
  EXPECT_FALSE(o.display.saw("M#"));
  const std::string printed = o.printer.bytes();
  EXPECT_NE(printed.find("R# 2 "), std::string::npos);
  // The string is split after the control codes because a hex escape takes in all hex digits that
  // follow, and the B and A of BALANCE would be read as part of \x1f.
  EXPECT_NE(printed.find("\x1b\x1f"
                         "BALANCE DUE:    $25.00\x1b\x20  (CREDIT)"),
            std::string::npos)
      << printed;
  // The form feed has to be among the last bytes, so the page is ejected after the whole statement
  // is printed.
  EXPECT_EQ(printed.substr(printed.size() - 3), "\f\r\n");
}

}  // namespace
}  // namespace rentora
