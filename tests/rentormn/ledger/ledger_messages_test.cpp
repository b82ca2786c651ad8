/*
 * Checks how a property's two messages are indexed, shown below its ledger and changed from the
 * keyboard. A test builds the message file and draws a ledger page, then show_messages sets
 * current_record from the property's record, or 0 without one. enter_messages changes that
 * property's record in place, takes a freed one or adds one at the end, and keeps the index in
 * step with the file. A text beginning with EMP counts as absent, and records after the 100th are
 * out of reach. Key answers are queued before the run, so their order must match the prompts.
 */
#include "rentormn/ledger/ledger_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "rentormn/ledger/ledger_screen.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::bytes_of;
using testing::open_ledger;
using testing::stored_message;
using testing::tenant_named;
using testing::TestOffice;

// The ledger screen of `p` listed with `lines` lines on its last page, as the
// display leaves it before the messages.
void page(TestOffice& o, int lines, int last_command_key = 0) {
  ledger_screen_top(o.s);
  // The counter runs one ahead of the lines listed. With the page start at 0 the whole listing is
  // the last page, so ten lines are stored as 11 and 0.
  o.s.ledger.line_count_plus_one = lines + 1;
  o.s.ledger.last_page_start = 0;
  o.s.ledger.last_command_key = last_command_key;
  for (int i = 1; i <= lines; ++i) o.s.con.print_line("LINE " + std::to_string(i));
}

void list_page(TestOffice& o, int p, int lines, int last_command_key = 0) {
  open_ledger(o, p);
  page(o, lines, last_command_key);
}

// Another property of the open ledgers, as the (D)isplay command shows it.
void switch_to(TestOffice& o, int p) {
  // Only the name record changes. The files and the message index stay as the previous property
  // left them, so a test can follow one index through two properties.
  o.s.files.read(Channel::Name, p);
  page(o, 1);
  show_messages(o.s);
}

void add_tenant(TestOffice& o, int p) {
  o.build.tenant(p, tenant_named("TENANT " + std::to_string(p), std::to_string(p) + " ELM ST"));
}

TEST(LedgerMessageIndex, HoldsThePropertyOfEveryRecordUpToTheLimitOf100) {
  TestOffice o;
  o.build.hold_open(true);
  for (long r = 1; r <= 105; ++r) {
    // Properties cycle through 1 to 20: record 1 gets 1 % 20 + 1 = 2, and record 100 gets 0 + 1 =
    // 1.
    o.build.message(r, static_cast<int>(r % 20 + 1), "NOTE " + std::to_string(r), "EMP");
  }
  o.build.hold_open(false);
  open_ledger(o, 1);
  // The count covers the whole file, 105 records, although the index entries stop at 100.
  EXPECT_EQ(o.s.messages.record_count, 105);
  EXPECT_EQ(o.s.messages.entry[1], 2);
  EXPECT_EQ(o.s.messages.entry[100], 1);
  // Property 7 owns records 6, 26, 46, 66 and 86, and the lowest one is the answer.
  EXPECT_EQ(message_record_of(o.s, 7), 6);
  // Build again with the file still open: it is reopened, not refused.
  build_message_index(o.s);
  EXPECT_EQ(o.s.messages.record_count, 105);
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
}

TEST(LedgerMessageIndex, RecordsPastTheLimitAreNeverShownNorTaken) {
  TestOffice o;
  add_tenant(o, 21);
  o.build.hold_open(true);
  for (long r = 1; r <= 100; ++r) o.build.message(r, 1, "IN USE", "EMP");
  // Property 21 has its only record past the limit, so it must be treated as a property without
  // messages, while the first 100 records leave no free one to take.
  o.build.message(103, 21, "BEYOND THE INDEX", "EMP");
  o.build.hold_open(false);
  const auto before = o.bytes("RNMESGFL.DAT");
  list_page(o, 21, 1);
  show_messages(o.s);
  EXPECT_EQ(o.s.messages.current_record, 0);
  EXPECT_FALSE(o.display.saw("BEYOND"));
  // ENTER starts the entry, then comes the first text. For the second message, ENTER alone leads
  // to the keep or erase question, which E answers.
  o.keys.line("").line("NEW NOTE").line("").line("E");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_TRUE(o.display.saw("MAXIMUM # OF MESSAGES IS 100 - PLEASE DELETE SOME"));
  EXPECT_EQ(o.bytes("RNMESGFL.DAT"), before);
}

struct ShowCase {
  const char* name;
  std::string message1, message2;
  std::vector<std::string> rows;  // rows 13-15 after lines 1 and 2 of the ledger
};

class ShowMessages : public ::testing::TestWithParam<ShowCase> {};

// Record 1 belongs to property 5, so current_record must become 2 for property 3. The two ledger
// lines fill rows 11 and 12, row 13 stays blank, and a lone second message moves up to row 14 but
// keeps its number.
TEST_P(ShowMessages, PrintsThePresentMessagesBelowTheLines) {
  const ShowCase& c = GetParam();
  TestOffice o;
  add_tenant(o, 3);
  add_tenant(o, 5);
  o.build.message(1, 5, "FOR ANOTHER PROPERTY", "EMP");
  o.build.message(2, 3, c.message1, c.message2);
  list_page(o, 3, 2);
  show_messages(o.s);
  EXPECT_EQ(o.s.messages.current_record, 2);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(o.row(13 + static_cast<int>(i)), c.rows[i]) << "row " << 13 + i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowMessages,
    ::testing::Values(
        ShowCase{"Both",
                 "PAYS ON THE 5TH",
                 "KEY AT OFFICE",
                 {"", "MESSAGE 1: PAYS ON THE 5TH", "MESSAGE 2: KEY AT OFFICE"}},
        ShowCase{"FirstOnly", "PAYS ON THE 5TH", "EMP", {"", "MESSAGE 1: PAYS ON THE 5TH", ""}},
        ShowCase{"SecondOnly", "EMPTY", "KEY AT OFFICE", {"", "MESSAGE 2: KEY AT OFFICE", ""}},
        ShowCase{"TextBeginningWithEmpIsAbsent", "EMPLOYER PAYS RENT", "EMP", {"", "", ""}},
        ShowCase{"SpacesArePresent", "", "EMP", {"", "MESSAGE 1:", ""}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ShowMessagesFor, APropertyWithoutARecordShowsNothing) {
  TestOffice o;
  add_tenant(o, 3);
  o.build.message(1, 5, "FOR ANOTHER PROPERTY", "EMP");
  list_page(o, 3, 2);
  // A record left over from an earlier property. If show_messages did not reset it to 0, the
  // message of property 5 would appear here.
  o.s.messages.current_record = 1;
  show_messages(o.s);
  EXPECT_EQ(o.s.messages.current_record, 0);
  EXPECT_EQ(o.row(13), "");
  EXPECT_EQ(o.row(14), "");
}

TEST(ShowMessagesFor, AFullLastPageBreaksBeforeTheMessagesOnAFreshWindow) {
  TestOffice o;
  add_tenant(o, 3);
  o.build.message(1, 3, "PAYS ON THE 5TH", "KEY AT OFFICE");
  // Ten lines are the smallest page that forces the break.
  list_page(o, 3, 10);
  o.keys.line("");
  EXPECT_TRUE(o.run([&] { show_messages(o.s); }));
  EXPECT_TRUE(o.display.saw("PRESS `ENTER' TO CONTINUE? "));
  // The screen top is drawn again and the messages start the cleared window.
  EXPECT_NE(o.row(1).find("TENANT INFORMATION"), std::string::npos);
  // The window starts at row 11 and the messages are preceded by a blank line, as they are after a
  // listing without a break.
  EXPECT_EQ(o.row(11), "");
  EXPECT_EQ(o.row(12), "MESSAGE 1: PAYS ON THE 5TH");
  EXPECT_EQ(o.row(13), "MESSAGE 2: KEY AT OFFICE");
}

struct BreakCase {
  const char* name;
  int lines;
  int command_key;
  bool breaks;
};

class MessageBreak : public ::testing::TestWithParam<BreakCase> {};

// The limit lies between nine and ten lines. Command key B suppresses the break even with twelve
// lines, while D does not.
TEST_P(MessageBreak, ComesOnlyAfterTenOrMoreLinesOfANormalListing) {
  const BreakCase& c = GetParam();
  TestOffice o;
  add_tenant(o, 3);
  o.build.message(1, 3, "PAYS ON THE 5TH", "EMP");
  list_page(o, 3, c.lines, c.command_key);
  // Queued in every case but used up only when the break asks for it, so keys left over prove that
  // no question came.
  o.keys.line("");
  EXPECT_TRUE(o.run([&] { show_messages(o.s); }));
  EXPECT_EQ(o.display.saw("PRESS `ENTER' TO CONTINUE"), c.breaks);
  EXPECT_EQ(o.keys.empty(), c.breaks);
  EXPECT_NE(o.screen().find("MESSAGE 1: PAYS ON THE 5TH"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageBreak,
                         ::testing::Values(BreakCase{"NineLines", 9, 0, false},
                                           BreakCase{"TenLines", 10, 0, true},
                                           BreakCase{"TwelveLines", 12, 'D', true},
                                           BreakCase{"BackModeTwelveLines", 12, 'B', false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Message entry -----------------------------------------------------------

TEST(EnterMessages, QuitChangesNothing) {
  TestOffice o;
  add_tenant(o, 3);
  o.build.message(1, 3, "PAYS ON THE 5TH", "EMP");
  const auto before = o.bytes("RNMESGFL.DAT");
  list_page(o, 3, 1);
  // Quitting works in lower case too, and must restore the full window of rows 1 to 24 besides
  // leaving the file alone.
  o.keys.line("q");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_EQ(o.bytes("RNMESGFL.DAT"), before);
  EXPECT_EQ(o.s.con.screen().window_top(), 1);
  EXPECT_EQ(o.s.con.screen().window_bottom(), 24);
}

TEST(EnterMessages, AsksEachMessageUnderItsGuideInTheBottomRows) {
  TestOffice o;
  add_tenant(o, 3);
  list_page(o, 3, 1);
  o.keys.line("").line("FIRST NOTE");
  // The keys run out at the second message, so the run does not finish and the screen is left as
  // it stands at that prompt.
  EXPECT_FALSE(o.run([&] { enter_messages(o.s); }));
  EXPECT_TRUE(o.display.saw("PRESS `ENTER' TO ENTER NEW MESSAGE OR `Q' TO QUIT? "));
  // The asterisks mark the 60 characters a message may have. They start after 15 spaces because
  // \"NEW MESSAGE 2: \" with its closing space is 15 characters wide, so typed text lies right
  // under them.
  EXPECT_EQ(o.row(23), std::string(15, ' ') + std::string(60, '*'));
  EXPECT_EQ(o.row(24), "NEW MESSAGE 2:");
  EXPECT_EQ(o.s.con.screen().window_top(), 23);
}

TEST(EnterMessages, APropertyWithoutARecordGetsANewOne) {
  TestOffice o;
  add_tenant(o, 3);
  add_tenant(o, 5);
  o.build.message(1, 5, "FOR ANOTHER PROPERTY", "EMP");
  list_page(o, 3, 1);
  show_messages(o.s);
  o.keys.line("").line("PAYS ON THE 5TH").line("KEY AT OFFICE");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_EQ(bytes_of(o.message_record(2)), stored_message(3, "PAYS ON THE 5TH", "KEY AT OFFICE"));
  // Records are 123 bytes long, so this size shows that exactly one was added. The index entry and
  // the count must follow at once, or the next lookup would miss the new record.
  EXPECT_EQ(o.bytes("RNMESGFL.DAT").size(), 2u * 123);
  EXPECT_EQ(o.s.messages.entry[2], 3);
  EXPECT_EQ(o.s.messages.record_count, 2);
  EXPECT_EQ(o.s.con.screen().window_top(), 1);
  EXPECT_EQ(o.s.con.screen().window_bottom(), 24);
}

TEST(EnterMessages, TheFirstRecordOfAnEmptyFileIsRecordOne) {
  TestOffice o;
  add_tenant(o, 3);
  list_page(o, 3, 1);
  show_messages(o.s);
  // Both messages start out absent, and the lower-case k is accepted.
  o.keys.line("").line("PAYS ON THE 5TH").line("").line("k");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  // "K" for a property without messages keeps the second message absent.
  EXPECT_EQ(bytes_of(o.message_record(1)), stored_message(3, "PAYS ON THE 5TH", "EMP"));
  EXPECT_EQ(o.s.messages.record_count, 1);
  EXPECT_EQ(o.s.messages.entry[1], 3);
}

// An unknown answer leads back to the message prompt and not to the keep or erase question, which
// is why another ENTER stands between X and K. Erasing writes EMP over the text, and the unchanged
// file size shows that no record was added.
TEST(EnterMessages, KeepAndEraseChangeTheOwnRecordInPlace) {
  TestOffice o;
  add_tenant(o, 3);
  add_tenant(o, 5);
  o.build.message(1, 5, "FOR ANOTHER PROPERTY", "EMP");
  o.build.message(2, 3, "PAYS ON THE 5TH", "KEY AT OFFICE");
  list_page(o, 3, 1);
  show_messages(o.s);
  // Message 1: ENTER, an unknown answer (asked again), then Keep; message 2: Erase.
  o.keys.line("").line("").line("X").line("").line("K").line("").line("E");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_EQ(bytes_of(o.message_record(2)), stored_message(3, "PAYS ON THE 5TH", "EMP"));
  EXPECT_EQ(o.bytes("RNMESGFL.DAT").size(), 2u * 123);
  EXPECT_TRUE(o.display.saw("(K)eep or (E)rase? "));
}

// The limit is tried from both sides: 61 characters bring the prompt back, 60 are stored whole. A
// longer text is refused and not cut.
TEST(EnterMessages, AMessageLongerThan60IsAskedAgain) {
  TestOffice o;
  add_tenant(o, 3);
  list_page(o, 3, 1);
  o.keys.line("").line(std::string(61, 'A')).line(std::string(60, 'B')).line("").line("E");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_EQ(bytes_of(o.message_record(1)), stored_message(3, std::string(60, 'B'), "EMP"));
}

// Erasing both messages frees record 2, and property 9 then gets that one instead of a third, so
// the file stays at two records. The index must drop property 3 as well, or it would go on finding
// a record that now belongs to 9.
TEST(EnterMessages, AFreedRecordIsTakenByTheNextPropertyWithoutMessages) {
  TestOffice o;
  add_tenant(o, 3);
  add_tenant(o, 9);
  o.build.message(1, 5, "FOR ANOTHER PROPERTY", "EMP");
  o.build.message(2, 3, "PAYS ON THE 5TH", "KEY AT OFFICE");
  list_page(o, 3, 1);
  show_messages(o.s);
  o.keys.line("").line("").line("E").line("").line("E");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));

  switch_to(o, 9);
  o.keys.line("").line("NEW TENANT NOTE").line("").line("E");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_EQ(bytes_of(o.message_record(2)), stored_message(9, "NEW TENANT NOTE", "EMP"));
  EXPECT_EQ(o.bytes("RNMESGFL.DAT").size(), 2u * 123);
  EXPECT_EQ(o.s.messages.entry[2], 9);
  EXPECT_EQ(message_record_of(o.s, 3), 0);
}

// All 100 records are in use. Property 3 has none and is refused with the file untouched, but
// property 4 owns record 100 and needs no free one, so its change goes through.
TEST(EnterMessages, AFullFileRefusesANewRecordButLetsARecordChange) {
  TestOffice o;
  add_tenant(o, 3);
  add_tenant(o, 4);
  o.build.hold_open(true);
  for (long r = 1; r <= 99; ++r) o.build.message(r, 20, "IN USE " + std::to_string(r), "EMP");
  o.build.message(100, 4, "OLD NOTE", "EMP");
  o.build.hold_open(false);
  const auto before = o.bytes("RNMESGFL.DAT");

  list_page(o, 3, 1);
  show_messages(o.s);
  o.keys.line("").line("NO ROOM").line("").line("E");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_TRUE(o.display.saw("MAXIMUM # OF MESSAGES IS 100 - PLEASE DELETE SOME"));
  // Exactly one pause is taken, so the refusal stays on the screen for a while before the entry
  // ends.
  EXPECT_EQ(o.pauses.taken(), std::vector<int>{4000});
  EXPECT_EQ(o.bytes("RNMESGFL.DAT"), before);

  switch_to(o, 4);
  o.keys.line("").line("NEW NOTE").line("").line("K");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_EQ(bytes_of(o.message_record(100)), stored_message(4, "NEW NOTE", "EMP"));
  EXPECT_EQ(o.bytes("RNMESGFL.DAT").size(), 100u * 123);
}

// Goes through show_ledger instead of calling the message functions directly. M opens the entry
// and the ledger is drawn again afterwards with the new message. The first E erases message 2, the
// last one leaves the ledger.
TEST(EnterMessages, TheLedgerCommandMShowsTheNewMessagesOnTheRedisplay) {
  TestOffice o;
  add_tenant(o, 3);
  open_ledger(o, 3);
  o.keys.type("M").line("").line("PAYS ON THE 5TH").line("").line("E").type("E");
  EXPECT_TRUE(o.run([&] { show_ledger(o.s); }));
  EXPECT_TRUE(o.display.saw("MESSAGE 1: PAYS ON THE 5TH"));
  EXPECT_EQ(bytes_of(o.message_record(1)), stored_message(3, "PAYS ON THE 5TH", "EMP"));
}

// Typed text is not checked against the absent mark. It is stored as entered and the record still
// belongs to the property, so current_record is 1, yet nothing is printed below the lines.
TEST(EnterMessages, MessagesBeginningWithEmpAreStoredButNeverShown) {
  TestOffice o;
  add_tenant(o, 3);
  list_page(o, 3, 1);
  o.keys.line("").line("EMPLOYER PAYS").line("EMP NOTE");
  EXPECT_TRUE(o.run([&] { enter_messages(o.s); }));
  EXPECT_EQ(bytes_of(o.message_record(1)), stored_message(3, "EMPLOYER PAYS", "EMP NOTE"));
  page(o, 1);
  show_messages(o.s);
  EXPECT_EQ(o.s.messages.current_record, 1);
  EXPECT_EQ(o.row(13), "");
}

}  // namespace
}  // namespace rentora
