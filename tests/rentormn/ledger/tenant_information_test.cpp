/*
 * Checks the dialogue that edits the tenant and owner fields of a property, along with what it can
 * set off: copying owner data to other properties, erasing a record by the name EMPTY, and moving
 * a tenant to the inactive files by the name VACANT. The tests build the data files, bring the
 * session to the point where the ledger screen hands over, queue the answers in step order and run
 * the edit. If the keys run out, the screen is examined at the waiting prompt; if the edit
 * returns, the stored records are compared, mostly byte for byte. Ledger blocks hold 100 records
 * for a property, so property 4 owns 301 to 400.
 */
#include "rentormn/ledger/tenant_information.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "rentormn/ledger/ledger_screen.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::bytes_of;
using testing::let_property;
using testing::open_ledger;
using testing::stored_blank_line;
using testing::stored_integer;
using testing::stored_message;
using testing::stored_starting_line;
using testing::TestOffice;
using text::fit;

// The let property with the values the field masks and notices show, owned by
// `owner`.
TenantFields sample(const std::string& owner = "PAT OWNER") {
  // What is not set here, such as the rent of 450, the lease date 06-30-27 and the tenant's SS#,
  // comes from let_property(), and the mask table below depends on those values too.
  TenantFields t = let_property();
  t.TenantName = "JOHN DOE";
  t.TenantAddress = "12 ELM ST";
  t.HomePhone = "555-123-4567";
  t.RentDueDay = "01";
  t.Deposit = "500";
  t.OwnerName = owner;
  t.OwnerPhone = "555-222-3333";
  t.Comment = "QUIET STREET";
  return t;
}

std::vector<LineFields> lines(int n) {
  std::vector<LineFields> v;
  for (int i = 1; i <= n; ++i) {
    LineFields l;
    l.Amount = i == 1 ? -120.0f : (i % 2 == 0 ? -450.0f : 450.0f);
    l.Description = i == 1 ? "STARTING BALANCE" : (i % 2 == 0 ? "RENT CHARGED" : "RENT PAYMENT");
    l.TransactionDate = "01-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "-26";
    l.Remark = "LINE " + std::to_string(i);
    v.push_back(l);
  }
  return v;
}

// The ledger of property `p` as the ledger screen leaves it for the command
// "C" answered "I": name, ledger and message files open, the TenantRecord in
// the buffer.
void open_for_edit(TestOffice& o, int p) {
  open_ledger(o, p);
  // These two are set to non-empty values so that the tests can see the edit reset them to 0 and
  // an empty text when it returns.
  o.s.ledger.last_command_key = 'C';
  o.s.ledger.correction_answer = "I";
}

// True means the edit came back to its caller; false means it was still waiting for input when the
// typed lines ran out.
bool edit(TestOffice& o) {
  return o.run([&] { edit_tenant_information(o.s); });
}

// The steps of the field dialogue, in order.
enum Step {
  // The values double as positions: type_steps() counts through them and the mask cases use them
  // as the number of steps to pass. A new prompt therefore needs its enumerator at the same place
  // in the order, before kSteps, which is the count.
  kName,
  kAddress,
  kCity,
  kHomePhone,
  kWorkPhone,
  kLease,
  kRent,
  kDueDay,
  kDeposit,
  kTenantSSN,
  kOwnerName,
  kOwnerAddress,
  kOwnerCity,
  kOwnerSSN,
  kOwnerPhone,
  kMgmtFee,
  kRentComm,
  kComment,
  kSteps
};

// What is typed at the steps (ENTER where nothing is given); several texts
// at one step are a refused answer and the one that is taken. A new owner
// name is followed by `owner_answer` to the owner question.
using Answers = std::map<int, std::vector<std::string>>;
// Answers the steps before `until`, which is itself left unanswered, so the dialogue then waits at
// that prompt. With until = kCity, for example, two lines are typed, for the name and the address.
void type_steps(TestOffice& o, const Answers& a, int until = kSteps,
                const std::string& owner_answer = "N") {
  for (int k = 0; k < until; ++k) {
    const auto it = a.find(k);
    if (it == a.end()) {
      o.keys.line("");
      continue;
    }
    for (const std::string& t : it->second) o.keys.line(t);
    // The owner question is asked when a new owner name was given, not after a plain ENTER. Its
    // answer has to be queued at exactly this point, or the later answers would land one prompt
    // off.
    if (k == kOwnerName && !it->second.back().empty()) o.keys.line(owner_answer);
  }
}

// The whole dialogue, answered "ALL ENTRIES CORRECT" with ENTER.
void type_edit(TestOffice& o, const Answers& a, const std::string& owner_answer = "N") {
  type_steps(o, a, kSteps, owner_answer);
  o.keys.line("");
}

TEST(TenantInformation, EnterAtEveryStepLeavesTheRecordUnchanged) {
  TestOffice o;
  o.build.property(4, sample(), lines(3));
  // The whole file is compared and not just record 4, so a stray write to another record would
  // show up as well.
  const auto before = o.bytes("RNNAMEFL.DAT");
  open_for_edit(o, 4);
  type_edit(o, {});
  EXPECT_TRUE(edit(o));
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), before);
  EXPECT_TRUE(o.display.saw("ALL ENTRIES CORRECT (Y/N)? "));
  EXPECT_EQ(o.s.con.screen().window_top(), 1);
  EXPECT_EQ(o.s.con.screen().window_bottom(), 24);
  EXPECT_EQ(o.s.ledger.last_command_key, 0);
  EXPECT_EQ(o.s.ledger.correction_answer, "");
}

struct MaskCase {
  const char* name;
  int step;
  std::string row24, row25;
};

class FieldMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FieldMask, StandsAboveTheEntryWithTheCurrentValueBeforeThePrompt) {
  const MaskCase& c = GetParam();
  TestOffice o;
  o.build.property(4, sample(), lines(3));
  open_for_edit(o, 4);
  // Passing c.step prompts with ENTER leaves the keys used up at the prompt under test, which is
  // why the edit reports false below.
  type_steps(o, {}, c.step);
  EXPECT_FALSE(edit(o));
  // The dialogue works in a window of the last two rows: the mask on 24, the entry on 25.
  EXPECT_EQ(o.s.con.screen().window_top(), 24);
  EXPECT_EQ(o.row(24), c.row24);
  EXPECT_EQ(o.row(25), c.row25);
}

// The stars show how many characters the field takes and stand under no prompt but above the place
// of the answer. For the name, the current value fills 26 columns and NEW NAME: another 9, and
// after one blank the mask begins, hence 36 spaces. The rent has no mask, and its current value is
// shown as a number with a blank on both sides. The comment is too wide for this layout, so its
// current text takes row 24 itself.
INSTANTIATE_TEST_SUITE_P(
    Steps, FieldMask,
    ::testing::Values(MaskCase{"Name", kName, std::string(36, ' ') + std::string(25, '*'),
                               fit("JOHN DOE", 26) + "NEW NAME:"},
                      MaskCase{"City", kCity, std::string(43, ' ') + std::string(25, '*'),
                               fit("SPRINGFIELD IL 62701", 26) + "NEW CITY ST ZIP:"},
                      MaskCase{"HomePhone", kHomePhone, std::string(42, ' ') + std::string(12, '*'),
                               fit("555-123-4567", 26) + "NEW HOME PHONE:"},
                      MaskCase{"Lease", kLease, std::string(49, ' ') + std::string(8, '*'),
                               fit("06-30-27", 26) + "NEW LEASE ENDING DATE:"},
                      MaskCase{"Rent", kRent, "", fit(" 450 ", 26) + "NEW MONTHLY RENT AMOUNT: $"},
                      MaskCase{"DueDay", kDueDay, std::string(50, ' ') + "**",
                               fit("01", 26) + "NEW DUE DATE FOR RENT:"},
                      MaskCase{"Deposit", kDeposit, std::string(49, ' ') + "****",
                               fit("500", 26) + "NEW REQUIRED DEPOSIT: $"},
                      MaskCase{"TenantSSN", kTenantSSN, std::string(42, ' ') + std::string(11, '*'),
                               fit("123-45-6789", 26) + "NEW TENANT SS#:"},
                      MaskCase{"OwnerName", kOwnerName, std::string(43, ' ') + std::string(25, '*'),
                               fit("PAT OWNER", 26) + "NEW OWNER NAME:"},
                      MaskCase{"OwnerPhone", kOwnerPhone,
                               std::string(43, ' ') + std::string(12, '*'),
                               fit("555-222-3333", 26) + "NEW OWNER PHONE:"},
                      MaskCase{"RentComm", kRentComm, std::string(41, ' ') + std::string(5, '*'),
                               fit("50%", 26) + "NEW RENT COMM:"},
                      MaskCase{"Comment", kComment,
                               "CURRENT COMMENT: " + fit("QUIET STREET", 50) + "< STOP",
                               "NEW COMMENT    :"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TenantInformation, ATooLongAnswerAsksAgainWithTheMaskButTheSsnMaskOnlyOnce) {
  TestOffice o;
  o.build.property(4, sample(), lines(3));
  open_for_edit(o, 4);
  // One character more than the 25 the name field takes, so the answer is refused and the same
  // prompt comes back.
  o.keys.line(std::string(26, 'X'));
  EXPECT_FALSE(edit(o));
  EXPECT_EQ(o.row(24), std::string(36, ' ') + std::string(25, '*'));
  EXPECT_EQ(o.row(25), fit("JOHN DOE", 26) + "NEW NAME:");

  TestOffice p;
  p.build.property(4, sample(), lines(3));
  open_for_edit(p, 4);
  type_steps(p, {}, kTenantSSN);
  p.keys.line("123456789012");
  EXPECT_FALSE(edit(p));
  // The 12 digits are one more than an SS# takes. The refused entry has scrolled up to row 24 and
  // stands where the mask was, because this step does not draw its mask a second time.
  EXPECT_EQ(p.row(24), fit("123-45-6789", 26) + "NEW TENANT SS#: 123456789012");
  EXPECT_EQ(p.row(25), fit("123-45-6789", 26) + "NEW TENANT SS#:");
}

// One answer typed at one step and the field it must end up in. Where `typed` has two texts, the
// first is refused and the second taken; `stored` is given without the blanks that fill up the
// field.
struct RuleCase {
  const char* name;
  int step;
  std::vector<std::string> typed;
  Field field;
  std::string stored;
};

class FieldRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(FieldRule, StoresTheAnswerAsTheFieldWants) {
  const RuleCase& c = GetParam();
  TestOffice o;
  o.build.property(4, sample(), lines(3));
  // The expectation starts from the record as built and changes one field, so comparing all the
  // bytes also proves that the other fields were left alone.
  Record expected = o.tenant(4);
  expected.set_text(c.field, c.stored);
  open_for_edit(o, 4);
  type_edit(o, {{c.step, c.typed}});
  EXPECT_TRUE(edit(o));
  EXPECT_EQ(bytes_of(o.tenant(4)), bytes_of(expected));
}

// Slashes in phones, dates and SS#s are stored as hyphens, and a one-digit due day gets a leading
// zero. NONE clears a field; the phones take it in any case, while a lower-case none for the
// deposit is stored as text. The lease answer 12312027 has the right length of 8 but no
// separators, so it is asked again. The name empty in lower case is an ordinary name and does not
// start the erase.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldRule,
    ::testing::Values(
        RuleCase{"LowerCaseEmptyIsAName", kName, {"empty"}, tenant::TenantName, "empty"},
        RuleCase{"TooLongNameAskedAgain",
                 kName,
                 {std::string(26, 'X'), "MARY ROE"},
                 tenant::TenantName,
                 "MARY ROE"},
        RuleCase{"Address", kAddress, {"77 NEW RD"}, tenant::TenantAddress, "77 NEW RD"},
        RuleCase{
            "HomePhoneSlashes", kHomePhone, {"555/111/2222"}, tenant::HomePhone, "555-111-2222"},
        RuleCase{"HomePhoneNoneInAnyCase", kHomePhone, {"None"}, tenant::HomePhone, ""},
        RuleCase{"WorkPhoneNone", kWorkPhone, {"none"}, tenant::WorkPhone, ""},
        RuleCase{"LeaseSlashes", kLease, {"12/31/27"}, tenant::LeaseExpiration, "12-31-27"},
        RuleCase{"LeaseWithoutSeparatorsAskedAgain",
                 kLease,
                 {"12312027", "01-31-28"},
                 tenant::LeaseExpiration,
                 "01-31-28"},
        RuleCase{"DueDayOneDigit", kDueDay, {"5"}, tenant::RentDueDay, "05"},
        RuleCase{"DueDayTooLongAskedAgain", kDueDay, {"123", "15"}, tenant::RentDueDay, "15"},
        RuleCase{"DepositNone", kDeposit, {"NONE"}, tenant::Deposit, ""},
        RuleCase{"DepositLowerCaseNoneIsText", kDeposit, {"none"}, tenant::Deposit, "none"},
        RuleCase{"TenantSsnNone", kTenantSSN, {"NONE"}, tenant::TenantSSN, ""},
        RuleCase{"OwnerCity", kOwnerCity, {"URBANA IL"}, tenant::OwnerCityStZip, "URBANA IL"},
        RuleCase{"OwnerSsnSlashes", kOwnerSSN, {"111/22/3333"}, tenant::OwnerSSN, "111-22-3333"},
        RuleCase{"OwnerPhoneNone", kOwnerPhone, {"NONE"}, tenant::OwnerPhone, ""},
        RuleCase{"MgmtFeeNone", kMgmtFee, {"NONE"}, tenant::MgmtFee, ""},
        RuleCase{"RentComm", kRentComm, {"45%"}, tenant::RentComm, "45%"},
        RuleCase{"CommentNone", kComment, {"NONE"}, tenant::Comment, ""},
        RuleCase{"CommentTooLongAskedAgain",
                 kComment,
                 {std::string(51, 'C'), "NEW COMMENT"},
                 tenant::Comment,
                 "NEW COMMENT"}),
    [](const auto& p) { return std::string(p.param.name); });

struct RentCase {
  const char* name;
  std::vector<std::string> typed;
  float rent;
};

class RentRule : public ::testing::TestWithParam<RentCase> {};

TEST_P(RentRule, ZeroKeepsAndOneClears) {
  const RentCase& c = GetParam();
  TestOffice o;
  o.build.property(4, sample(), lines(3));
  open_for_edit(o, 4);
  type_edit(o, {{kRent, c.typed}});
  EXPECT_TRUE(edit(o));
  // An exact comparison works here because each rent in the table, 475.5 included, has an exact
  // binary value.
  EXPECT_EQ(o.tenant(4).number(tenant::MonthlyRent), c.rent);
}

// An ENTER and a typed 0 both mean no change and keep 450, so a rent of zero needs a code of its
// own, which is 1. Text after the digits is dropped, as in 600ABC, and an answer of eight
// characters is refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, RentRule,
    ::testing::Values(RentCase{"One", {"1"}, 0.0f}, RentCase{"Zero", {"0"}, 450.0f},
                      RentCase{"Enter", {""}, 450.0f}, RentCase{"Fraction", {"475.5"}, 475.5f},
                      RentCase{"LeadingNumber", {"600ABC"}, 600.0f},
                      RentCase{"TooLongAskedAgain", {"12345678", "500"}, 500.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TenantInformation, NoAtTheEndEditsTheStoredValuesAgain) {
  TestOffice o;
  o.build.property(4, sample(), lines(3));
  open_for_edit(o, 4);
  type_steps(o, {{kAddress, {"77 NEW RD"}}});
  o.keys.line("n");
  // One ENTER passes the name in the second round, and the keys end at the address prompt, so what
  // is checked is the state before the final question is answered again.
  type_steps(o, {}, kAddress);
  EXPECT_FALSE(edit(o));
  // Stored before the question; the second pass shows the stored address.
  EXPECT_EQ(o.tenant(4).text(tenant::TenantAddress), fit("77 NEW RD", 25));
  EXPECT_EQ(o.row(25), fit("77 NEW RD", 26) + "NEW ADDRESS:");
}

// Owner copy ----------------------------------------------------------------

TenantFields owned(const std::string& tenant_name, const std::string& owner) {
  // The address and phone differ from those of sample(), so a record that received the owner data
  // can be told from one that did not.
  TenantFields t = sample(owner);
  t.TenantName = tenant_name;
  t.OwnerAddress = "OLD OWNER ADDRESS";
  t.OwnerPhone = "555-999-9999";
  return t;
}

TEST(OwnerCopy, ANewOwnerNameGoesToEveryPropertyOfTheOldOwner) {
  TestOffice o;
  TenantFields p1 = sample("SMITH");
  p1.OwnerAddress = "1 OWNER WAY";
  p1.OwnerCityStZip = "TOWN";
  p1.OwnerSSN = "111-11-1111";
  p1.OwnerPhone = "555-000-1111";
  p1.MgmtFee = "8%";
  p1.RentComm = "40%";
  o.build.property(1, p1, lines(2));
  // Properties 2 to 6 probe the owner comparison. Blanks after the name make no difference, so 2
  // matches, as do 5 and the vacant 6. Smith in 3 differs in case and SMITH J in 4 is longer, so
  // both must keep their data.
  o.build.tenant(2, owned("TENANT TWO", "SMITH     "));
  o.build.tenant(3, owned("TENANT THREE", "Smith"));
  o.build.tenant(4, owned("TENANT FOUR", "SMITH J"));
  o.build.tenant(5, owned("TENANT FIVE", "SMITH"));
  o.build.tenant(6, owned("VACANT", "SMITH"));
  // Record 9 was never set up as property 9; it belongs to nobody.
  o.build.tenant_record(Channel::Name, 9, 0, owned("", "SMITH"));
  const Record three = o.tenant(3), four = o.tenant(4), nine = o.tenant(9);
  const Record two = o.tenant(2);
  // The copy goes through existing records and must not make the file longer.
  const auto size = o.bytes("RNNAMEFL.DAT").size();

  open_for_edit(o, 1);
  // The question is answered right after the name, yet the new address typed one step later is
  // copied too, so the copy has to wait until the owner fields are complete. Fields passed with
  // ENTER, such as the city TOWN, are copied with the value they already had in property 1.
  type_edit(o, {{kOwnerName, {"JONES"}}, {kOwnerAddress, {"9 NEW RD"}}}, "y");
  EXPECT_TRUE(edit(o));
  EXPECT_TRUE(o.display.saw("CHANGE OWNER INFO ON ALL PROPERTIES FOR SMITH (Y/N)? "));
  EXPECT_TRUE(o.display.saw("Changing owner info on all properties for JONES...please wait"));

  for (int p : {1, 2, 5, 6}) {
    const Record t = o.tenant(p);
    EXPECT_EQ(t.text(tenant::OwnerName), fit("JONES", 25)) << p;
    EXPECT_EQ(t.text(tenant::OwnerAddress), fit("9 NEW RD", 25)) << p;
    EXPECT_EQ(t.text(tenant::OwnerCityStZip), fit("TOWN", 25)) << p;
    EXPECT_EQ(t.text(tenant::OwnerSSN), fit("111-11-1111", 11)) << p;
    EXPECT_EQ(t.text(tenant::OwnerPhone), fit("555-000-1111", 12)) << p;
    EXPECT_EQ(t.text(tenant::MgmtFee), fit("8%", 5)) << p;
    EXPECT_EQ(t.text(tenant::RentComm), fit("40%", 5)) << p;
  }
  // Nothing but the owner data changes on the other properties.
  Record expected_two = two;
  // These seven fields are the owner data as a whole; the tenant name, rent and ledger position of
  // property 2 come from its record as it was before.
  for (Field f : {tenant::OwnerName, tenant::OwnerAddress, tenant::OwnerCityStZip, tenant::OwnerSSN,
                  tenant::OwnerPhone, tenant::MgmtFee, tenant::RentComm}) {
    expected_two.set_text(f, o.tenant(1).text(f));
  }
  EXPECT_EQ(bytes_of(o.tenant(2)), bytes_of(expected_two));
  EXPECT_EQ(o.tenant(1).text(tenant::TenantName), fit("JOHN DOE", 25));
  // Two lines in the block that starts at record 1 end at record 2; the edit must not move that.
  EXPECT_EQ(o.tenant(1).number(tenant::LastLedgerRecord), 2.0f);
  EXPECT_EQ(bytes_of(o.tenant(3)), bytes_of(three));
  EXPECT_EQ(bytes_of(o.tenant(4)), bytes_of(four));
  EXPECT_EQ(bytes_of(o.tenant(9)), bytes_of(nine));
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT").size(), size);
}

TEST(OwnerCopy, AnsweredNoChangesOnlyThisProperty) {
  TestOffice o;
  o.build.property(1, sample("SMITH"), lines(2));
  o.build.tenant(2, owned("TENANT TWO", "SMITH"));
  const Record two = o.tenant(2);
  open_for_edit(o, 1);
  type_edit(o, {{kOwnerName, {"JONES"}}}, "N");
  EXPECT_TRUE(edit(o));
  EXPECT_EQ(o.tenant(1).text(tenant::OwnerName), fit("JONES", 25));
  EXPECT_EQ(bytes_of(o.tenant(2)), bytes_of(two));
}

TEST(OwnerCopy, SaysSoWhenNoOtherPropertyHasTheOwner) {
  TestOffice o;
  o.build.property(1, sample("Lone Owner"), lines(2));
  o.build.tenant(2, owned("TENANT TWO", "SMITH"));
  const Record two = o.tenant(2);
  open_for_edit(o, 1);
  // Stopping before the comment shows where the copy runs: after the rent commission and before
  // the comment. Its notice takes an ENTER of its own, which has to be queued between the two.
  type_steps(o, {{kOwnerName, {"NEW OWNER"}}}, kComment, "Y");
  o.keys.line("");  // PRESS `ENTER' TO CONTINUE
  o.keys.line("");  // comment
  o.keys.line("");  // ALL ENTRIES CORRECT
  EXPECT_TRUE(edit(o));
  // The stored name is Lone Owner; the question shows it in capitals.
  EXPECT_TRUE(o.display.saw("CHANGE OWNER INFO ON ALL PROPERTIES FOR LONE OWNER (Y/N)? "));
  EXPECT_TRUE(o.display.saw("NO MATCHES FOUND ..."));
  EXPECT_TRUE(o.display.saw("PRESS `ENTER' TO CONTINUE? "));
  EXPECT_EQ(bytes_of(o.tenant(2)), bytes_of(two));
  EXPECT_EQ(o.tenant(1).text(tenant::OwnerName), fit("NEW OWNER", 25));
}

// Clear ledger ----------------------------------------------------------------

struct ClearCase {
  const char* name;
  // The last ledger record noted for property 4 before clearing; several cases put it outside the
  // block 301 to 400 on purpose.
  float old_last;
  long last_cleared;  // records 301 to this one are rewritten
};

class ClearLedger : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearLedger, WritesTheStartingBalanceLineAndNothingOutsideTheBlock) {
  const ClearCase& c = GetParam();
  TestOffice o;
  o.build.property(1, sample(), lines(1));
  o.build.property(4, sample(), lines(5));
  o.build.property(5, sample(), lines(1));
  // A line in the middle of property 1's block, at the very record the BelowTheBlock case points
  // to, so a write there would be noticed.
  o.build.ledger_line(50, 1, lines(1)[0]);
  std::vector<std::string> before;
  // before[r - 1] holds record r. The range runs to 401 to include the first line of property 5.
  for (long r = 1; r <= 401; ++r) before.push_back(bytes_of(o.ledger_line(r)));

  open_for_edit(o, 4);
  // Changed in the buffer alone, while the file still has the value for five lines. In the
  // ThreeLines case records 304 and 305 survive, so clear_ledger() takes its range from the
  // buffer.
  o.s.name().set_number(tenant::LastLedgerRecord, c.old_last);
  clear_ledger(o.s, 4);

  EXPECT_EQ(bytes_of(o.ledger_line(301)), stored_starting_line(4));
  for (long r = 302; r <= c.last_cleared; ++r)
    EXPECT_EQ(bytes_of(o.ledger_line(r)), stored_blank_line()) << r;
  // Old lines past the noted last record stay in the block as they were, for instance 302 to 305
  // in the NoLines case.
  for (long r = c.last_cleared + 1; r <= 401; ++r) {
    EXPECT_EQ(bytes_of(o.ledger_line(r)), before[static_cast<std::size_t>(r - 1)]) << r;
  }
  for (long r = 1; r < 301; ++r) {
    ASSERT_EQ(bytes_of(o.ledger_line(r)), before[static_cast<std::size_t>(r - 1)]) << r;
  }
  EXPECT_EQ(o.tenant(4).number(tenant::LastLedgerRecord), 301.0f);
  EXPECT_EQ(o.tenant(4).number(tenant::CurrentBalance), 0.0f);
}

// A whole number from 301 to 400 is taken as the end of the lines. Zero means no lines, so just
// the starting balance at 301 is written. Anything else, too high, too low or with a fraction,
// cannot be relied on, and the whole block up to 400 is cleared. 1e30 fits no integer type, and
// converting it would be undefined in C++, so the range has to be tested before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearLedger,
    ::testing::Values(ClearCase{"NoLines", 0, 301}, ClearCase{"ThreeLines", 303, 303},
                      ClearCase{"FullBlock", 400, 400}, ClearCase{"PastTheBlock", 407, 400},
                      ClearCase{"BelowTheBlock", 50, 400}, ClearCase{"Fraction", 303.5f, 400},
                      ClearCase{"Huge", 1e30f, 400}),
    [](const auto& p) { return std::string(p.param.name); });

// Erase -----------------------------------------------------------------------

TEST(Erase, WarnsInTheBarRows) {
  TestOffice o;
  o.build.property(4, sample(), lines(5));
  open_for_edit(o, 4);
  o.keys.line("EMPTY");
  EXPECT_FALSE(edit(o));
  EXPECT_EQ(o.row(3), std::string(8, ' ') + "WARNING: THIS WILL COMPLETELY ERASE ALL INFORMATION");
  EXPECT_EQ(o.row(4), std::string(8, ' ') + "AND TRANSACTIONS FOR P# 4  (12 ELM ST)");
  for (int r : {3, 4}) {
    // The bar covers 71 cells whatever the length of the text, and 8 + 71 + 1 make the 80 columns.
    EXPECT_EQ(o.colours(r), std::string(8, 'n') + std::string(71, 'b') + "n") << r;
  }
  EXPECT_EQ(o.row(8), std::string(8, ' ') + " ********** NO INFORMATION WILL BE SAVED! **********");
  EXPECT_EQ(o.colours(8).substr(7, 55), "n" + std::string(53, 'b') + "n");
  EXPECT_EQ(o.row(11),
            std::string(5, ' ') + "PRESS `ENTER' TO ERASE AND MAKE RECORD EMPTY OR `Q' TO QUIT?");
  for (int r : {1, 2, 5, 6, 7, 9, 10}) EXPECT_EQ(o.row(r), "") << r;
}

TEST(Erase, LeavesAnEmptyRecordWithAStartingBalanceLineAndTheMessages) {
  TestOffice o;
  o.build.property(4, sample(), lines(5));
  o.build.property(5, sample(), lines(2));
  o.build.message(1, 4, "PAYS ON THE 5TH", "EMP");
  const auto messages = o.bytes("RNMESGFL.DAT");
  const std::string next_block = bytes_of(o.ledger_line(401));
  Record expected = o.tenant(4);
  for (Field f :
       {tenant::TenantAddress, tenant::TenantCityStZip, tenant::HomePhone, tenant::WorkPhone,
        tenant::LeaseExpiration, tenant::RentDueDay, tenant::Deposit, tenant::TenantSSN,
        tenant::OwnerName, tenant::OwnerAddress, tenant::OwnerCityStZip, tenant::OwnerSSN,
        tenant::OwnerPhone, tenant::MgmtFee, tenant::RentComm, tenant::Comment}) {
    // All texts become blank, owner data included, which is the difference from vacating. The
    // property number is not in the list and stays, so the record still counts as set up.
    expected.set_text(f, "");
  }
  expected.set_text(tenant::TenantName, "EMPTY");
  expected.set_number(tenant::MonthlyRent, 0);
  expected.set_number(tenant::CurrentBalance, 0);
  expected.set_number(tenant::LastLedgerRecord, 301);

  open_for_edit(o, 4);
  o.keys.line("EMPTY").line("");
  EXPECT_TRUE(edit(o));
  EXPECT_EQ(bytes_of(o.tenant(4)), bytes_of(expected));
  EXPECT_EQ(bytes_of(o.ledger_line(301)), stored_starting_line(4));
  // The five old lines filled 301 to 305; the first became the starting balance and the rest are
  // blanked.
  for (long r = 302; r <= 305; ++r) EXPECT_EQ(bytes_of(o.ledger_line(r)), stored_blank_line()) << r;
  EXPECT_EQ(bytes_of(o.ledger_line(401)), next_block);
  // Erasing leaves the message for property 4 in place.
  EXPECT_EQ(o.bytes("RNMESGFL.DAT"), messages);
  EXPECT_FALSE(o.display.saw("ALL ENTRIES CORRECT"));
  EXPECT_EQ(o.s.con.screen().window_top(), 1);
  EXPECT_EQ(o.s.con.screen().window_bottom(), 24);
  EXPECT_EQ(o.s.ledger.last_command_key, 0);
}

// Vacate ----------------------------------------------------------------------

TEST(Vacate, ShowsTheTenantItMovesOut) {
  TestOffice o;
  o.build.property(7, sample(), lines(3));
  open_for_edit(o, 7);
  o.keys.line("VACANT");
  EXPECT_FALSE(edit(o));
  const std::string first = " THIS WILL ERASE CURRENT TENANT INFORMATION AND ALL LEDGER ";
  const std::string second = " TRANSACTIONS FOR THE FOLLOWING TENANT ******************* ";
  const std::string last = " ALL INFORMATION WILL BE PLACED IN THE INACTIVE RENTORA ";
  EXPECT_EQ(o.row(1), text::trim_right(std::string(8, ' ') + first));
  EXPECT_EQ(o.colours(1).substr(8, first.size()), std::string(first.size(), 'b'));
  EXPECT_EQ(o.row(2), text::trim_right(std::string(8, ' ') + second));
  // Looking one cell to each side shows that the bar is as long as the text with its outer blanks,
  // which row() cannot show.
  EXPECT_EQ(o.colours(2).substr(7, second.size() + 2), "n" + std::string(second.size(), 'b') + "n");
  EXPECT_EQ(o.row(3), "");
  EXPECT_EQ(o.row(4), std::string(25, ' ') + "JOHN DOE");
  EXPECT_EQ(o.row(5), std::string(25, ' ') + "12 ELM ST");
  EXPECT_EQ(o.row(6), std::string(25, ' ') + "P# 7");
  EXPECT_EQ(o.row(7), "");
  EXPECT_EQ(o.row(8), text::trim_right(std::string(8, ' ') + last));
  EXPECT_EQ(o.colours(8).substr(8, last.size()), std::string(last.size(), 'b'));
  EXPECT_EQ(o.row(9), std::string(14, ' ') + "PRESS `ENTER' TO MAKE `VACANT' OR `Q' TO QUIT?");
}

// "EMPTY" or "VACANT" typed as the name, then Q (either case) at the warning.
struct QuitCase {
  const char* name;
  const char* typed;
  const char* quit;
  int property;
  int lines;
};

class QuitAtTheWarning : public ::testing::TestWithParam<QuitCase> {};

// Q must be honoured before anything is written, so the live files are compared in full and the
// inactive name file must still have no content.
TEST_P(QuitAtTheWarning, ChangesNothing) {
  const QuitCase& c = GetParam();
  TestOffice o;
  o.build.property(c.property, sample(), lines(c.lines));
  const auto names = o.bytes("RNNAMEFL.DAT"), ledger = o.bytes("RNLDGRFL.DAT");
  open_for_edit(o, c.property);
  o.keys.line(c.typed).line(c.quit);
  EXPECT_TRUE(edit(o));
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names);
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), ledger);
  EXPECT_TRUE(o.bytes("RNNAMEOF.DAT").empty());
  EXPECT_EQ(o.s.ledger.last_command_key, 0);
  EXPECT_EQ(o.s.ledger.correction_answer, "");
}

INSTANTIATE_TEST_SUITE_P(EraseAndVacate, QuitAtTheWarning,
                         ::testing::Values(QuitCase{"Erase", "EMPTY", "q", 4, 5},
                                           QuitCase{"Vacate", "VACANT", "Q", 7, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

// An office with two inactive tenants already moved out: 40 inactive ledger
// records, and inactive messages whose record 2 is free.
void two_moved_out(TestOffice& o) {
  o.build.hold_open(true);
  for (long r = 1; r <= 2; ++r) {
    // Records 1 and 2 are taken, so the next tenant moved out becomes inactive record 3.
    o.build.tenant_record(Channel::InactiveName, r, static_cast<int>(r), sample("EARLIER OWNER"));
  }
  // With 40 records present, the next ledger lines must be added from record 41 on.
  for (long r = 1; r <= 40; ++r) o.build.ledger_line(r, 0, lines(1)[0], Channel::InactiveLedger);
  o.build.message(1, 1, "OLD NOTE", "EMP", Channel::InactiveMessages);
  // EMP as the first text marks the record as free. In records 1 and 3 it stands in the second
  // text, which does not free them.
  o.build.message(2, 2, "EMP", "EMP", Channel::InactiveMessages);
  o.build.message(3, 2, "OTHER NOTE", "EMP", Channel::InactiveMessages);
  o.build.hold_open(false);
}

TEST(Vacate, CopiesTheTenantLinesAndMessagesToTheInactiveFiles) {
  TestOffice o;
  two_moved_out(o);
  const std::vector<LineFields> thirty = lines(30);
  o.build.property(7, sample(), thirty);
  o.build.property(8, sample(), lines(2));
  // This message belongs to property 5 and must not follow the tenant of property 7 into the
  // inactive file.
  o.build.message(1, 5, "FOR PROPERTY FIVE", "EMP");
  o.build.message(2, 7, "PAYS ON THE 5TH", "KEY AT OFFICE");
  const Record seven = o.tenant(7);
  const auto messages = o.bytes("RNMESGFL.DAT");
  const Record inactive_message1 = o.record("RNMESGOF.DAT", 123, 1);
  const Record inactive_message3 = o.record("RNMESGOF.DAT", 123, 3);
  const std::string next_block = bytes_of(o.ledger_line(701)) + bytes_of(o.ledger_line(702));

  open_for_edit(o, 7);
  o.keys.line("VACANT").line("");
  EXPECT_TRUE(edit(o));
  EXPECT_TRUE(o.display.saw("PLEASE WAIT ..."));

  // The inactive TenantRecord R = 3: the record as it was, with R as its
  // number, the old property number at the end of the owner name and the
  // range of its ledger lines.
  ASSERT_EQ(o.bytes("RNNAMEOF.DAT").size(), 3u * 320);
  // The expected record is patched at fixed byte positions: 75 for the property number, 110 for
  // the balance field, 141 for the owner name and 249 for the last ledger record. In an inactive
  // record the balance field no longer holds money but the first of its ledger records.
  std::string expected = bytes_of(seven);
  expected.replace(75, 3, stored_integer(3));
  // The length is passed because the text starts with zero bytes, where a plain C string would
  // end. In MBF, exponent 0x86 means 2 to the 6th, and 0x24 with its hidden top bit is 0xA4, so
  // the value is 164 / 256 * 64 = 41. Three blanks fill the field of seven bytes.
  expected.replace(110, 7, std::string("\x00\x00\x24\x86   ", 7));  // 41
  // The owner name is cut to 22 columns so that the old property number fits into the last three.
  expected.replace(141, 25, fit("PAT OWNER", 22) + " 7 ");
  expected.replace(249, 5, std::string("\x00\x00\x0C\x87 ", 5));  // 70
  EXPECT_EQ(bytes_of(o.record("RNNAMEOF.DAT", 320, 3)), expected);

  // Its 30 lines at records 41-70, then 15 blank records.
  ASSERT_EQ(o.bytes("RNLDGROF.DAT").size(), 85u * 50);
  for (int i = 0; i < 30; ++i) {
    const Record l = o.record("RNLDGROF.DAT", 50, 41 + i);
    // The lines are compared with the data they were built from, since the records in the live
    // ledger have been cleared by now.
    const LineFields& want = thirty[static_cast<std::size_t>(i)];
    EXPECT_EQ(l.number(ledger::Amount), want.Amount) << i;
    EXPECT_EQ(l.text(ledger::Description), fit(want.Description, 20)) << i;
    EXPECT_EQ(l.text(ledger::TransactionDate), want.TransactionDate) << i;
    EXPECT_EQ(l.text(ledger::Remark), fit(want.Remark, 11)) << i;
  }
  for (long r = 71; r <= 85; ++r) {
    EXPECT_EQ(bytes_of(o.record("RNLDGROF.DAT", 50, r)), stored_blank_line()) << r;
  }

  // The messages take the free inactive message record 2.
  ASSERT_EQ(o.bytes("RNMESGOF.DAT").size(), 3u * 123);
  // The copy carries the inactive record number 3 in place of property number 7, so it stays tied
  // to the moved tenant.
  EXPECT_EQ(bytes_of(o.record("RNMESGOF.DAT", 123, 2)),
            stored_message(3, "PAYS ON THE 5TH", "KEY AT OFFICE"));
  EXPECT_EQ(bytes_of(o.record("RNMESGOF.DAT", 123, 1)), bytes_of(inactive_message1));
  EXPECT_EQ(bytes_of(o.record("RNMESGOF.DAT", 123, 3)), bytes_of(inactive_message3));

  // Property 7 stays set up as VACANT for its owner, with a restarted ledger.
  Record vacant = seven;
  // Start from the old record: the address, the owner data and the comment belong to the property
  // and remain, while the fields about the tenant are cleared below.
  vacant.set_text(tenant::TenantName, "VACANT");
  for (Field f : {tenant::HomePhone, tenant::WorkPhone, tenant::LeaseExpiration, tenant::Deposit,
                  tenant::RentDueDay, tenant::TenantSSN}) {
    vacant.set_text(f, "");
  }
  vacant.set_number(tenant::MonthlyRent, 0);
  vacant.set_number(tenant::CurrentBalance, 0);
  vacant.set_number(tenant::LastLedgerRecord, 601);
  EXPECT_EQ(bytes_of(o.tenant(7)), bytes_of(vacant));
  EXPECT_EQ(bytes_of(o.ledger_line(601)), stored_starting_line(7));
  for (long r = 602; r <= 630; ++r) EXPECT_EQ(bytes_of(o.ledger_line(r)), stored_blank_line()) << r;
  EXPECT_EQ(bytes_of(o.ledger_line(701)) + bytes_of(o.ledger_line(702)), next_block);
  // The message was copied, not moved, so the live message file keeps it.
  EXPECT_EQ(o.bytes("RNMESGFL.DAT"), messages);

  // Back for the redisplay: the ledger's files open, the index rebuilt.
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
  EXPECT_TRUE(o.s.files.is_open(Channel::Ledger));
  EXPECT_TRUE(o.s.files.is_open(Channel::Messages));
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveName));
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveLedger));
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveMessages));
  // The index maps a message record to its property: record 2 holds the message for property 7.
  EXPECT_EQ(o.s.messages.entry[2], 7);
  // The redisplay works from the buffer, so it has to hold the record as now stored, not the
  // tenant who left.
  EXPECT_EQ(bytes_of(o.s.name()), bytes_of(o.tenant(7)));
  EXPECT_EQ(o.s.ledger.last_command_key, 0);
  EXPECT_EQ(o.s.ledger.correction_answer, "");
}

TEST(Vacate, AnEmptyLedgerCopiesNoLinesAndStillGetsItsStartingBalance) {
  TestOffice o;
  // The owner name has 26 characters. Its first 22 are kept and followed by a blank and 12, which
  // fills the 25 columns exactly; a one-digit number would leave a blank at the end.
  o.build.tenant(12, sample("A VERY LONG OWNER NAME XYZ"));
  open_for_edit(o, 12);
  o.keys.line("VACANT").line("");
  EXPECT_TRUE(edit(o));
  const Record r = o.record("RNNAMEOF.DAT", 320, 1);
  EXPECT_EQ(r.integer(tenant::PropertyNumber), 1);
  EXPECT_EQ(r.text(tenant::OwnerName), "A VERY LONG OWNER NAME 12");
  // An empty range: the first record is 1 and the last 0.
  EXPECT_EQ(r.number(tenant::CurrentBalance), 1.0f);
  EXPECT_EQ(r.number(tenant::LastLedgerRecord), 0.0f);
  ASSERT_EQ(o.bytes("RNLDGROF.DAT").size(), 15u * 50);
  // The 15 blank records are written even when no lines come before them.
  for (long n = 1; n <= 15; ++n)
    EXPECT_EQ(bytes_of(o.record("RNLDGROF.DAT", 50, n)), stored_blank_line()) << n;
  EXPECT_TRUE(o.bytes("RNMESGOF.DAT").empty());
  // Property 12 starts at (12 - 1) * 100 + 1 = 1101, and the starting balance is written there
  // although there was no line to clear.
  EXPECT_EQ(bytes_of(o.ledger_line(1101)), stored_starting_line(12));
  EXPECT_EQ(o.tenant(12).number(tenant::LastLedgerRecord), 1101.0f);
  EXPECT_EQ(o.tenant(12).text(tenant::TenantName), fit("VACANT", 25));
}

TEST(Vacate, ADamagedLastRecordCopiesNoLinesAndTouchesNoOtherBlock) {
  TestOffice o;
  TenantFields damaged = sample();
  damaged.LastLedgerRecord = 705;  // points into the block of property 8
  o.build.property(8, sample(), lines(6));
  // A real line in property 7's own block: it shows that with a last record that cannot be used
  // nothing is copied, not even the lines that do exist.
  o.build.ledger_line(601, 7, lines(1)[0]);
  o.build.tenant(7, damaged);
  // These are the first and the last of property 8's six lines, on both sides of the bad position
  // 705.
  const std::string next_block = bytes_of(o.ledger_line(701)) + bytes_of(o.ledger_line(706));
  open_for_edit(o, 7);
  o.keys.line("VACANT").line("");
  EXPECT_TRUE(edit(o));
  const Record r = o.record("RNNAMEOF.DAT", 320, 1);
  EXPECT_EQ(r.number(tenant::CurrentBalance), 1.0f);
  EXPECT_EQ(r.number(tenant::LastLedgerRecord), 0.0f);
  EXPECT_EQ(o.bytes("RNLDGROF.DAT").size(), 15u * 50);
  EXPECT_EQ(bytes_of(o.ledger_line(601)), stored_starting_line(7));
  // As the end of the lines is unknown, the whole block up to 700 is blanked, and it stops short
  // of property 8 at 701.
  for (long n = 602; n <= 700; ++n) EXPECT_EQ(bytes_of(o.ledger_line(n)), stored_blank_line()) << n;
  EXPECT_EQ(bytes_of(o.ledger_line(701)) + bytes_of(o.ledger_line(706)), next_block);
  EXPECT_EQ(o.tenant(7).number(tenant::LastLedgerRecord), 601.0f);
}

TEST(Vacate, FromTheLedgerScreenTheRedisplayShowsTheVacantProperty) {
  TestOffice o;
  o.build.property(7, sample(), lines(3));
  open_for_edit(o, 7);
  // The command is typed for real in this test, so the key preset by open_for_edit() is taken back
  // first.
  o.s.ledger.last_command_key = 0;
  // C is a single key, while I, the name and the ENTER at the warning are lines; the E then leaves
  // the redisplayed ledger.
  o.keys.type("C").line("I").line("VACANT").line("").type("E");
  EXPECT_TRUE(o.run([&] { show_ledger(o.s); }));
  EXPECT_TRUE(o.display.saw("|VACANT"));
  EXPECT_TRUE(o.display.saw("  1  00-00-00"));
  EXPECT_TRUE(o.display.saw("STARTING BALANCE"));
  EXPECT_EQ(o.record("RNNAMEOF.DAT", 320, 1).text(tenant::TenantName), fit("JOHN DOE", 25));
}

TEST(Vacate, AFullInactiveFileChangesNothingAndReopensTheLedgerFiles) {
  // The office is made for 10 properties, and the notice names the same number as the limit of the
  // inactive file, which the loop below fills completely.
  TestOffice o(10);
  o.build.hold_open(true);
  for (long r = 1; r <= 10; ++r) {
    o.build.tenant_record(Channel::InactiveName, r, static_cast<int>(r), sample());
  }
  o.build.hold_open(false);
  o.build.property(2, sample(), lines(3));
  o.build.message(1, 2, "PAYS ON THE 5TH", "EMP");
  std::map<std::string, std::vector<std::uint8_t>> before;
  for (const char* f : {"RNNAMEFL.DAT", "RNLDGRFL.DAT", "RNMESGFL.DAT", "RNNAMEOF.DAT",
                        "RNLDGROF.DAT", "RNMESGOF.DAT"}) {
    before[f] = o.bytes(f);
  }

  open_for_edit(o, 2);
  // The first ENTER accepts the warning and the second answers the notice that the inactive file
  // is full.
  o.keys.line("VACANT").line("").line("");
  EXPECT_TRUE(edit(o));
  EXPECT_TRUE(o.display.saw("MAXIMUM NUMBER OF INACTIVE RECORDS IS 10 "));
  EXPECT_TRUE(o.display.saw("PLEASE REFER TO YOUR DOCUMENTATION TO START A NEW INACTIVE FILE"));
  EXPECT_TRUE(o.display.saw("PRESS `ENTER' TO CONTINUE? "));
  // All six files are compared, so the check for room has to come before the first write to either
  // set.
  for (const auto& [file, bytes] : before)
    EXPECT_EQ(bytes_of(o.bytes(file)), bytes_of(bytes)) << file;
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
  EXPECT_TRUE(o.s.files.is_open(Channel::Ledger));
  EXPECT_TRUE(o.s.files.is_open(Channel::Messages));
  EXPECT_FALSE(o.s.files.is_open(Channel::InactiveName));
  // The inactive files were opened in between, so the buffer and the message index must be those
  // of property 2 again for the redisplay.
  EXPECT_EQ(bytes_of(o.s.name()), bytes_of(o.tenant(2)));
  EXPECT_EQ(o.s.messages.entry[1], 2);
}

}  // namespace
}  // namespace rentora
