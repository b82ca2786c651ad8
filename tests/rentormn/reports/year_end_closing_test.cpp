#include "rentormn/reports/year_end_closing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/journal.h"
#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "domain/backup.h"
#include "rentormn/state/error_trap.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::bytes_of;
using testing::golden;
using testing::let_property;
using testing::starting_balance;
using testing::stored_blank_line;
using testing::stored_ledger_line;
using testing::tenant_named;
using testing::TestOffice;

// The dialogue answered through to printing: closeout 12-31-26, new year 01-01-27.
void answer_closing(TestOffice& o) {
  o.keys.line("").line("12-31-26").line("01-01-27").line("").line("");
}

// Runs the closing with the keys given; `to_menu` tells whether the error
// trap sent it to the main menu. False when the keys ran out.
bool run_closing(TestOffice& o, bool& to_menu) {
  to_menu = false;
  return o.run([&] {
    try {
      year_end_closing(o.s);
    } catch (const ToMainMenu&) {
      to_menu = true;
    }
  });
}

// A ledger of `lines` lines: the starting balance, then rent charged and
// paid in turn.
std::vector<LineFields> ledger_of(int lines, float starting) {
  std::vector<LineFields> l{starting_balance(starting, "01-01-26")};
  for (int i = 1; i < lines; ++i) {
    l.push_back(
        {i % 2 ? -450.0f : 450.0f, i % 2 ? "RENT CHARGED" : "RENT PAYMENT", "02-01-26", ""});
  }
  return l;
}

// Property 1 let with 40 lines and a balance of -125.50; 2 vacant with a
// restarted ledger; 3 free; 4 never written; 5 let without ledger lines and
// a stored balance of 75.
void office_of_five(TestOffice& o) {
  o.build.property(1, let_property(), ledger_of(39, -125.5f));
  TenantFields vacant = tenant_named("VACANT", "102 ELM STREET");
  o.build.property(2, vacant, {starting_balance(0)});
  o.build.tenant(3, tenant_named("EMPTY"));
  TenantFields ann = tenant_named("ANN WHITE", "105 ELM STREET", 500);
  ann.CurrentBalance = 75;
  o.build.tenant(5, ann);
}

std::string mbf_bytes(float value) {
  Record r(ledger::kLength);
  r.set_number(ledger::Amount, value);
  return bytes_of(r).substr(0, 4);
}

// The tenant record as the closing leaves it: only LastLedgerRecord moves,
// to the block's first record; every other byte, the unused tail of a record
// never written included, stays as it was.
std::string closed_tenant(Record before, int property) {
  before.set_number(tenant::LastLedgerRecord, static_cast<float>(100 * property - 99));
  return bytes_of(before);
}

// Checks the block and pointer of a closed property against the record it
// was closed from.
void expect_closed(const TestOffice& o, int property, const Record& before,
                   const std::string& date = "01-01-27") {
  SCOPED_TRACE("property " + std::to_string(property));
  const long first = 100L * property - 99;
  EXPECT_EQ(bytes_of(o.tenant(property)), closed_tenant(before, property));
  EXPECT_EQ(bytes_of(o.ledger_line(first)),
            stored_ledger_line(mbf_bytes(before.number(tenant::CurrentBalance)), "STARTING BALANCE",
                               date, before.integer(tenant::PropertyNumber), ""));
  for (long r = first + 1; r <= 100L * property; ++r) {
    ASSERT_EQ(bytes_of(o.ledger_line(r)), stored_blank_line()) << "record " << r;
  }
}

TEST(YearEndClosing, RestartsEveryLedgerWithItsBalanceCarriedForward) {
  TestOffice o(5);
  office_of_five(o);
  std::vector<Record> before;
  for (int p = 1; p <= 5; ++p) before.push_back(o.tenant(p));
  answer_closing(o);
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("year_end_closing.prn"));
  // The hand-made MBF forms: -125.50 and 75.
  EXPECT_EQ(mbf_bytes(-125.5f), std::string("\x00\x00\xFB\x87", 4));
  EXPECT_EQ(mbf_bytes(75), std::string("\x00\x00\x16\x87", 4));
  for (int p = 1; p <= 5; ++p) expect_closed(o, p, before[static_cast<std::size_t>(p - 1)]);
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT").size(), 500u * ledger::kLength);
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT").size(), 5u * tenant::kLength);
  EXPECT_EQ(o.s.report.ListedCount, 0);
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
  EXPECT_TRUE(
      o.display.saw("P#  1 TENANT: JOHN SMITH               101 ELM STREET            -$125.50"));
}

TEST(YearEndClosing, ShowsTheWarningAndTheCaution) {
  TestOffice o(1);
  answer_closing(o);
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  const auto cautions = o.display.frames_with(2, "    CAUTION: ALL CURRENT LEDGER");
  ASSERT_FALSE(cautions.empty());
  const Screen& caution = *cautions.front();
  EXPECT_EQ(caution.row_colours(2), std::string(4, 'n') + std::string(76, 'b'));
  EXPECT_EQ(text::trim_right(caution.row_utf8(3)),
            "             NEW STARTING BALANCES WILL BE POSTED AS OF 01-01-27");
  EXPECT_TRUE(
      o.display.saw_row(1, "           WARNING! THIS ROUTINE WILL ERASE ALL TENANT LEDGERS -"));
}

// Then running the closing again changes nothing: it reads only what it keeps.
TEST(YearEndClosing, ASecondClosingWritesTheSameBlocks) {
  TestOffice o(5);
  office_of_five(o);
  answer_closing(o);
  answer_closing(o);
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  const auto ledger = o.bytes("RNLDGRFL.DAT");
  const auto names = o.bytes("RNNAMEFL.DAT");
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), ledger);
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names);
}

struct DateCase {
  const char* name;
  const char* typed;
  bool accepted;
};

class ClosingDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(ClosingDate, OnlyEightCharactersWithHyphensAtThreeAndSixAreTaken) {
  TestOffice o(1);
  o.keys.line("").line(GetParam().typed);
  EXPECT_FALSE(o.run([&] { year_end_closing(o.s); }));
  EXPECT_EQ(o.display.saw("ENTER NEW YEAR STARTING DATE (MM-DD-YY) > "), GetParam().accepted);
  EXPECT_EQ(testing::count_of(o.screen(), "ENTER YEAR CLOSEOUT DATE (MM-DD-YY)"),
            GetParam().accepted ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Dates, ClosingDate,
                         ::testing::Values(DateCase{"Slashes", "12/31/90", false},
                                           DateCase{"ShortFields", "1-1-91", false},
                                           DateCase{"Hyphens", "12-31-90", true},
                                           DateCase{"AnyEightCharacters", "AB-CD-EF", true}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

struct QuitCase {
  const char* name;
  std::vector<std::string> answers;
};

class ClosingQuit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(ClosingQuit, QuittingAtEitherQuestionChangesAndPrintsNothing) {
  TestOffice o(5);
  office_of_five(o);
  const auto ledger = o.bytes("RNLDGRFL.DAT");
  const auto names = o.bytes("RNNAMEFL.DAT");
  for (const auto& a : GetParam().answers) o.keys.line(a);
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  EXPECT_EQ(o.printed(), "");
  EXPECT_EQ(o.bytes("RNLDGRFL.DAT"), ledger);
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_FALSE(std::filesystem::exists(o.dir.file("BACKUP"))) << "no backup without a closing";
}

INSTANTIATE_TEST_SUITE_P(Questions, ClosingQuit,
                         ::testing::Values(QuitCase{"AtTheWarning", {"q"}},
                                           QuitCase{"AtThePrinterQuestion",
                                                    {"", "12-31-26", "01-01-27", "Q"}}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(YearEndClosing, AnInterruptionLeavesTheLaterPropertiesUntouched) {
  TestOffice o(5);
  office_of_five(o);
  std::vector<Record> before;
  for (int p = 1; p <= 5; ++p) before.push_back(o.tenant(p));
  std::vector<std::vector<std::uint8_t>> blocks;
  const auto ledger = o.bytes("RNLDGRFL.DAT");
  answer_closing(o);
  o.keys.press_during_printing('Q', 1).line("Q");  // at the check after property 2
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  expect_closed(o, 1, before[0]);
  expect_closed(o, 2, before[1]);
  for (int p = 3; p <= 5; ++p) {
    EXPECT_EQ(bytes_of(o.tenant(p)), bytes_of(before[static_cast<std::size_t>(p - 1)]));
  }
  // Property 3 onwards never had ledger lines; what the file held for them
  // still reads the same.
  const auto after = o.bytes("RNLDGRFL.DAT");
  for (std::size_t i = 200 * ledger::kLength; i < after.size(); ++i) {
    ASSERT_EQ(after[i], i < ledger.size() ? ledger[i] : 0) << "byte " << i;
  }
  const std::string out = o.printed();
  EXPECT_EQ(out.find("TENANTS LISTED"), std::string::npos);
  EXPECT_EQ(out.find("P#  3"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\f\n");
}

// A printer taking the closing's lines in blocks fails part way and is
// given up: the properties closed are exactly those whose lines printed.
TEST(YearEndClosing, AFailedPrinterGivenUpKeepsExactlyThePropertiesThatPrinted) {
  TestOffice o(12);
  for (int p = 1; p <= 12; ++p) {
    o.build.property(p, tenant_named("TENANT " + std::to_string(p), ""), ledger_of(3, 10));
  }
  o.printer.take_blocks(300);  // a few lines a block
  o.printer.fail_at_send(20, error::kDeviceFault);
  answer_closing(o);
  o.keys.line("Q");  // the printer question: quit
  bool to_menu = false;
  ASSERT_TRUE(run_closing(o, to_menu));
  EXPECT_TRUE(to_menu);
  int closed = 0;
  for (int p = 1; p <= 12; ++p) {
    const std::string shown =
        "P#" + format_using(kMoneyFormat3, static_cast<float>(p)) + " TENANT: ";
    const bool printed = o.printed().find(shown) != std::string::npos;
    const bool kept =
        o.tenant(p).number(tenant::LastLedgerRecord) == static_cast<float>(100 * p - 99);
    EXPECT_EQ(kept, printed) << p;
    closed += kept ? 1 : 0;
  }
  EXPECT_GT(closed, 0);
  EXPECT_LT(closed, 12);
}

// ---- The backup before the first write -----------------------------------------

// The eight data files by name; a missing one as the empty file.
std::map<std::string, std::string> data_files(const TestOffice& o) {
  std::map<std::string, std::string> files;
  for (int c = 1; c <= 8; ++c) {
    const std::string name = file_spec(static_cast<Channel>(c)).name;
    files[name] = testing::read_file(o.dir.file(name));
  }
  return files;
}

std::vector<std::string> archives_in(const std::string& folder) {
  std::vector<std::string> found;
  if (!std::filesystem::is_directory(folder)) return found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) found.push_back(e.path());
  return found;
}

TEST(YearEndClosing, BacksUpTheFilesAsTheyWereBeforeItsFirstWrite) {
  TestOffice o(5);
  office_of_five(o);
  const auto before = data_files(o);
  answer_closing(o);
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("year_end_closing.prn"));
  const auto archives = archives_in(o.dir.file("BACKUP"));
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_TRUE(tool::read_backup(archives[0]) == before);
  EXPECT_FALSE(data_files(o) == before);
}

// A copy of the program cut off in an operation that grew the tenant file:
// the closing undoes it first, as its own first write would, so that the
// backup holds a whole office.
TEST(YearEndClosing, UndoesAnOperationCutOffBeforeItsBackup) {
  TestOffice o(5);
  office_of_five(o);
  const auto before = data_files(o);
  const std::string names = before.at("RNNAMEFL.DAT");
  const auto journal = encode_journal({{"RNNAMEFL.DAT", names.size(), {}}});
  std::ofstream(o.dir.file(kJournalName), std::ios::binary)
      .write(reinterpret_cast<const char*>(journal.data()), static_cast<long>(journal.size()));
  std::ofstream(o.dir.file("RNNAMEFL.DAT"), std::ios::binary | std::ios::app)
      << std::string(tenant::kLength, 'X');
  answer_closing(o);
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  const auto archives = archives_in(o.dir.file("BACKUP"));
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_TRUE(tool::read_backup(archives[0]) == before);
  EXPECT_EQ(o.bytes("RNNAMEFL.DAT").size(), names.size());
  EXPECT_FALSE(std::filesystem::exists(o.dir.file(kJournalName)));
}

struct FailedBackupCase {
  const char* name;
  // Makes the backup fail; what it returns is held until the test ends.
  std::function<std::unique_ptr<DataFile>(TestOffice&)> cause;
};

class ClosingWithAFailedBackup : public ::testing::TestWithParam<FailedBackupCase> {};

// The trap answers: a retry makes the backup again, which fails again; "Q"
// goes to the menu with nothing of the closing written or printed.
TEST_P(ClosingWithAFailedBackup, GoesToTheTrapAndWritesNothing) {
  TestOffice o(5);
  office_of_five(o);
  const auto held = GetParam().cause(o);
  const auto before = data_files(o);
  answer_closing(o);
  o.keys.line("").line("Q");
  bool to_menu = false;
  ASSERT_TRUE(run_closing(o, to_menu));
  EXPECT_TRUE(to_menu);
  EXPECT_EQ(o.display.bells(), 2);
  EXPECT_TRUE(o.display.saw("***** FILE IS IN USE *****"));
  EXPECT_EQ(o.printed(), "");
  EXPECT_TRUE(data_files(o) == before);
  EXPECT_TRUE(archives_in(o.dir.file("BACKUP")).empty());
}

INSTANTIATE_TEST_SUITE_P(Causes, ClosingWithAFailedBackup,
                         ::testing::Values(FailedBackupCase{"BackupFolderCannotBeMade",
                                                            [](TestOffice& o) {
                                                              std::ofstream(o.dir.file("BACKUP"))
                                                                  << "a plain file";
                                                              return std::unique_ptr<DataFile>();
                                                            }},
                                           // Refused as a data file's link is: the
                                           // archives would go wherever it points.
                                           FailedBackupCase{"BackupFolderIsASymbolicLink",
                                                            [](TestOffice& o) {
                                                              const std::string elsewhere =
                                                                  o.dir.file("ELSEWHERE");
                                                              std::filesystem::create_directory(
                                                                  elsewhere);
                                                              std::filesystem::create_directory_symlink(
                                                                  elsewhere, o.dir.file("BACKUP"));
                                                              return std::unique_ptr<DataFile>();
                                                            }},
                                           FailedBackupCase{
                                               "FileHeldByAnotherCopy",
                                               [](TestOffice& o) {
                                                 PosixFileSystem other(o.dir.path());
                                                 std::unique_ptr<DataFile> file;
                                                 EXPECT_EQ(other.open("RNMESGFL.DAT", file), 0);
                                                 return file;
                                               }}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// ---- A disk that fills half-way -------------------------------------------------

struct Snapshot {
  std::vector<Record> tenants;
  std::vector<std::vector<Record>> blocks;
};

Snapshot snapshot(const TestOffice& o, int capacity) {
  Snapshot s;
  for (int p = 1; p <= capacity; ++p) {
    s.tenants.push_back(o.tenant(p));
    std::vector<Record> block;
    for (long r = 100L * p - 99; r <= 100L * p; ++r) block.push_back(o.ledger_line(r));
    s.blocks.push_back(block);
  }
  return s;
}

enum class State { Untouched, Closed, Damaged };

State state_of(const TestOffice& o, const Snapshot& before, int p) {
  const Record& t0 = before.tenants[static_cast<std::size_t>(p - 1)];
  const Record t = o.tenant(p);
  const std::string now = bytes_of(t);
  const std::string was = bytes_of(t0);
  bool block_same = true;
  bool block_closed = true;
  const auto& block0 = before.blocks[static_cast<std::size_t>(p - 1)];
  for (long i = 0; i < 100; ++i) {
    const Record line = o.ledger_line(100L * p - 99 + i);
    if (!(line == block0[static_cast<std::size_t>(i)])) block_same = false;
    const std::string expected =
        i == 0
            ? stored_ledger_line(mbf_bytes(t0.number(tenant::CurrentBalance)), "STARTING BALANCE",
                                 "01-01-27", t0.integer(tenant::PropertyNumber), "")
            : stored_blank_line();
    if (bytes_of(line) != expected) block_closed = false;
  }
  if (now == was && block_same) return State::Untouched;
  if (now == closed_tenant(t0, p) && block_closed) {
    return State::Closed;
  }
  return State::Damaged;
}

class ClosingOnAFullDisk : public ::testing::TestWithParam<int> {};

// The disk fills after `budget` bytes of the run, inside any of its writes
// (the journal's included): every property is either closed or untouched.
TEST_P(ClosingOnAFullDisk, EveryPropertyEndsClosedOrUntouched) {
  constexpr int kCapacity = 4;
  TestOffice o(kCapacity);
  o.build.property(1, let_property(), ledger_of(39, -125.5f));
  o.build.property(2, let_property(), ledger_of(100, 20));
  o.build.tenant(3, tenant_named("VACANT", "103 ELM STREET"));
  const Snapshot before = snapshot(o, kCapacity);
  o.fs.fill_disk_after(static_cast<std::uint64_t>(GetParam()));
  answer_closing(o);
  o.keys.type("8");
  bool to_menu = false;
  ASSERT_TRUE(run_closing(o, to_menu));
  EXPECT_EQ(o.display.saw("DISK IS FULL"), to_menu);
  // What the full disk kept from being put back is put back before any file
  // is opened again, as at the next start.
  o.s.files.close_all();
  o.fs.free_space();
  o.s.files.recover();
  int closed = 0;
  for (int p = 1; p <= kCapacity; ++p) {
    const State st = state_of(o, before, p);
    EXPECT_TRUE(st == State::Untouched || st == State::Closed) << "property " << p;
    if (st == State::Closed) ++closed;
  }
  // A disk with room for the whole run closes every property.
  if (!to_menu) {
    EXPECT_EQ(closed, kCapacity);
  }
}

// Budgets across the whole run: the journal, then the records of the group
// as they are written (the tenant file grows by one record, the ledger file
// from 200 records to 400). Budgets fall inside and between writes; the
// last leaves room for the whole run.
INSTANTIATE_TEST_SUITE_P(Budgets, ClosingOnAFullDisk,
                         ::testing::Values(0, 160, 320, 5000, 10320, 10321, 10500, 10640, 10690,
                                           13000, 15639, 15640, 15960, 16000, 21280, 21599, 21600,
                                           25000, 27240, 32560, 32879, 32880, 60000, 1000000),
                         [](const auto& case_info) {
                           return "AfterByte" + std::to_string(case_info.param);
                         });

// A closing cut off by a full disk leaves its properties closed or as they
// were; made again once there is room, it closes every property.
TEST(YearEndClosing, ACutOffClosingMadeAgainClosesEveryProperty) {
  TestOffice o(2);
  o.build.property(1, let_property(), ledger_of(39, -125.5f));
  o.build.property(2, let_property(), ledger_of(20, 10));
  const Snapshot before = snapshot(o, 2);
  const std::uint64_t growth = (200 - 120) * ledger::kLength;
  o.fs.fill_disk_after(growth + tenant::kLength + 50 * ledger::kLength + 7);
  answer_closing(o);
  o.keys.type("8");
  bool to_menu = false;
  ASSERT_TRUE(run_closing(o, to_menu));
  EXPECT_TRUE(to_menu);
  EXPECT_TRUE(o.display.saw("DISK IS FULL"));
  o.s.files.close_all();
  o.fs.free_space();
  o.s.files.recover();
  for (int p = 1; p <= 2; ++p) {
    const State st = state_of(o, before, p);
    EXPECT_TRUE(st == State::Untouched || st == State::Closed) << "property " << p;
  }
  answer_closing(o);
  ASSERT_TRUE(o.run([&] { year_end_closing(o.s); }));
  EXPECT_EQ(state_of(o, before, 1), State::Closed);
  EXPECT_EQ(state_of(o, before, 2), State::Closed);
}

}  // namespace
}  // namespace rentora
