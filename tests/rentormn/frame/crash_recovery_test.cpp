// Every operation that writes several records, stopped at each of its writes
// and syncs in turn: a restart must find the files exactly as they were
// before the operation or exactly as it leaves them, never in between.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/journal.h"
#include "common/layouts.h"
#include "rentora/check.h"
#include "rentora/import.h"
#include "rentora/late_fees.h"
#include "rentormn/frame/startup.h"
#include "rentormn/ledger/automatic_posting.h"
#include "rentormn/ledger/ledger_messages.h"
#include "rentormn/ledger/tenant_information.h"
#include "rentormn/ledger/transactions.h"
#include "rentormn/reports/year_end_closing.h"
#include "rentormn/setup/quick_posting.h"
#include "support/crash_watch.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::CrashLoss;
using testing::CrashWatch;
using testing::DiskImage;
using testing::open_ledger;
using testing::SimulatedCrash;
using testing::TempDir;
using testing::TestOffice;

// The first line is there whatever n is, and each later line takes its amount and remark from its
// number: lines_of(3) gives -120, 20 and 30, the last two with the remarks L2 and L3.
std::vector<LineFields> lines_of(int n) {
  std::vector<LineFields> lines{{-120, "STARTING BALANCE", "12-01-26", ""}};
  for (int k = 2; k <= n; ++k) {
    lines.push_back(
        {10.0f * static_cast<float>(k), "RENT PAYMENT", "12-02-26", "L" + std::to_string(k)});
  }
  return lines;
}

TenantFields let(const std::string& name) {
  TenantFields t = testing::tenant_named(name, "12 ELM STREET", 450);
  t.OwnerName = "OWNER ONE";
  t.RentDueDay = "01";
  return t;
}

// The rentora command's writes to the same office: late fees for the two
// properties that owe, and an import that renames property 1 and sets up
// property 3 (made free first) with a starting balance.
void rentora_late_fees(TestOffice& o) {
  tool::LateFeeRequest q;
  q.amount = 25;
  q.code = 11;
  q.date = "12-10-26";
  std::ostringstream out, err;
  EXPECT_EQ(tool::run_late_fees(o.fs, q, 2026, out, err), 0) << err.str();
}

void free_property_3_and_write_csv(TestOffice& o) {
  o.build.tenant_record(Channel::Name, 3, 0, TenantFields{});
  std::ofstream(o.dir.file("tenants.csv"))
      << "property,tenant_name,current_balance\r\n1,JOHN SMYTHE,20.00\r\n3,NEW TENANT,-75.50\r\n";
}

void rentora_import(TestOffice& o) {
  PosixFileSystem folder(o.dir.path());
  tool::ImportRequest q;
  q.update = true;
  std::ostringstream out, err;
  EXPECT_EQ(
      tool::run_import(o.fs, folder, "tenants.csv", "tenants.csv", q, Date{2026, 12, 23}, out, err),
      0)
      << err.str();
}

// Three let properties of one owner, 5, 3 and 2 lines; property 1 has messages.
void small_office(TestOffice& o) {
  o.build.property(1, let("JOHN SMITH"), lines_of(5));
  o.build.property(2, let("ANNA BROWN"), lines_of(3));
  o.build.property(3, let("CARL JONES"), lines_of(2));
  o.build.message(1, 1, "KEY UNDER MAT", "EMPTY");
}

struct CrashCase {
  // Becomes part of the generated test name, so it may hold only letters and digits and must
  // differ from the other names in kCases.
  const char* name;
  std::function<void(TestOffice&)> keys;  // the fixture's files are written first
  std::function<void(TestOffice&)> run;
  // Compared for equality with what the uninterrupted run shows, so a wrong value fails in both
  // directions: an operation that should change the files but does not, and one that should
  // restore them but leaves a difference.
  bool changes_nothing = false;  // an operation that puts every record back
};

// The ledger is opened inside the watched run, so whatever it writes or syncs also counts among
// the changes at which a case can be stopped.
void in_ledger_of_1(TestOffice& o, const std::function<void()>& dialogue) {
  open_ledger(o, 1);
  dialogue();
}

const CrashCase kCases[] = {
    {"NewLine", [](TestOffice& o) { o.keys.line("").line("").line("1").line("25").line("CK"); },
     [](TestOffice& o) { in_ledger_of_1(o, [&] { add_transaction(o.s); }); }},
    {"Insert",
     [](TestOffice& o) {
       o.keys.line("I").line("3").line("12-10-26").line("11").line("25").line("").line("");
     },
     [](TestOffice& o) { in_ledger_of_1(o, [&] { add_transaction(o.s); }); }},
    {"InsertQuit",
     [](TestOffice& o) {
       o.keys.line("I").line("2").line("12-10-26").line("11").line("25").line("").line("Q");
     },
     [](TestOffice& o) { in_ledger_of_1(o, [&] { add_transaction(o.s); }); }, true},
    {"Delete", [](TestOffice& o) { o.keys.line("T").line("").line("3").line("DELETE"); },
     [](TestOffice& o) { in_ledger_of_1(o, [&] { correction(o.s); }); }},
    {"CorrectLineOne",
     [](TestOffice& o) {
       o.keys.line("T").line("").line("1").line("").line("").line("0").line("-99").line("").line(
           "");
     },
     [](TestOffice& o) { in_ledger_of_1(o, [&] { correction(o.s); }); }},
    {"Vacate", [](TestOffice& o) { o.keys.line("VACANT").line(""); },
     [](TestOffice& o) { in_ledger_of_1(o, [&] { edit_tenant_information(o.s); }); }},
    {"Erase", [](TestOffice& o) { o.keys.line("EMPTY").line(""); },
     [](TestOffice& o) { in_ledger_of_1(o, [&] { edit_tenant_information(o.s); }); }},
    {"OwnerCopy", [](TestOffice&) {},
     [](TestOffice& o) {
       in_ledger_of_1(o, [&] {
         copy_owner_data(o.s, 1, "OWNER ONE",
                         OwnerData{"OWNER TWO", "1 OAK ROAD", "SPRINGFIELD", "", "", "", ""});
       });
     }},
    {"AutomaticPosting",
     [](TestOffice& o) {
       o.keys.line("").line("12-01-26").line("10").line("2").line("").line("").line("");
     },
     [](TestOffice& o) { automatic_posting(o.s); }},
    {"QuickPosting",
     [](TestOffice& o) {
       o.keys.line("N").line("");
       o.keys.line("2").line("12-05-26").line("30").line("1").line("CK").line("");
       o.keys.line("");
     },
     [](TestOffice& o) { quick_posting(o.s); }},
    {"RentoraLateFees", [](TestOffice&) {}, rentora_late_fees},
    {"RentoraImport", free_property_3_and_write_csv, rentora_import},
    {"YearEndClosing",
     [](TestOffice& o) { o.keys.line("").line("12-31-26").line("01-01-27").line("").line(""); },
     [](TestOffice& o) { year_end_closing(o.s); }},
};

// Runs the case with the watch on; the files before and after it.
struct Outcome {
  DiskImage before;
  DiskImage after;
  long changes = 0;
  bool crashed = false;
};

// Builds a new office for each call, so runs of one case start from the same files and can be
// compared byte for byte. The keys are queued and the first image is read before the watch is
// attached; otherwise the fixture's own writes would be counted and change 1 would not belong to
// the operation.
Outcome run_case(const CrashCase& c, CrashWatch& watch, CrashLoss loss) {
  TestOffice o(3);
  small_office(o);
  c.keys(o);
  Outcome out;
  out.before = testing::read_disk(o.dir.path());
  o.fs.watch(&watch);
  // The simulated crash leaves the dialogue as an exception and skips the expectation about the
  // keys, so only a run that was not stopped has to end by itself.
  try {
    EXPECT_TRUE(o.run([&] { c.run(o); })) << "the keys ran out";
  } catch (const SimulatedCrash&) {
    out.crashed = true;
  }
  out.changes = watch.changes();
  out.after = watch.after_crash(o.dir.path(), loss);
  // The watch belongs to the caller and is detached here, so nothing done while the office is torn
  // down reaches it.
  o.fs.watch(nullptr);
  return out;
}

// The program started again on `image`: what start-up rolls back, and the files then.
DiskImage restart(const DiskImage& image, bool& undone) {
  TempDir dir;
  testing::write_disk(dir.path(), image);
  {
    // The inner block ends the life of the record files and the file system before the directory
    // is read back, so the image shows what recovery left on disk with nothing still open.
    PosixFileSystem fs(dir.path());
    FatalErrors errors;
    RecordFiles files(fs, errors);
    undone = files.recover();
  }
  return testing::read_disk(dir.path());
}

// What `rentora check` finds in the files, one finding a line.
std::string findings_in(const DiskImage& image) {
  TempDir dir;
  testing::write_disk(dir.path(), image);
  std::ostringstream out, err;
  tool::run_check(dir.path(), out, err);
  return out.str();
}

// GoogleTest finds PrintTo through the namespace of the printed type, so it has to stand beside
// CrashCase. Without it a failing parameter would be shown as raw bytes.
void PrintTo(const CrashCase& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace
}  // namespace rentora

namespace rentora::testing {
// CrashLoss lives in the testing namespace, which is why the namespaces are closed and reopened
// around this one function.
void PrintTo(CrashLoss loss, std::ostream* os) {
  *os << loss_name(loss);
}
}  // namespace rentora::testing

namespace rentora {
namespace {

struct CrashTest : ::testing::TestWithParam<std::tuple<CrashCase, CrashLoss>> {};

TEST_P(CrashTest, ARestartFindsTheWholeOperationOrNoneOfIt) {
  const auto& [c, loss] = GetParam();
  CrashWatch count;
  const Outcome whole = run_case(c, count, CrashLoss::None);
  ASSERT_FALSE(whole.crashed);
  ASSERT_EQ(whole.before == whole.after, c.changes_nothing);
  EXPECT_EQ(whole.after.count(kJournalName), 0u);
  // Each operation leaves the files as sound as it found them: a ledger's
  // lines, its last record and its balance change together.
  const std::string findings = findings_in(whole.before);
  EXPECT_EQ(findings_in(whole.after), findings);

  for (long k = 1; k <= whole.changes; ++k) {
    SCOPED_TRACE("stopped at change " + std::to_string(k) + " of " + std::to_string(whole.changes));
    CrashWatch watch(k);
    const Outcome cut = run_case(c, watch, loss);
    ASSERT_TRUE(cut.crashed);
    bool undone = false;
    const DiskImage found = restart(cut.after, undone);
    EXPECT_EQ(found.count(kJournalName), 0u);
    const bool as_before = found == whole.before;
    EXPECT_TRUE(as_before || found == whole.after);
    // An undone operation leaves the files as before it.
    if (undone) {
      EXPECT_TRUE(as_before);
    }
  }
}

// Joins case and loss with an underscore, as in NewLine_ followed by the name of the loss.
// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique.
std::string case_name(const ::testing::TestParamInfo<CrashTest::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + "_" +
         testing::loss_name(std::get<1>(info.param));
}

// Eleven operations with three kinds of loss make 33 tests, and each one repeats its operation for
// every change it makes.
INSTANTIATE_TEST_SUITE_P(EveryChange, CrashTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(CrashLoss::None, CrashLoss::Unsynced,
                                                              CrashLoss::Torn)),
                         case_name);

}  // namespace
}  // namespace rentora
