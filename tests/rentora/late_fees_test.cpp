// Late fees by rule: who gets one, what is written (the bytes a posting from
// the ledger screen writes), what a second run and a dry run do, and how the
// command line is judged.
#include "rentora/late_fees.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "support/case_names.h"
#include "support/crash_watch.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "tests/rentora/run_command.h"

namespace rentora {
namespace {

using testing::bytes_of;
using testing::read_disk;
using testing::rentora;
using testing::show_ledger_of;
using testing::TestOffice;

// A fixed value handed to every direct run, so it does not change with the day on which the tests
// are run.
constexpr int kToday = 2026;

// The amount is given as a positive number and stored negative: in the ledger a balance below 0
// means that the tenant owes.
LineFields charge(float amount, const std::string& date) {
  return {-amount, "RENT CHARGED", date, ""};
}
LineFields payment(float amount, const std::string& date) {
  return {amount, "RENT PAYMENT", date, ""};
}

// Starts from the standard let property and changes only what these tests choose by, the name and
// the due day.
TenantFields due_on(const std::string& name, const std::string& due_day) {
  TenantFields t = testing::let_property();
  t.TenantName = name;
  t.RentDueDay = due_day;
  return t;
}

// An office of ten properties, rent due on the 1st unless told; on the
// posting date 12-10-26, with the 5 days of grace, the fee is due for the
// rent of December 1st.
void office_of_tenants(TestOffice& o) {
  // 450 charged and 450 paid leave 0, so nothing is owed.
  o.build.property(1, due_on("PAID UP", "01"), {charge(450, "12-01-26"), payment(450, "12-03-26")});
  // The balance is -450 + 430 = -20, the small debt on which the threshold cases turn. Its two
  // lines are 101 and 102.
  o.build.property(2, due_on("A LITTLE SHORT", "01"),
                   {charge(450, "12-01-26"), payment(430, "12-03-26")});
  // Three lines, 201 to 203, leave a balance of -450.
  o.build.property(3, due_on("A MONTH BEHIND", "01"),
                   {charge(450, "11-01-26"), payment(450, "11-02-26"), charge(450, "12-01-26")});
  // This property and the next one owe 100 each, so only their names can keep them from a fee.
  o.build.property(4, due_on("VACANT", "01"), {charge(100, "12-01-26")});
  o.build.property(5, due_on("EMPTY", "01"), {charge(100, "12-01-26")});
  // Record 6 holds another property's number: not a set-up property.
  TenantFields stray = due_on("STRAY RECORD", "01");
  o.build.tenant_record(Channel::Name, 6, 9, stray);
  // A hundred lines fill the whole block of property 7, which leaves no room for a fee although
  // 1000 is owed.
  std::vector<LineFields> full(100, charge(10, "11-01-26"));
  o.build.property(7, due_on("FULL LEDGER", "01"), full);
  // The fee of December 6th is in the ledger already, so another one in December would be the
  // second of that month.
  o.build.property(8, due_on("CHARGED ALREADY", "01"),
                   {charge(450, "12-01-26"), {-25, "LATE FEE CHARGED", "12-06-26", ""}});
  o.build.property(9, due_on("NO DUE DAY", ""), {charge(450, "12-01-26")});
  // Due on the 15th with 5 days of grace, December's rent is not late before the 21st, so a
  // posting on the 10th passes it over.
  o.build.property(10, due_on("DUE MID MONTH", "15"), {charge(450, "12-01-26")});
  // A tenant who moved out owes too, in the inactive files.
  TenantFields gone = due_on("MOVED OUT", "01");
  gone.CurrentBalance = 1;
  gone.LastLedgerRecord = 1;
  o.build.tenant_record(Channel::InactiveName, 1, 1, gone);
  // This tenant has no row in kTable: the run must charge from the active files alone.
  o.build.ledger_line(1, 0, charge(300, "10-01-26"), Channel::InactiveLedger);
}

// The request that the tests share. Code 11 is the one posted as LATE FEE CHARGED. Fields not set
// here keep their defaults, and a test changes only the ones it is about.
tool::LateFeeRequest fee_of_25() {
  tool::LateFeeRequest q;
  q.amount = 25;
  q.code = 11;
  q.date = "12-10-26";
  return q;
}

struct Fees {
  int status;
  std::string out;
  std::string err;
};

// Calls the run directly with streams of its own, without the command line; the LateFeesCommand
// tests go through the command itself.
Fees late_fees(TestOffice& o, const tool::LateFeeRequest& q) {
  std::ostringstream out, err;
  const int status = tool::run_late_fees(o.fs, q, kToday, out, err);
  return {status, out.str(), err.str()};
}

// The fee is shown as a positive number but lowers the balance: -20 - 25 = -45 and -450 - 25 =
// -475. The dry run must give the same table.
const char* const kTable =
    "PROPERTY  TENANT                     BALANCE BEFORE         FEE   BALANCE AFTER\n"
    "       2  A LITTLE SHORT                     -20.00       25.00          -45.00\n"
    "       3  A MONTH BEHIND                    -450.00       25.00         -475.00\n";

TEST(LateFees, OnlyTheLetPropertiesOwingAfterTheirGraceGetAFee) {
  TestOffice o(10);
  office_of_tenants(o);
  const testing::DiskImage before = read_disk(o.dir.path());
  const Fees run = late_fees(o, fee_of_25());
  EXPECT_EQ(run.out, kTable);
  // A full ledger and a due day that is no day are named: exit status 1.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("property 7 (FULL LEDGER): LEDGER IS FULL (100 lines); no fee"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("property 9 (NO DUE DAY): its rent due day \"\" is no day of the month"),
            std::string::npos)
      << run.err;
  // The one already charged is property 8. The properties with a full ledger or no due day are in
  // neither count.
  EXPECT_NE(run.err.find("2 late fees of 25.00 posted as LATE FEE CHARGED dated 12-10-26; 1 "
                         "already charged in that month"),
            std::string::npos)
      << run.err;

  // The lines, their pointers and balances; nothing else changed.
  for (const auto& [property, line, balance] :
       {std::tuple{2, 103L, -45.0f}, std::tuple{3, 204L, -475.0f}}) {
    // The fee goes on the line after the last one used: property 2 had two lines from 101 on, so
    // it is 103; property 3 had three from 201 on, so it is 204. The pointer and the balance in
    // the tenant record must move along with it.
    const Record t = o.tenant(property);
    EXPECT_EQ(t.number(tenant::LastLedgerRecord), static_cast<float>(line));
    EXPECT_EQ(t.number(tenant::CurrentBalance), balance);
    const Record l = o.ledger_line(line);
    EXPECT_EQ(l.number(ledger::Amount), -25.0f);
    EXPECT_EQ(l.text(ledger::Description), text::fit("LATE FEE CHARGED", 20));
    EXPECT_EQ(l.text(ledger::TransactionDate), "12-10-26");
    EXPECT_EQ(l.integer(ledger::LedgerPropertyNumber), property);
  }
  const testing::DiskImage after = read_disk(o.dir.path());
  for (const auto& [name, bytes] : before) {
    // These two files are meant to change and are checked more closely, above and below.
    if (name == "RNNAMEFL.DAT" || name == "RNLDGRFL.DAT") continue;
    EXPECT_TRUE(after.at(name) == bytes) << name;
  }
  // Tenant records are 320 bytes each. Apart from records 2 and 3, which got a fee, each must be
  // the same byte for byte, record 6 with its wrong number included.
  for (long r = 1; r <= 10; ++r) {
    if (r == 2 || r == 3) continue;
    const std::size_t at = static_cast<std::size_t>(r - 1) * 320;
    EXPECT_TRUE(std::equal(before.at("RNNAMEFL.DAT").begin() + static_cast<long>(at),
                           before.at("RNNAMEFL.DAT").begin() + static_cast<long>(at + 320),
                           after.at("RNNAMEFL.DAT").begin() + static_cast<long>(at)))
        << "tenant record " << r;
  }
  EXPECT_EQ(after.at("RNLDGRFL.DAT").size(), before.at("RNLDGRFL.DAT").size());
  // No RENTORA.JNL may be left behind once the run has ended.
  EXPECT_EQ(after.count("RENTORA.JNL"), 0u);
}

TEST(LateFees, APostedLineIsTheLineTheLedgerScreenPosts) {
  // The same fee posted once by the command and once on the ledger screen.
  TestOffice by_tool(10);
  office_of_tenants(by_tool);
  late_fees(by_tool, fee_of_25());

  TestOffice by_screen(10);
  office_of_tenants(by_screen);
  // The keys are queued before the screen is shown, which then reads them: the date, code and
  // amount are those of fee_of_25.
  by_screen.keys.type("A").line("").line("12-10-26").line("11").line("25").line("");
  by_screen.keys.type("E");
  ASSERT_TRUE(show_ledger_of(by_screen, 3)) << by_screen.screen();

  EXPECT_EQ(bytes_of(by_tool.tenant(3)), bytes_of(by_screen.tenant(3)));
  for (long r = 201; r <= 300; ++r) {
    EXPECT_EQ(bytes_of(by_tool.ledger_line(r)), bytes_of(by_screen.ledger_line(r))) << r;
  }
}

TEST(LateFees, ASecondRunInTheSameMonthPostsNothing) {
  TestOffice o(10);
  office_of_tenants(o);
  late_fees(o, fee_of_25());
  const testing::DiskImage once = read_disk(o.dir.path());
  tool::LateFeeRequest later = fee_of_25();
  // Another day of the same month: a repeat is told by the month, not by an equal date.
  later.date = "12-20-26";
  const Fees again = late_fees(o, later);
  EXPECT_EQ(again.out, "");
  // Properties 2 and 3 now count as charged along with property 8, which makes 3. With no row to
  // show, not even the table's heading is printed.
  EXPECT_NE(again.err.find("0 late fees of 25.00 posted as LATE FEE CHARGED dated 12-20-26; 3 "
                           "already charged in that month"),
            std::string::npos)
      << again.err;
  EXPECT_TRUE(read_disk(o.dir.path()) == once);
  // The next month the fee is due again.
  later.date = "01-07-27";
  // January's rent is due on the 1st and its grace lasts to the 6th, so the 7th is the first day
  // on which the fee can be posted.
  EXPECT_NE(late_fees(o, later).out.find("       3  A MONTH BEHIND"), std::string::npos);
}

TEST(LateFees, ADryRunTellsTheSameAndWritesNothing) {
  TestOffice o(10);
  office_of_tenants(o);
  const testing::DiskImage before = read_disk(o.dir.path());
  tool::LateFeeRequest q = fee_of_25();
  q.dry_run = true;
  const Fees dry = late_fees(o, q);
  EXPECT_EQ(dry.out, kTable);
  // The full ledger and the missing due day are found without writing, so the dry run ends with
  // the status of the real one.
  EXPECT_EQ(dry.status, 1);
  EXPECT_NE(dry.err.find("would be posted"), std::string::npos) << dry.err;
  EXPECT_TRUE(read_disk(o.dir.path()) == before);
}

TEST(LateFees, TheThresholdAndTheGraceChooseWhoOwesAFee) {
  struct Case {
    float min_due;
    int after_day;
    const char* date;
    std::vector<int> charged;
  };
  // With 5 days of grace, rent due on the 1st is late from the 7th, not yet on the 6th. The debt
  // must be above min_due: property 2 owes exactly 20, so 20 leaves it out and 19.99 brings it in.
  // With 27 days, the 28th is still within the grace of the 1st, which leaves only property 10.
  for (const Case& c :
       {Case{0, 5, "12-06-26", {}}, Case{0, 5, "12-07-26", {2, 3}}, Case{20, 5, "12-10-26", {3}},
        Case{19.99f, 5, "12-10-26", {2, 3}}, Case{0, 0, "12-02-26", {2, 3}},
        // November's grace of the 15th ends on December 13th.
        Case{0, 27, "12-28-26", {10}}}) {
    // A new office for each case, because a run posts its fees and the next one would find them
    // already charged.
    TestOffice o(10);
    office_of_tenants(o);
    tool::LateFeeRequest q = fee_of_25();
    q.min_due = c.min_due;
    q.after_day = c.after_day;
    q.date = c.date;
    const Fees run = late_fees(o, q);
    // The property numbers of the table's rows.
    std::vector<int> charged;
    // The first line read is the heading and is dropped; each further row holds the property
    // number in its first 8 characters. Empty output fails both reads and gives an empty list, as
    // the first case expects.
    std::istringstream rows(run.out);
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row)) charged.push_back(std::stoi(row.substr(0, 8)));
    EXPECT_EQ(charged, c.charged) << c.min_due << " " << c.after_day << " " << c.date << "\n"
                                  << run.out;
  }
}

TEST(LateFees, TheTableAsCsv) {
  TestOffice o(10);
  office_of_tenants(o);
  tool::LateFeeRequest q = fee_of_25();
  q.csv = true;
  // The same rows and amounts as kTable, without padding and with lines ending in CR LF.
  EXPECT_EQ(late_fees(o, q).out,
            "property,tenant,balance_before,fee,balance_after\r\n"
            "2,A LITTLE SHORT,-20.00,25.00,-45.00\r\n"
            "3,A MONTH BEHIND,-450.00,25.00,-475.00\r\n");
}

// The posting date is a number of the form yyyymmdd, so 20261207 is December 7th, 2026.
struct GraceCase {
  const char* due_day;
  int after_day;
  long posting;
  bool over;
};

class GracePeriod : public ::testing::TestWithParam<GraceCase> {};

TEST_P(GracePeriod, EndsTheDueDayPlusTheDaysOfGraceLater) {
  const GraceCase& c = GetParam();
  // The function returns an optional. One without a value equals neither true nor false, so a due
  // day wrongly refused fails here in either case.
  EXPECT_EQ(tool::grace_period_over(c.due_day, c.after_day, c.posting), c.over);
}

// Most cases come in pairs, the last day of grace and the day after. Due on the 31st with 5 days,
// January's grace ends on February 5th: false on the 5th, true on the 6th. February 2028 has 29
// days, so a due day of 30 means the 29th, and with no grace the rent is late on March 1st. The
// due day " 5" shows that a leading space is accepted.
INSTANTIATE_TEST_SUITE_P(
    MonthEnds, GracePeriod,
    ::testing::Values(GraceCase{"01", 5, 20261206, false}, GraceCase{"01", 5, 20261207, true},
                      GraceCase{" 5", 0, 20261206, true}, GraceCase{"15", 5, 20261220, false},
                      GraceCase{"15", 5, 20261221, true},
                      // Due on the 31st: January's grace ends in February.
                      GraceCase{"31", 5, 20270205, false}, GraceCase{"31", 5, 20270206, true},
                      GraceCase{"31", 5, 20270131, true},  // December's grace
                      // A due day past the month's end is its last day.
                      GraceCase{"30", 0, 20280229, false}, GraceCase{"30", 0, 20280301, true},
                      GraceCase{"28", 5, 20270305, false}, GraceCase{"28", 5, 20270306, true},
                      GraceCase{"31", 27, 20270228, true}, GraceCase{"31", 27, 20270227, false},
                      // Across the year's end.
                      GraceCase{"28", 10, 20270107, false}, GraceCase{"28", 10, 20270108, true}),
    [](const auto& i) {
      // All three inputs go into the name, since cases that share a due day and a grace differ
      // only in the posting date.
      return testing::case_name_of(i.param.due_day, i.param.after_day, i.param.posting);
    });

// No answer is something other than "not over": it lets a run name the property, as it does for
// property 9, and not pass over it in silence. "1X" shows that a number followed by other text is
// refused as a whole.
TEST(GracePeriod, ADueDayThatIsNoDayOfTheMonthHasNone) {
  for (const char* due : {"", "  ", "0", "00", "32", "X", "1X", "-1"}) {
    EXPECT_FALSE(tool::grace_period_over(due, 5, 20261210).has_value()) << due;
  }
}

TEST(LateFeesCommand, RefusesWhatCannotBeAFee) {
  TestOffice o(10);
  office_of_tenants(o);
  const std::string dir = o.dir.path();
  const testing::DiskImage before = read_disk(dir);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each command line has one thing wrong, and the text looked for belongs to that fault. 28 is
  // the first value above the limit of --after-day, and "25abc" must not be read as 25. Code 2
  // exists but is for income, while 19 is no code at all, so their messages differ.
  for (const Case& c : std::vector<Case>{
           {{"late-fees", dir, "--code", "11"}, "needs --amount"},
           {{"late-fees", dir, "--amount", "25"}, "needs --code"},
           {{"late-fees", dir, "--amount", "0", "--code", "11"}, "a fee above 0"},
           {{"late-fees", dir, "--amount", "25abc", "--code", "11"}, "a fee above 0"},
           {{"late-fees", dir, "--amount", "25", "--code", "2"}, "is an income code"},
           {{"late-fees", dir, "--amount", "25", "--code", "19"}, "not a ledger code"},
           {{"late-fees", dir, "--amount", "25", "--code", "11", "--after-day", "28"}, "0 to 27"},
           {{"late-fees", dir, "--amount", "25", "--code", "11", "--min-due", "-5"}, "0 or more"},
           {{"late-fees", dir, "--amount", "25", "--code", "11", "--date", "02-30-27"},
            "not a date"},
           {{"late-fees", dir, "--amount", "25", "--code", "11", "--format", "json"}, "csv"},
       }) {
    const testing::Ran r = rentora(c.args);
    // Status 2 means that the run was refused before it began; a run that had to leave out a
    // property ends with 1.
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Compared once after the loop: a write by any of the commands would still show here.
  EXPECT_TRUE(read_disk(dir) == before);
}

TEST(LateFeesCommand, AFileInUseRefusesTheRunAndNoOfficeIsNoOffice) {
  TestOffice o(10);
  office_of_tenants(o);
  const std::string dir = o.dir.path();
  o.s.files.open(Channel::Ledger);  // a user inside the ledgers
  const testing::Ran in_use = rentora({"late-fees", dir, "--amount", "25", "--code", "11"});
  EXPECT_EQ(in_use.status, 2);
  EXPECT_NE(in_use.err.find("RNLDGRFL.DAT is in use by another program"), std::string::npos)
      << in_use.err;
  // The ledger is released before the second half, which has nothing to do with files in use.
  o.s.files.close_all();

  testing::TempDir nothing;
  const testing::Ran none =
      rentora({"late-fees", nothing.path(), "--amount", "25", "--code", "11"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no office here (no CATSETUP.DAT)"), std::string::npos) << none.err;
  // The refusal must not create files either: the directory is as empty as before.
  EXPECT_TRUE(read_disk(nothing.path()).empty());
}

}  // namespace
}  // namespace rentora
