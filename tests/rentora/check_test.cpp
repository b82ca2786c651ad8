/*
 * Plants one kind of damage at a time in a sample office and compares where the check reports it
 * with where it was put. The parameterised cases pair a function that changes the files with the
 * places expected, and finding_places runs the check in process and reduces its findings to such
 * places. The tests of the command then look at exit status, output and messages of a whole run.
 * In either group the office is built first, then changed on disk, then checked, because the check
 * goes by what the files hold at that moment.
 */
#include "rentora/check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "domain/office_files.h"
#include "rentora/cli.h"
#include "rentora/programs_office.h"
#include "rentora/run_command.h"

namespace rentora {
namespace {

using testing::TestOffice;

// Where each finding is: the file, record and field of its line.
std::vector<std::string> finding_places(const TestOffice& o) {
  std::vector<std::string> places;
  // The lock object is a temporary that lives until check_office returns, so the files are
  // released before the caller changes or reads them again.
  tool::check_office(tool::OfficeLocks(o.dir.path(), tool::LockMode::Shared),
                     [&](const tool::Finding& f) {
                       const std::string line = tool::finding_line(f);
                       // Cuts at the first colon: "RNNAMEFL.DAT record 1 CurrentBalance: stores
                       // 10.00, ..." leaves "RNNAMEFL.DAT record 1 CurrentBalance". The cases thus
                       // depend on the place of a finding and not on the wording of its reason.
                       places.push_back(line.substr(0, line.find(':')));
                     });
  return places;
}

// Rewrites record n of a file in place through `change`.
void change_record(TestOffice& o, Channel c, long n, const std::function<void(Record&)>& change) {
  const FileSpec& layout = file_spec(c);
  Record r = o.record(layout.name, layout.record_length, n);
  change(r);
  // Both in and out are needed: a stream opened for out alone would truncate the file and lose the
  // other records.
  std::fstream f(o.dir.file(layout.name), std::ios::in | std::ios::out | std::ios::binary);
  // Record numbers begin at 1 and the length is fixed, so record 1 starts at byte 0 and record 3
  // after two whole records.
  f.seekp(static_cast<std::streamoff>((n - 1) * static_cast<long>(layout.record_length)));
  f.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.length()));
}

// Builds a change to be run later: the returned function keeps copies of the arguments and stores
// v in field f once it is called with an office. The damage table keeps such functions; a test can
// also call one at once, as in set_number(...)(o).
std::function<void(TestOffice&)> set_number(Channel c, long n, Field f, float v) {
  return [=](TestOffice& o) { change_record(o, c, n, [&](Record& r) { r.set_number(f, v); }); };
}
std::function<void(TestOffice&)> set_integer(Channel c, long n, Field f, int v) {
  return [=](TestOffice& o) { change_record(o, c, n, [&](Record& r) { r.set_integer(f, v); }); };
}

// One way to damage the office: name becomes part of the test's name, plant makes the change, and
// found lists the expected places in the order the check reports them. An empty found means the
// change must be tolerated.
struct DamageCase {
  const char* name;
  std::function<void(TestOffice&)> plant;
  std::vector<std::string> found;
};

class PlantedDamage : public ::testing::TestWithParam<DamageCase> {};

// The programs' office: property 1 owns lines 1-5 (balance -765.00),
// property 2 lines 101-102, property 3 (vacant) line 201; inactive R# 1
// holds lines 1-2 of RNLDGROF.DAT and 15 blank records after them.
TEST_P(PlantedDamage, IsFoundWhereItWasPlanted) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  // Must follow the writing of the office, which the planted record is a change to.
  GetParam().plant(o);
  // Order and number count too, so a second finding caused by the same damage fails the case
  // unless it is listed.
  EXPECT_EQ(finding_places(o), GetParam().found);
}

const std::vector<DamageCase> kDamage = {
    {"PartRecordAtTheEnd",
     [](TestOffice& o) { std::ofstream(o.dir.file("RNLDGRFL.DAT"), std::ios::app) << "1234567"; },
     {"RNLDGRFL.DAT"}},
    {"StrayPropertyNumber",
     set_integer(Channel::Name, 2, tenant::PropertyNumber, 9),
     {"RNNAMEFL.DAT record 2 PropertyNumber"}},
    {"PointerIntoAnotherBlock",
     set_number(Channel::Name, 1, tenant::LastLedgerRecord, 102),
     {"RNNAMEFL.DAT record 1 LastLedgerRecord"}},
    {"PointerNotAWholeRecord",
     set_number(Channel::Name, 1, tenant::LastLedgerRecord, 3.5f),
     {"RNNAMEFL.DAT record 1 LastLedgerRecord"}},
    {"PointerHuge",
     set_number(Channel::Name, 1, tenant::LastLedgerRecord, 3e38f),
     {"RNNAMEFL.DAT record 1 LastLedgerRecord"}},
    {"PointerPastTheEndOfTheFile",
     set_number(Channel::Name, 3, tenant::LastLedgerRecord, 250),
     {"RNNAMEFL.DAT record 3 LastLedgerRecord"}},
    {"PointerPastTheWrittenLines",
     set_number(Channel::Name, 2, tenant::LastLedgerRecord, 104),
     {"RNLDGRFL.DAT record 103 LedgerPropertyNumber",
      "RNLDGRFL.DAT record 104 LedgerPropertyNumber"}},
    {"LineOfAnotherProperty",
     set_integer(Channel::Ledger, 4, ledger::LedgerPropertyNumber, 2),
     {"RNLDGRFL.DAT record 4 LedgerPropertyNumber"}},
    {"BalanceOffTheLines",
     set_number(Channel::Name, 1, tenant::CurrentBalance, -764),
     {"RNNAMEFL.DAT record 1 CurrentBalance"}},
    {"BalanceWithinSinglePrecision",
     set_number(Channel::Name, 1, tenant::CurrentBalance, -765.001f),
     {}},
    {"InactiveLastBeforeFirst",
     set_number(Channel::InactiveName, 1, tenant::CurrentBalance, 5),
     {"RNNAMEOF.DAT record 1 LastLedgerRecord"}},
    {"InactiveFirstNotARecord",
     set_number(Channel::InactiveName, 1, tenant::CurrentBalance, 0),
     {"RNNAMEOF.DAT record 1 CurrentBalance"}},
    {"InactiveLastPastTheFile",
     set_number(Channel::InactiveName, 1, tenant::LastLedgerRecord, 40),
     {"RNNAMEOF.DAT record 1 LastLedgerRecord"}},
    {"InactiveRecordNumber",
     set_integer(Channel::InactiveName, 1, tenant::PropertyNumber, 4),
     {"RNNAMEOF.DAT record 1 PropertyNumber"}},
    {"InactiveLinesOverlap",
     [](TestOffice& o) {
       TenantFields t = testing::tenant_named("LATER TENANT");
       t.CurrentBalance = 2;  // its first line is R# 1's last
       t.LastLedgerRecord = 3;
       o.build.tenant_record(Channel::InactiveName, 2, 2, t);
     },
     {"RNNAMEOF.DAT record 1 LastLedgerRecord", "RNNAMEOF.DAT record 2 CurrentBalance"}},
    {"TwoMessageRecordsForOneProperty",
     [](TestOffice& o) {
       // Records 1 and 3 both belong to property 1, and the later one is reported. Record 2
       // belongs to property 2 and must not be drawn in.
       o.build.message(1, 1, "KEY AT OFFICE", "EMP");
       o.build.message(2, 2, "EMPTY", "PAYS LATE");
       o.build.message(3, 1, "SECOND NOTE", "EMP");
     },
     {"RNMESGFL.DAT record 3 MessagePropertyNumber"}},
    {"AFreedMessageRecordHoldsNothing",
     [](TestOffice& o) {
       // With "EMP" in both texts the record does not count as property 1's, so record 2 is no
       // duplicate.
       o.build.message(1, 1, "EMP", "EMP");
       o.build.message(2, 1, "KEY AT OFFICE", "EMP");
     },
     {}},
    {"TwoInactiveMessageRecords",
     [](TestOffice& o) {
       // One text in use is enough to make a record count, whichever of the two it is: record 1
       // uses the first, record 2 the second.
       o.build.message(1, 1, "OLD NOTE", "EMP", Channel::InactiveMessages);
       o.build.message(2, 1, "EMP", "OTHER NOTE", Channel::InactiveMessages);
     },
     {"RNMESGOF.DAT record 2 MessagePropertyNumber"}},
    {"CapacityBelowTheProperties",
     set_integer(Channel::Company, 1, company::PropertyCapacity, 2),
     {"CATSETUP.DAT record 1 PropertyCapacity"}},
    {"CapacityBelowZero",
     set_integer(Channel::Company, 1, company::PropertyCapacity, -1),
     {"CATSETUP.DAT record 1 PropertyCapacity", "CATSETUP.DAT record 1 PropertyCapacity"}},
};

// The last argument names the tests after the cases. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Office, PlantedDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Check, AnEmptyOfficeIsClean) {
  TestOffice o(25);
  EXPECT_EQ(finding_places(o), std::vector<std::string>{});
}

// ---- The command --------------------------------------------------------------

using testing::Ran;
using testing::rentora;

TEST(CheckCommand, ExitStatusSaysCleanDamagedOrUnreadable) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const Ran clean = rentora({"check", o.dir.path()});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");

  // The five lines of property 1 still sum to -765.00, so a stored 10.00 gives exactly one
  // finding.
  set_number(Channel::Name, 1, tenant::CurrentBalance, 10)(o);
  const Ran damaged = rentora({"check", o.dir.path()});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.out,
            "RNNAMEFL.DAT record 1 CurrentBalance: stores 10.00, but the 5 ledger lines sum to "
            "-765.00\n");
  EXPECT_NE(damaged.err.find("1 finding"), std::string::npos);

  const Ran missing = rentora({"check", o.dir.file("NO-SUCH-FOLDER")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("NO-SUCH-FOLDER"), std::string::npos);
}

// A data folder or data file that every user may write is warned of before
// the findings; the exit status still says only what the files hold.
TEST(CheckCommand, WarnsOfADataFolderAndFilesEveryUserMayWrite) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  // Taken before the permissions change, this shows that the warnings below come from the added
  // bit.
  EXPECT_EQ(rentora({"check", o.dir.path()}).err.find("warning"), std::string::npos);
  for (const std::string& path : {o.dir.path(), o.dir.file("RNLDGRFL.DAT")}) {
    // The add option keeps the other permission bits; without it the mode would be replaced and
    // the owner would lose access.
    std::filesystem::permissions(path, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
  }
  const Ran r = rentora({"check", o.dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(": warning: every user may write the data folder; take the write "
                       "permission for others away (chmod o-w)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(": warning: every user may write RNLDGRFL.DAT;"), std::string::npos)
      << r.err;
}

// A folder without the company file holds no office (a mistyped folder, the
// programs never started there): nothing to call healthy.
TEST(CheckCommand, AFolderWithoutTheCompanyFileIsNoOffice) {
  testing::TempDir empty;
  TestOffice without(5);
  testing::write_office_by_programs(without);
  std::filesystem::remove(without.dir.file("CATSETUP.DAT"));
  for (const std::string& dir : {empty.path(), without.dir.path()}) {
    const Ran check = rentora({"check", dir});
    EXPECT_EQ(check.status, 2) << dir;
    EXPECT_EQ(check.err, "rentora check: " + dir + ": no office here (no CATSETUP.DAT)\n");
    EXPECT_EQ(check.out, "");
    const Ran exported = rentora({"export", "tenants", dir});
    EXPECT_EQ(exported.status, 2) << dir;
    EXPECT_EQ(exported.err, "rentora export: " + dir + ": no office here (no CATSETUP.DAT)\n");
    EXPECT_EQ(exported.out, "");
  }
  // Looking for an office must not start one by creating its company file.
  EXPECT_FALSE(std::filesystem::exists(empty.file("CATSETUP.DAT")));
}

TEST(CheckCommand, AFileHeldByAProgramIsNotRead) {
  TestOffice o(5);
  o.s.files.open(Channel::Ledger);  // as the ledger screen holds it
  const Ran held = rentora({"check", o.dir.path()});
  EXPECT_EQ(held.status, 2);
  EXPECT_NE(held.err.find("RNLDGRFL.DAT is in use"), std::string::npos) << held.err;
  // Once the file is released the same office checks with status 0, so the refusal came from the
  // open file and not from its contents.
  o.s.files.close_all();
  EXPECT_EQ(rentora({"check", o.dir.path()}).status, 0);
}

TEST(CheckCommand, NeverWritesNorCreatesAFile) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  // One file is missing and one record is damaged, so the run passes through both situations in
  // which a check might be tempted to write.
  std::filesystem::remove(o.dir.file("RNPROPFL.DAT"));
  set_integer(Channel::Name, 2, tenant::PropertyNumber, 9)(o);
  std::vector<std::vector<std::uint8_t>> before;
  for (Channel c : tool::kAllFiles) before.push_back(o.bytes(file_spec(c).name));
  EXPECT_EQ(rentora({"check", o.dir.path()}).status, 1);
  std::vector<std::vector<std::uint8_t>> after;
  for (Channel c : tool::kAllFiles) after.push_back(o.bytes(file_spec(c).name));
  EXPECT_EQ(after, before);
  // Creating the missing file, even with no bytes in it, would fail here.
  EXPECT_FALSE(std::filesystem::exists(o.dir.file("RNPROPFL.DAT")));
}

}  // namespace
}  // namespace rentora
