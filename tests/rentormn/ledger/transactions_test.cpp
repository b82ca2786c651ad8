/*
 * Drives the ledger screen of a test office with scripted keys and then checks the stored records,
 * the tenant's fields and the rows on display. Keys and data have to be queued before
 * show_ledger_of runs; it gives true when the keys end with the exit command and false when they
 * run out at a prompt, which leaves that prompt on the screen to inspect. Property p owns ledger
 * records (p-1)*100+1 to p*100, and LastLedgerRecord is the absolute number of the last one in
 * use. Many tests therefore compare whole-file bytes, or the first record of the next block, to
 * show that a command stayed inside its own block.
 */
#include "rentormn/ledger/transactions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "support/case_names.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::bytes_of;
using testing::show_ledger_of;
using testing::stored_blank_line;
using testing::stored_ledger_line;
using testing::tenant_named;
using testing::TestOffice;
using text::fit;

// n lines: the starting balance, then payments of 10, 20, 30 ... with their
// line number as the remark.
std::vector<LineFields> lines_of(int n) {
  // An empty ledger needs its own return, because the vector below already starts with one line.
  if (n == 0) return {};
  std::vector<LineFields> lines{{-120, "STARTING BALANCE", "12-01-26", ""}};
  for (int k = 2; k <= n; ++k) {
    lines.push_back(
        {10.0f * static_cast<float>(k - 1), "RENT PAYMENT", "12-02-26", "L" + std::to_string(k)});
  }
  return lines;
}

// The 50 stored bytes of record n of the ledger file.
std::string line_bytes(const TestOffice& o, long n) {
  return bytes_of(o.ledger_line(n));
}

// Keys of an addition: command "A", ENTER for add, then the four entries.
void add_keys(TestOffice& o, const std::string& date, const std::string& code,
              const std::string& amount, const std::string& remark) {
  // The first empty line answers the add-or-insert prompt, not the date. An empty date takes the
  // office's current date, which the tests see as 12-23-26.
  o.keys.type("A").line("").line(date).line(code).line(amount).line(remark);
}

// Cuts the field out of the record undecoded, so a test can check the stored encoding itself as
// well as any filler byte, which a decoded number would not show.
std::vector<std::uint8_t> mbf_bytes(const Record& r, Field f) {
  return std::vector<std::uint8_t>(r.bytes().begin() + static_cast<long>(f.offset),
                                   r.bytes().begin() + static_cast<long>(f.offset + f.width));
}

// Property 3 has no lines, so its first one must land on record (3-1)*100+1 = 201, not on the
// record after the last one in the file.
TEST(AddTransaction, TheFirstLineOfAnEmptyLedgerGoesToTheBlocksFirstRecord) {
  TestOffice o;
  o.build.property(3, tenant_named("JOHN SMITH"), {});
  add_keys(o, "", "10", "450", "DEC RENT");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 3));
  // In MBF the last byte is the exponent with a bias of 128 and the top bit of the byte before it
  // is the sign. E1 89 gives 225/256 * 2^9 = 450 with the sign set, so the expense was stored as
  // -450.
  EXPECT_EQ(line_bytes(o, 201), stored_ledger_line(std::string("\x00\x00\xE1\x89", 4),
                                                   "RENT CHARGED", "12-23-26", 3, "DEC RENT"));
  const Record t = o.tenant(3);
  // 49 88 decodes to 201/256 * 2^8 = 201, the absolute record number and not a count of 1. The
  // field is five bytes wide, so a blank follows the four bytes of the number.
  EXPECT_EQ(mbf_bytes(t, tenant::LastLedgerRecord),
            (std::vector<std::uint8_t>{0, 0, 0x49, 0x88, ' '}));
  EXPECT_FLOAT_EQ(t.number(tenant::CurrentBalance), -450);
  // The file grows just far enough to hold record 201, with 50 bytes to each record.
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT").size(), 201u * 50);
}

// Each office stops one prompt later than the one before, because the keys end there and the
// screen keeps what was last drawn.
TEST(AddTransaction, AsksOnRowTwentyFiveThenShowsTheCodeTable) {
  TestOffice o;
  o.build.property(3, tenant_named("JOHN SMITH"), lines_of(2));
  o.keys.type("A");
  EXPECT_FALSE(show_ledger_of(o, 3));
  EXPECT_EQ(o.row(25), "PRESS `ENTER' TO ADD OR `I' TO INSERT >");
  TestOffice date;
  date.build.property(3, tenant_named("JOHN SMITH"), lines_of(2));
  date.keys.type("A").line("");
  EXPECT_FALSE(show_ledger_of(date, 3));
  EXPECT_EQ(date.row(25), "12-23-26      ENTER TRANSACTION DATE (MM-DD-YY) >");
  TestOffice table;
  table.build.property(3, tenant_named("JOHN SMITH"), lines_of(2));
  table.keys.type("A").line("").line("");
  EXPECT_FALSE(show_ledger_of(table, 3));
  EXPECT_EQ(table.row(1), std::string(12, ' ') + "  INCOME" + std::string(27, ' ') + "  EXPENSES");
  EXPECT_EQ(table.row(3),
            std::string(9, ' ') + "1 RENT PAYMENT" + std::string(21, ' ') + "10 RENT CHARGED");
  EXPECT_EQ(table.row(13), std::string(9, ' ') + "ENTER DESCRIPTION NUMBER >");
}

// One amount entry: the description code, the amount as typed, and the signed value expected in
// the record.
struct SignCase {
  const char* code;
  const char* typed;
  float stored;
};

class AddedAmount : public ::testing::TestWithParam<SignCase> {};

// The new line is the third of property 3, hence record 203. The sign is applied to what was
// typed, so code 10 turns 450 into -450 but also -450 into 450.
TEST_P(AddedAmount, IncomeKeepsTheSignExpenseNegates) {
  const SignCase& c = GetParam();
  TestOffice o;
  o.build.property(3, tenant_named("JOHN SMITH"), lines_of(2));
  add_keys(o, "", c.code, c.typed, "");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 3));
  const Record line = o.ledger_line(203);
  // Exact comparison works here because every expected amount, 0.5 included, has an exact binary
  // form.
  EXPECT_EQ(line.number(ledger::Amount), c.stored) << c.code << " " << c.typed;
  EXPECT_EQ(line.integer(ledger::LedgerPropertyNumber), 3);
  EXPECT_FLOAT_EQ(o.tenant(3).number(tenant::LastLedgerRecord), 203);
  // The balance of the two existing lines is -110, so code 10 with 450 must leave -560.
  EXPECT_FLOAT_EQ(o.tenant(3).number(tenant::CurrentBalance), -110 + c.stored);
}

// An empty amount is stored as zero under either kind of code, and 12ABC is read up to its first
// letter, giving 12.
INSTANTIATE_TEST_SUITE_P(Codes, AddedAmount,
                         ::testing::Values(SignCase{"10", "450", -450}, SignCase{"3", "450", 450},
                                           SignCase{"10", "-450", 450},
                                           SignCase{"18", "0.5", -0.5f}, SignCase{"9", "", 0},
                                           SignCase{"10", "", 0}, SignCase{"1", "12ABC", 12},
                                           SignCase{"1", "1200", 1200}),
                         [](const auto& i) {
                           // GoogleTest accepts only unique names of letters, digits and
                           // underscores, so code and amount are combined into one suitable name.
                           return testing::case_name_of("code", i.param.code, "amount",
                                                       i.param.typed);
                         });

TEST(AddTransaction, EntriesAreAskedAgainUntilValid) {
  TestOffice o;
  o.build.property(3, tenant_named("JOHN SMITH"), lines_of(2));
  // Dates: 6 characters, a comma; codes: out of range, a fraction, not a
  // number; amount with a thousands comma; a remark of 12 characters.
  o.keys.type("A").line("");
  // The first two dates are refused and asked again. The third is accepted with slashes but stored
  // with dashes, as 06-01-26.
  o.keys.line("6/1/26").line("12,1,26").line("06/01/26");
  // Code 0 is refused for an addition, as there is no old line whose description it could keep;
  // insertion and correction accept it.
  o.keys.line("19").line("0").line("5.5").line("abc").line("3");
  o.keys.line("1,200").line("1200");
  // The remark field holds 11 characters, so the 12-character remark is refused rather than cut
  // short.
  o.keys.line("TWELVE CHARS").line("ELEVEN CHAR");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 3));
  EXPECT_EQ(line_bytes(o, 203), stored_ledger_line(std::string("\x00\x00\x16\x8B", 4),
                                                   "DEPOSIT PAID", "06-01-26", 3, "ELEVEN CHAR"));
}

// Record 100 is the last of property 1's block, and a further line would overwrite record 101, the
// starting balance of property 2. The refusal shows its notice for a single pause of 2000 and
// leaves the file as it was.
TEST(AddTransaction, ALedgerOfOneHundredLinesIsFull) {
  TestOffice o;
  o.build.property(1, tenant_named("JOHN SMITH"), lines_of(100));
  o.build.property(2, tenant_named("ANNA BROWN"), lines_of(3));
  const auto before = o.bytes("RNLDGRFL.DAT");
  add_keys(o, "", "1", "50", "");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  EXPECT_TRUE(o.display.saw("LEDGER IS FULL"));
  EXPECT_EQ(o.pauses.taken(), std::vector<int>{2000});
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), before);
  EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 100);
}

// Tests the limit from just below: the first addition takes record 100, and the second would need
// record 101 and is refused.
TEST(AddTransaction, NinetyNineLinesTakeExactlyOneMore) {
  TestOffice o;
  o.build.property(1, tenant_named("JOHN SMITH"), lines_of(99));
  o.build.property(2, tenant_named("ANNA BROWN"), lines_of(3));
  const std::string next_block = line_bytes(o, 101);
  add_keys(o, "", "1", "50", "");
  add_keys(o, "", "1", "60", "");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  EXPECT_FLOAT_EQ(o.ledger_line(100).number(ledger::Amount), 50);
  EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 100);
  EXPECT_EQ(line_bytes(o, 101), next_block);
  EXPECT_TRUE(o.display.saw("LEDGER IS FULL"));
}

// Property 1 with five lines, property 2 after it, so that the ledger file
// goes on past property 1's block.
void five_lines(TestOffice& o) {
  o.build.property(1, tenant_named("JOHN SMITH"), lines_of(5));
  o.build.property(2, tenant_named("ANNA BROWN"), lines_of(2));
}

// An insertion pushes the chosen line and all after it down by one record, so the old records are
// saved first for comparison.
TEST(InsertTransaction, AboveLineTwoMovesTheLinesDown) {
  TestOffice o;
  five_lines(o);
  std::vector<std::string> old;
  for (long r = 1; r <= 5; ++r) old.push_back(line_bytes(o, r));
  // The number typed is that of the line which will end up below the new one. The last empty line
  // in the next statement accepts the entry.
  o.keys.type("A").line("I").line("2");
  o.keys.line("12-10-26").line("11").line("25").line("").line("");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  EXPECT_EQ(line_bytes(o, 1), old[0]);
  EXPECT_EQ(line_bytes(o, 2), stored_ledger_line(std::string("\x00\x00\xC8\x85", 4),
                                                 "LATE FEE CHARGED", "12-10-26", 1, ""));
  for (long r = 3; r <= 6; ++r)
    EXPECT_EQ(line_bytes(o, r), old[static_cast<std::size_t>(r - 2)]) << r;
  EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 6);
  EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::CurrentBalance), -120 + 100 - 25);
  // Record 101 belongs to property 2 and must not take part in the move.
  EXPECT_EQ(o.ledger_line(101).text(ledger::Description), fit("STARTING BALANCE", 20));
}

// The line being pushed down supplies the defaults for date, description and amount, but not for
// the remark. Code 0 keeps the description.
TEST(InsertTransaction, TheEntryShowsTheOldLineAsDefaultsAndEmptyKeepsThem) {
  TestOffice o;
  five_lines(o);
  o.keys.type("A").line("I").line("3");
  EXPECT_FALSE(show_ledger_of(o, 1));
  EXPECT_EQ(o.row(25), "12-02-26      ENTER NEW DATE (MM-DD-YY) >");
  TestOffice entry;
  five_lines(entry);
  entry.keys.type("A").line("I").line("3").line("").line("0").line("").line("").line("");
  entry.keys.type("E");
  EXPECT_TRUE(show_ledger_of(entry, 1));
  // Date, description and amount of the old line 3; an empty remark is blank.
  EXPECT_EQ(line_bytes(entry, 3), stored_ledger_line(std::string("\x00\x00\x20\x85", 4),
                                                     "RENT PAYMENT", "12-02-26", 1, ""));
  EXPECT_EQ(entry.ledger_line(4).text(ledger::Remark), fit("L3", 11));
}

// Answering the accept question with Q in either case abandons the insertion, so neither the
// records nor the line count may differ after the exit.
TEST(InsertTransaction, QuitLeavesTheLedgerExactlyAsBefore) {
  for (const char* quit : {"Q", "q"}) {
    TestOffice o;
    five_lines(o);
    const auto ledger_before = o.bytes("RNLDGRFL.DAT");
    o.keys.type("A").line("I").line("2");
    o.keys.line("12-10-26").line("11").line("25").line("").line(quit);
    o.keys.type("E");
    EXPECT_TRUE(show_ledger_of(o, 1));
    EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), ledger_before) << quit;
    EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 5);
  }
}

// N discards the first set of entries and starts over from the date. Only the second set may reach
// the file, and the count rises by one, to 6, not by two.
TEST(InsertTransaction, NoAtTheAcceptQuestionEntersTheLineAgain) {
  TestOffice o;
  five_lines(o);
  o.keys.type("A").line("I").line("2");
  o.keys.line("12-10-26").line("11").line("25").line("").line("N");
  o.keys.line("12-11-26").line("1").line("30").line("X").line("");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  EXPECT_EQ(line_bytes(o, 2), stored_ledger_line(std::string("\x00\x00\x70\x85", 4), "RENT PAYMENT",
                                                 "12-11-26", 1, "X"));
  EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 6);
}

// Describes a ledger size and the line numbers to try on it. The numbers go in through type(), so
// each one carries its own carriage return as ENTER; an empty notice means that no notice is
// checked.
struct InsertLineCase {
  int lines;
  const char* typed;  // the line numbers refused before ENTER quits
  const char* notice;
};

class InsertLineNumber : public ::testing::TestWithParam<InsertLineCase> {};

TEST_P(InsertLineNumber, RefusedNumbersChangeNothing) {
  const InsertLineCase& c = GetParam();
  TestOffice o;
  o.build.property(1, tenant_named("JOHN SMITH"), lines_of(c.lines));
  const auto before = o.bytes("RNLDGRFL.DAT");
  o.keys.type("A").line("I").type(c.typed).line("").type("E");
  EXPECT_TRUE(show_ledger_of(o, 1)) << c.typed;
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), before) << c.typed;
  if (*c.notice) {
    EXPECT_TRUE(o.display.saw(c.notice)) << c.typed;
  }
  // The date prompt follows an accepted line number, so its absence shows that none of the numbers
  // got through.
  EXPECT_FALSE(o.display.saw("ENTER NEW DATE")) << c.typed;
}

// With five lines, 6 is refused as well, because insertion needs an existing line to go above. An
// empty ledger has no such line, and a full one has no record left to move the last line into.
INSTANTIATE_TEST_SUITE_P(
    Numbers, InsertLineNumber,
    ::testing::Values(InsertLineCase{5, "1\r", "CANNOT INSERT ABOVE FIRST LINE"},
                      InsertLineCase{5, "6\r7\r-2\r2.5\r", ""}, InsertLineCase{0, "1\r2\r", ""},
                      InsertLineCase{100, "50\r", "LEDGER IS FULL"}),
    [](const auto& i) { return testing::case_name_of(i.param.lines, "lines", i.param.notice); });

TEST(InsertTransaction, TheFirstLineNoticeIsHeldOnTheRow) {
  TestOffice o;
  five_lines(o);
  o.keys.type("A").line("I").line("1").line("").type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  EXPECT_EQ(o.pauses.taken(), std::vector<int>{2000});
}

// Keys to correct line n: command "C", "T", ENTER for no view, the line
// number, ENTER to correct, then the entries.
void correct_keys(TestOffice& o, const std::string& n) {
  o.keys.type("C").line("T").line("").line(n).line("");
}

// Lines 1-3: the starting balance, a payment, a rent charge.
void three_lines(TestOffice& o) {
  o.build.property(1, tenant_named("JOHN SMITH"),
                   {{-120, "STARTING BALANCE", "12-01-26", ""},
                    {450, "RENT PAYMENT", "12-05-26", "CHECK 1041"},
                    {-450, "RENT CHARGED", "12-01-26", "DEC"}});
}

// The keys stop at the date prompt, with the chosen line still on row 2 above it.
TEST(CorrectTransaction, ShowsTheLineInTheBarColours) {
  TestOffice o;
  three_lines(o);
  correct_keys(o, "3");
  EXPECT_FALSE(show_ledger_of(o, 1));
  EXPECT_EQ(o.row(2), " 3 12-01-26   -450 " + std::string(9, ' ') + fit("RENT CHARGED", 20) +
                          std::string(8, ' ') + "DEC");
  // The bar runs over the first 68 of the 80 columns, well past the remark DEC, which ends at
  // column 59; the other 12 keep the normal colour.
  EXPECT_EQ(o.colours(2), std::string(68, 'b') + std::string(12, 'n'));
  EXPECT_EQ(o.row(3), "");
  EXPECT_EQ(o.row(4), "PRESS `ENTER' TO CORRECT OR TYPE `DELETE' TO ERASE THIS LINE >");
  EXPECT_EQ(o.row(5), "");
  EXPECT_EQ(o.row(6), "12-01-26      ENTER NEW DATE (MM-DD-YY) >");
}

// One correction of a line from three_lines: the four entries as typed, then the four values
// expected in the record. An empty entry asks to keep the old value.
struct CorrectionCase {
  const char* what;
  const char* line;
  const char* date;
  const char* code;
  const char* amount;
  const char* remark;
  float stored_amount;
  const char* stored_description;
  const char* stored_date;
  const char* stored_remark;
};

class LineCorrection : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(LineCorrection, StoresTheCorrectedLine) {
  const CorrectionCase& c = GetParam();
  TestOffice o;
  three_lines(o);
  correct_keys(o, c.line);
  // The fifth, empty line accepts the correction; without it nothing would be stored.
  o.keys.line(c.date).line(c.code).line(c.amount).line(c.remark).line("");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 1)) << c.what;
  const Record line = o.ledger_line(std::stol(c.line));
  EXPECT_EQ(line.number(ledger::Amount), c.stored_amount) << c.what;
  EXPECT_EQ(line.text(ledger::Description), fit(c.stored_description, 20)) << c.what;
  EXPECT_EQ(line.text(ledger::TransactionDate), c.stored_date) << c.what;
  EXPECT_EQ(line.text(ledger::Remark), fit(c.stored_remark, 11)) << c.what;
  EXPECT_EQ(line.integer(ledger::LedgerPropertyNumber), 1) << c.what;
  EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 3) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineCorrection,
    ::testing::Values(
        CorrectionCase{"all kept", "3", "", "0", "", "", -450, "RENT CHARGED", "12-01-26", "DEC"},
        CorrectionCase{"expense code, empty amount", "3", "", "10", "", "", -450, "RENT CHARGED",
                       "12-01-26", "DEC"},
        CorrectionCase{"expense code negates", "3", "", "11", "500", "", -500, "LATE FEE CHARGED",
                       "12-01-26", "DEC"},
        CorrectionCase{"code 0 stores as typed", "3", "", "0", "500", "", 500, "RENT CHARGED",
                       "12-01-26", "DEC"},
        CorrectionCase{"zero typed", "3", "", "3", "0", "", 0, "DEPOSIT PAID", "12-01-26", "DEC"},
        CorrectionCase{"income code", "2", "12/15/26", "1", "300", "NEW", 300, "RENT PAYMENT",
                       "12-15-26", "NEW"},
        CorrectionCase{"NONE blanks the remark", "2", "", "0", "", "NONE", 450, "RENT PAYMENT",
                       "12-05-26", ""},
        CorrectionCase{"none in lower case is a remark", "2", "", "0", "", "none", 450,
                       "RENT PAYMENT", "12-05-26", "none"},
        CorrectionCase{"line 1, expense code", "1", "", "10", "-75", "", -75, "STARTING BALANCE",
                       "12-01-26", ""},
        CorrectionCase{"line 1, income code", "1", "12-31-25", "3", "80", "", 80,
                       "STARTING BALANCE", "12-31-25", ""},
        CorrectionCase{"line 1, code 0, empty amount", "1", "", "0", "", "", -120,
                       "STARTING BALANCE", "12-01-26", ""}),
    testing::named_by(&CorrectionCase::what));

TEST(CorrectTransaction, EntriesAreAskedAgainUntilValid) {
  TestOffice o;
  three_lines(o);
  correct_keys(o, "2");
  o.keys.line("1/5/26").line("1,5").line("01-05-26");
  o.keys.line("19").line("2.5").line("-1").line("2");
  o.keys.line("1,000").line("1000");
  // The long remark is refused, and the empty one after it keeps CHECK 1041, unlike in an
  // insertion, where an empty remark is stored blank.
  o.keys.line("TWELVE CHARS").line("");
  o.keys.line("").type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  const Record line = o.ledger_line(2);
  EXPECT_EQ(line.text(ledger::TransactionDate), "01-05-26");
  EXPECT_EQ(line.text(ledger::Description), fit("LATE FEE PAID", 20));
  EXPECT_FLOAT_EQ(line.number(ledger::Amount), 1000);
  EXPECT_EQ(line.text(ledger::Remark), fit("CHECK 1041", 11));
}

// The amounts 1 and 2 are typed in two rounds, one ended by N and one by Q, and neither may reach
// the file.
TEST(CorrectTransaction, NoShowsTheLineAgainAndQuitWritesNothing) {
  TestOffice o;
  three_lines(o);
  const auto before = o.bytes("RNLDGRFL.DAT");
  correct_keys(o, "2");
  o.keys.line("").line("0").line("1").line("").line("N");
  // The line is shown again and the correct-or-delete prompt asked again.
  o.keys.line("").line("").line("0").line("2").line("").line("Q");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), before);
  EXPECT_FALSE(o.display.saw("CANNOT DELETE"));
}

// 4, 1.5 and -1 are each refused with one pause, which makes three. The empty ledger also refuses
// 1, which makes four, and the last ENTER leaves the prompt.
TEST(CorrectTransaction, LineNumbersPastTheLastOneAreRefused) {
  for (int lines : {0, 3}) {
    TestOffice o;
    o.build.property(1, tenant_named("JOHN SMITH"), lines_of(lines));
    const auto before = o.bytes("RNLDGRFL.DAT");
    o.keys.type("C").line("T").line("").line("4").line("1.5").line("-1");
    if (lines == 0) o.keys.line("1");
    o.keys.line("").type("E");
    EXPECT_TRUE(show_ledger_of(o, 1)) << lines;
    EXPECT_TRUE(o.display.saw("USE `(A)dd' TO ADD NEW TRANSACTIONS")) << lines;
    EXPECT_EQ(o.pauses.taken().size(), lines == 0 ? 4u : 3u) << lines;
    EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), before) << lines;
    EXPECT_FALSE(o.display.saw("ERASE THIS LINE")) << lines;
  }
}

// Giving up must also reset the command state kept in the ledger session, after which the normal
// command menu is shown. The menu stands two rows below the last line: three lines fill rows 11 to
// 13, so it is on row 15.
TEST(CorrectTransaction, QuittingAtTheLineNumberClearsTheCommandKey) {
  TestOffice o;
  three_lines(o);
  o.keys.type("C").line("T").line("").line("");
  EXPECT_FALSE(show_ledger_of(o, 1));
  EXPECT_EQ(o.s.ledger.last_command_key, 0);
  EXPECT_EQ(o.s.ledger.correction_answer, "");
  EXPECT_EQ(o.row(15),
            "    (A)dd,(B)ack,(C)orrect,(D)isplay,(E)xit,(F)eatures,(M)essage or (P)rint");
}

TEST(CorrectTransaction, TheQuestionIsAskedOnRowTwentyFive) {
  TestOffice o;
  three_lines(o);
  o.keys.type("C");
  EXPECT_FALSE(show_ledger_of(o, 1));
  EXPECT_EQ(o.row(25), "EDIT TENANT (I)nformation OR (T)ransactions (I OR T)?");
  TestOffice view;
  three_lines(view);
  view.keys.type("C").line("t");
  EXPECT_FALSE(show_ledger_of(view, 1));
  EXPECT_EQ(view.row(25), "ENTER `V' TO VIEW OTHER PAGES OR `ENTER' TO CONTINUE?");
}

TEST(CorrectTransaction, ViewListsThePagesThenAsksAgain) {
  TestOffice o;
  o.build.property(1, tenant_named("JOHN SMITH"), lines_of(13));
  o.keys.type("C").line("T").line("v");
  EXPECT_FALSE(show_ledger_of(o, 1));
  // The first page of the back mode with its question.
  EXPECT_EQ(o.row(11).substr(0, 3), "  1");
  EXPECT_EQ(o.row(22).substr(0, 3), " 12");
  EXPECT_EQ(o.row(23), "PRESS `ENTER' TO CONTINUE OR `L' FOR LAST PAGE?");

  TestOffice after;
  after.build.property(1, tenant_named("JOHN SMITH"), lines_of(13));
  after.keys.type("C").line("T").line("V").line("");
  EXPECT_FALSE(show_ledger_of(after, 1));
  EXPECT_EQ(after.row(11).substr(0, 3), " 13");
  // These rows stay empty because the command menu is not drawn while the correction is still
  // asking its questions.
  EXPECT_EQ(after.row(12), "");
  EXPECT_EQ(after.row(13), "");
  EXPECT_EQ(after.row(25), "ENTER `V' TO VIEW OTHER PAGES OR `ENTER' TO CONTINUE?");

  // After the correction the ledger is shown in normal mode again.
  TestOffice corrected;
  corrected.build.property(1, tenant_named("JOHN SMITH"), lines_of(13));
  // After V the empty lines leave the first page and then decline another view; 5 picks the line
  // and the last ENTER chooses to correct it. The next statement keeps every old value and
  // accepts.
  corrected.keys.type("C").line("T").line("V").line("").line("").line("5").line("");
  corrected.keys.line("").line("0").line("").line("").line("");
  EXPECT_FALSE(show_ledger_of(corrected, 1));
  EXPECT_EQ(corrected.row(11).substr(0, 3), " 13");
  EXPECT_EQ(corrected.row(13),
            "    (A)dd,(B)ack,(C)orrect,(D)isplay,(E)xit,(F)eatures,(M)essage or (P)rint");
}

// The answer goes to the same prompt that correct_keys answers with ENTER. DELETE acts at once,
// with no accept question after it.
void delete_keys(TestOffice& o, const std::string& n, const std::string& answer = "DELETE") {
  o.keys.type("C").line("T").line("").line(n).line(answer);
}

TEST(DeleteTransaction, TheFollowingLinesMoveUpAndTheOldLastRecordIsBlanked) {
  TestOffice o;
  five_lines(o);
  std::vector<std::string> old;
  for (long r = 1; r <= 5; ++r) old.push_back(line_bytes(o, r));
  const std::string next_block = line_bytes(o, 101);
  delete_keys(o, "3");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  EXPECT_EQ(line_bytes(o, 1), old[0]);
  EXPECT_EQ(line_bytes(o, 2), old[1]);
  EXPECT_EQ(line_bytes(o, 3), old[3]);
  EXPECT_EQ(line_bytes(o, 4), old[4]);
  EXPECT_EQ(line_bytes(o, 5), stored_blank_line());
  EXPECT_EQ(line_bytes(o, 101), next_block);
  const Record t = o.tenant(1);
  // LastLedgerRecord 4 in MBF.
  EXPECT_EQ(mbf_bytes(t, tenant::LastLedgerRecord),
            (std::vector<std::uint8_t>{0, 0, 0, 0x83, ' '}));
  EXPECT_FLOAT_EQ(t.number(tenant::CurrentBalance), -120 + 10 + 30 + 40);
}

TEST(DeleteTransaction, TheLastLineOfAFullLedgerLeavesTheNextBlockAlone) {
  for (const char* n : {"100", "50"}) {
    TestOffice o;
    o.build.property(1, tenant_named("JOHN SMITH"), lines_of(100));
    o.build.property(2, tenant_named("ANNA BROWN"), lines_of(3));
    const std::string old99 = line_bytes(o, 99);
    const std::string old100 = line_bytes(o, 100);
    const std::string next_block = line_bytes(o, 101);
    delete_keys(o, n);
    o.keys.type("E");
    EXPECT_TRUE(show_ledger_of(o, 1)) << n;
    EXPECT_EQ(line_bytes(o, 100), stored_blank_line()) << n;
    EXPECT_EQ(line_bytes(o, 99), std::string(n) == "50" ? old100 : old99) << n;
    EXPECT_EQ(line_bytes(o, 101), next_block) << n;
    EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 99) << n;
  }
}

TEST(DeleteTransaction, TheStartingBalanceCannotBeDeleted) {
  TestOffice o;
  five_lines(o);
  const auto before = o.bytes("RNLDGRFL.DAT");
  delete_keys(o, "1");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 1));
  EXPECT_TRUE(o.display.saw(
      "CANNOT DELETE STARTING BALANCE-USE `CORRECT' TO CHANGE DATE, AMOUNT, OR REMARK"));
  EXPECT_EQ(o.pauses.taken(), std::vector<int>{4000});
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), before);
  EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 5);
}

// The lower-case word counts as an ordinary answer and leads into the correction, so the date
// prompt appears and the line count stays at 5.
TEST(DeleteTransaction, OnlyDeleteInUpperCaseDeletes) {
  TestOffice o;
  five_lines(o);
  delete_keys(o, "3", "delete");
  EXPECT_FALSE(show_ledger_of(o, 1));
  EXPECT_TRUE(o.display.saw("ENTER NEW DATE (MM-DD-YY) >"));
  EXPECT_FLOAT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 5);
}

// A LastLedgerRecord that does not point into the property's block: the
// ledger shows no lines and no command writes a ledger record.
class DamagedLastLedgerRecord : public ::testing::TestWithParam<float> {};

TEST_P(DamagedLastLedgerRecord, NothingIsWrittenOutsideTheBlock) {
  const float damaged = GetParam();
  TestOffice o;
  o.build.property(2, tenant_named("ANNA BROWN"), lines_of(2));
  o.build.property(3, tenant_named("JOHN SMITH"), lines_of(5));
  o.build.property(4, tenant_named("MARY JONES"), lines_of(3));
  // Only the tenant record is rebuilt with the damaged value; the five ledger lines of property 3
  // stay in the file and have to survive.
  TenantFields t = tenant_named("JOHN SMITH");
  t.LastLedgerRecord = damaged;
  o.build.tenant(3, t);
  const auto before = o.bytes("RNLDGRFL.DAT");
  const auto pointer = mbf_bytes(o.tenant(3), tenant::LastLedgerRecord);
  // An addition, an insertion and a correction are tried in one session, each followed by the keys
  // it would need if it were wrongly let through or had to be left.
  add_keys(o, "", "10", "450", "");
  o.keys.type("A").line("I").line("2").line("");
  o.keys.type("C").line("T").line("").line("1").line("");
  o.keys.type("E");
  EXPECT_TRUE(show_ledger_of(o, 3)) << damaged;
  EXPECT_TRUE(o.display.saw("NO TRANSACTIONS FOUND")) << damaged;
  EXPECT_TRUE(o.display.saw("LEDGER IS FULL")) << damaged;
  EXPECT_TRUE(o.display.saw("USE `(A)dd' TO ADD NEW TRANSACTIONS")) << damaged;
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), before) << damaged;
  // The damaged value itself must stay byte for byte as it was, since none of these commands may
  // replace it.
  EXPECT_EQ(mbf_bytes(o.tenant(3), tenant::LastLedgerRecord), pointer) << damaged;
}

// Property 3 owns records 201 to 300. 301 is the first record past them, 105 lies in property 2's
// block, and 203.5 is within range but not a whole number. 1e9 and 3e38 are far outside, and 3e38
// does not even fit an integer type, so the range has to be checked before any conversion.
INSTANTIATE_TEST_SUITE_P(Values, DamagedLastLedgerRecord,
                         ::testing::Values(301.0f, 350.0f, 105.0f, 1e9f, -3.0f, 203.5f, 3e38f),
                         [](const auto& i) { return testing::case_name_of(i.param); });

}  // namespace
}  // namespace rentora
