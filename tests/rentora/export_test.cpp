/*
 * Runs the export over sample offices and reads the result back, comparing it with the stored
 * records, with literal values and with the printed account summary. A small CSV reader turns
 * output into maps by column name, which most checks on rows go through. The fixture writes a
 * fresh office for each of its tests, and its exported() helper also demands status 0 and an empty
 * error output. Tests that expect messages or refusals therefore call the command directly.
 * Further groups cover output files, work split among workers, amounts and quoting, and the
 * command line.
 */
#include "rentora/export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "rentora/cli.h"
#include "rentora/csv.h"
#include "rentora/programs_office.h"
#include "rentora/run_command.h"
#include "rentormn/reports/account_summary.h"

namespace rentora {
namespace {

using testing::TestOffice;

// ---- A CSV reader ------------------------------------------------------------

// Rows of CSV text: fields split at commas, quoted fields with doubled
// quotes inside, every row ended by CR LF. A malformed text fails the test.
std::vector<std::vector<std::string>> parse_csv(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  // One pass reads one field: an optional quoted part, then plain characters up to a comma or CR.
  // A comma leaves the row open for the next field, while CR LF closes it.
  while (i < csv.size()) {
    if (csv[i] == '"') {
      for (++i;; ++i) {
        if (i >= csv.size()) {
          ADD_FAILURE() << "unterminated quoted field";
          return rows;
        }
        if (csv[i] == '"') {
          // A doubled quote stands for one: i moves to the second quote and the loop's own step
          // passes it. The text "SAY ""HI""" in quotes is thus read as SAY "HI".
          if (i + 1 < csv.size() && csv[i + 1] == '"') {
            field += '"';
            ++i;
            continue;
          }
          // Steps over the closing quote so that the code below finds the comma or CR that must
          // follow.
          ++i;
          break;
        }
        field += csv[i];
      }
    }
    while (i < csv.size() && csv[i] != ',' && csv[i] != '\r') {
      // A quote may stand only inside a quoted field, and a line feed only there or after a CR.
      // Both are reported but still taken into the field, so reading goes on.
      if (csv[i] == '"' || csv[i] == '\n') ADD_FAILURE() << "stray character at " << i;
      field += csv[i++];
    }
    if (i >= csv.size()) {
      ADD_FAILURE() << "the last row has no CR LF";
      break;
    }
    row.push_back(field);
    field.clear();
    if (csv[i] == ',') {
      ++i;
      continue;
    }
    if (csv.compare(i, 2, "\r\n") != 0) ADD_FAILURE() << "CR without LF at " << i;
    // Moves on even after a reported failure, so a bad row end cannot keep the loop in place.
    i += 2;
    rows.push_back(row);
    row.clear();
  }
  return rows;
}

// The rows as maps from the header's names to the fields.
std::vector<std::map<std::string, std::string>> records_of(const std::string& csv) {
  const auto rows = parse_csv(csv);
  std::vector<std::map<std::string, std::string>> records;
  // Text without a header gives no records, and so does a header alone. Callers that need rows
  // have to check the count.
  if (rows.empty()) return records;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    // A row of the wrong length fails the test but is still mapped as far as both rows reach, so
    // the inner loop does not read past either.
    EXPECT_EQ(rows[r].size(), rows[0].size()) << "row " << r;
    std::map<std::string, std::string> m;
    for (std::size_t c = 0; c < rows[0].size() && c < rows[r].size(); ++c)
      m[rows[0][c]] = rows[r][c];
    records.push_back(m);
  }
  return records;
}

using testing::Ran;
using testing::rentora;

// A stored text field as the export must give it.
std::string utf8(const Record& r, Field f) {
  // The stored field is padded on the right; the padding goes first, then the code page 437 bytes
  // become UTF-8.
  return cp437::to_utf8(text::trim_right(r.text(f)));
}

// GoogleTest makes a new fixture object for each test, so a test may damage or remove files of its
// office without touching the others.
class ExportOfTheProgramsOffice : public ::testing::Test {
 protected:
  void SetUp() override { testing::write_office_by_programs(o); }
  std::vector<std::map<std::string, std::string>> exported(std::vector<std::string> args) {
    // The folder goes in third place, after "export" and the kind, so args must hold at least
    // these two words. Options given by the caller end up behind the folder.
    args.insert(args.begin() + 2, o.dir.path());
    const Ran r = rentora(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return records_of(r.out);
  }
  TestOffice o{5};
};

// The text columns of a tenant row and the fields they come from.
const std::vector<std::pair<const char*, Field>> kTextColumns = {
    {"tenant_name", tenant::TenantName},
    {"tenant_address", tenant::TenantAddress},
    {"tenant_city_st_zip", tenant::TenantCityStZip},
    {"home_phone", tenant::HomePhone},
    {"work_phone", tenant::WorkPhone},
    {"deposit", tenant::Deposit},
    {"rent_due_day", tenant::RentDueDay},
    {"owner_address", tenant::OwnerAddress},
    {"owner_city_st_zip", tenant::OwnerCityStZip},
    {"owner_phone", tenant::OwnerPhone},
    {"mgmt_fee", tenant::MgmtFee},
    {"rent_comm", tenant::RentComm},
    {"comment", tenant::Comment}};

TEST_F(ExportOfTheProgramsOffice, TenantRowsReadBackAsTheRecords) {
  const auto rows = exported({"export", "tenants"});
  ASSERT_EQ(rows.size(), 3u);  // properties 1-3, 3 vacant
  for (const auto& row : rows) {
    // The row says which record it came from, so the comparison does not rest on the order of the
    // rows.
    const long p = std::stol(row.at("property"));
    const Record t = o.tenant(p);
    SCOPED_TRACE(p);
    for (const auto& [column, field] : kTextColumns)
      EXPECT_EQ(row.at(column), utf8(t, field)) << column;
    EXPECT_EQ(row.at("owner_name"), utf8(t, tenant::OwnerName));
    EXPECT_EQ(row.at("monthly_rent"), tool::amount_text(t.number(tenant::MonthlyRent)));
    EXPECT_EQ(row.at("current_balance"), tool::amount_text(t.number(tenant::CurrentBalance)));
  }
  // The loop above would pass if the record and the row were wrong in the same way; these literals
  // pin the values themselves, with quotes, commas and letters outside ASCII among them.
  EXPECT_EQ(rows[0].at("tenant_name"), "SMITH, JOHN \"JACK\"");
  EXPECT_EQ(rows[0].at("tenant_address"), "12 ELM ST, APT 3");
  EXPECT_EQ(rows[0].at("owner_name"), "M\u00fcLLER, ANNA");
  EXPECT_EQ(rows[0].at("comment"), "QUIET, \"NO PETS\"");
  EXPECT_EQ(rows[0].at("lease_expiration"), "2027-06-30");
  EXPECT_EQ(rows[0].at("lease_expiration_text"), "");
  EXPECT_EQ(rows[0].at("monthly_rent"), "650.00");
  EXPECT_EQ(rows[0].at("current_balance"), "-765.00");
  EXPECT_EQ(rows[1].at("tenant_name"), "RENE CAF\u00e9");
  EXPECT_EQ(rows[1].at("monthly_rent"), "525.50");
  EXPECT_EQ(rows[2].at("tenant_name"), "VACANT");
  EXPECT_EQ(rows[2].at("lease_expiration"), "");
}

TEST_F(ExportOfTheProgramsOffice, LedgerRowsReadBackAsTheLinesWithCodesAndBalances) {
  const auto rows = exported({"export", "ledgers"});
  ASSERT_EQ(rows.size(), 8u);  // 5 lines of property 1, 2 of property 2, 1 of property 3
  // Both maps start a property at zero on first use, which makes the sums and line counts begin
  // anew with each property.
  std::map<long, float> balance;
  std::map<long, int> line;
  for (const auto& row : rows) {
    const int p = std::stoi(row.at("property"));
    // Each property has a block of 100 records: the first line of property 2 is 200 - 99 + 0 =
    // 101. The count is raised after use, so line[p] then holds the number shown in the row, here
    // 1.
    const long record = 100L * p - 99 + line[p]++;
    const Record l = o.ledger_line(record);
    SCOPED_TRACE(record);
    // Summed in single precision, as the amounts are stored, in the order of the lines.
    balance[p] += l.number(ledger::Amount);
    EXPECT_EQ(row.at("line"), std::to_string(line[p]));
    EXPECT_EQ(row.at("description"), utf8(l, ledger::Description));
    EXPECT_EQ(row.at("remark"), utf8(l, ledger::Remark));
    EXPECT_EQ(row.at("amount"), tool::amount_text(l.number(ledger::Amount)));
    EXPECT_EQ(row.at("balance"), tool::amount_text(balance[p]));
  }
  // What the lines were typed as.
  const std::vector<std::vector<std::string>> expected = {
      {"1", "1", "2026-11-01", "", "RENT CHARGED", "10", "-650.00", "NOV", "-650.00"},
      {"1", "2", "2026-11-03", "", "RENT PAYMENT", "1", "600.00", "CK 1001", "-50.00"},
      {"1", "3", "", "02-30-26", "LATE FEE CHARGED", "11", "-25.00", "LATE, \"2\"", "-75.00"},
      {"1", "4", "2026-11-20", "", "RENT PAYMENT", "", "-40.00", "REFUND", "-115.00"},
      {"1", "5", "2026-12-01", "", "RENT CHARGED", "10", "-650.00", "DEC RENT", "-765.00"},
      {"2", "1", "2026-12-01", "", "RENT CHARGED", "10", "-525.50", "DEC RENT", "-525.50"},
      {"2", "2", "2026-12-05", "", "RENT PAYMENT", "1", "525.50", "CK 77", "0.00"},
      {"3", "1", "", "00-00-00", "STARTING BALANCE", "", "0.00", "", "0.00"},
  };
  // Same order as the values in expected. There, a date that does not exist leaves the date column
  // empty and keeps its text in date_text, and a negative RENT PAYMENT has no code although a
  // positive one has code 1.
  const char* columns[] = {"property", "line",   "date",   "date_text", "description",
                           "code",     "amount", "remark", "balance"};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < 9; ++c) {
      EXPECT_EQ(rows[r].at(columns[c]), expected[r][c]) << "row " << r << " " << columns[c];
    }
  }
}

TEST_F(ExportOfTheProgramsOffice, TheInactiveFilesHoldTheTenantWhoMovedOut) {
  const auto tenants = exported({"export", "tenants", "--inactive"});
  ASSERT_EQ(tenants.size(), 1u);
  EXPECT_EQ(tenants[0].at("record"), "1");
  EXPECT_EQ(tenants[0].at("old_property"), "3");
  EXPECT_EQ(tenants[0].at("tenant_name"), "PE\u00f1A, ROSA");
  EXPECT_EQ(tenants[0].at("owner_name"), "M\u00fcLLER, ANNA");
  EXPECT_EQ(tenants[0].at("monthly_rent"), "700.00");
  // An inactive record keeps its first line number where an active one keeps the balance, so the
  // balance has to come from the lines.
  EXPECT_EQ(tenants[0].at("current_balance"), "-200.00");  // the sum of its lines
  EXPECT_EQ(tenants[0].at("first_ledger_record"), "1");
  EXPECT_EQ(tenants[0].at("last_ledger_record"), "2");

  const auto lines = exported({"export", "ledgers", "--inactive", "--property", "3"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("description"), "DEPOSIT PAID");
  EXPECT_EQ(lines[0].at("code"), "3");
  EXPECT_EQ(lines[1].at("balance"), "-200.00");
  // Called directly because exported() would fail on the message. An old property without a record
  // is still a success, with a header and no rows.
  const Ran none = rentora({"export", "ledgers", o.dir.path(), "--inactive", "--property", "1"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(records_of(none.out).size(), 0u);
  EXPECT_EQ(none.err, "rentora export: no inactive record of old property 1\n");
}

TEST_F(ExportOfTheProgramsOffice, DatesAndThePropertyChooseTheLines) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> lines;  // property:line
  };
  const std::vector<Case> cases = {
      {{"--from", "2026-11-02", "--to", "11-30-26"}, {"1:2", "1:4"}},
      {{"--from", "11/20/26"}, {"1:4", "1:5", "2:1", "2:2"}},
      {{"--to", "2026-11-01"}, {"1:1", "1:3", "3:1"}},  // dates that are none come first
      {{"--property", "2"}, {"2:1", "2:2"}},
      {{"--property", "2", "--from", "2026-12-02"}, {"2:2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"export", "ledgers"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::vector<std::string> got;
    // exported() places the folder itself, so args holds just the command words and the options.
    for (const auto& row : exported(args)) got.push_back(row.at("property") + ":" + row.at("line"));
    EXPECT_EQ(got, c.lines) << c.options[1];
  }
  // The running balance counts the lines left out before.
  const auto late = exported({"export", "ledgers", "--from", "2026-11-02", "--to", "2026-11-03"});
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].at("balance"), "-50.00");
}

TEST_F(ExportOfTheProgramsOffice, JsonLinesHoldTheSameRows) {
  const Ran csv = rentora({"export", "ledgers", o.dir.path()});
  const Ran json = rentora({"export", "ledgers", o.dir.path(), "--format", "json"});
  ASSERT_EQ(json.status, 0);
  // JSON has one line for a row and no header, so its line feeds equal the CSV records rather than
  // the CSV rows.
  EXPECT_EQ(testing::count_of(json.out, "\n"), static_cast<int>(records_of(csv.out).size()));
  // Numbers stand without quotes, amounts keep two decimals, and the empty one of the two date
  // columns is null.
  EXPECT_EQ(json.out.substr(0, json.out.find('\n')),
            "{\"property\":1,\"line\":1,\"date\":\"2026-11-01\",\"date_text\":null,"
            "\"description\":\"RENT CHARGED\",\"code\":10,\"amount\":-650.00,\"remark\":\"NOV\","
            "\"balance\":-650.00}");
  EXPECT_NE(json.out.find("\"date\":null,\"date_text\":\"02-30-26\""), std::string::npos);
  EXPECT_NE(json.out.find("\"remark\":\"LATE, \\\"2\\\"\""), std::string::npos);
}

TEST_F(ExportOfTheProgramsOffice, OutputFileHoldsWhatStandardOutputWouldAndNeverADataFile) {
  const Ran to_stdout = rentora({"export", "tenants", o.dir.path()});
  const std::string file = o.dir.file("tenants.csv");
  const Ran to_file = rentora({"export", "tenants", o.dir.path(), "--output", file});
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(testing::read_file(file), to_stdout.out);

  // A data file by its name, by another name for the same file, or by a
  // name it does not have yet (the programs would read what was written).
  const auto names = o.bytes("RNNAMEFL.DAT");
  // Must exist before the links are made in it, and also for the path elsewhere/../RNPROPFL.DAT to
  // lead back to the data folder.
  std::filesystem::create_directory(o.dir.file("elsewhere"));
  std::filesystem::create_hard_link(o.dir.file("RNNAMEFL.DAT"), o.dir.file("elsewhere/copy"));
  std::filesystem::create_symlink(o.dir.file("RNNAMEFL.DAT"), o.dir.file("elsewhere/link"));
  // With the file gone there is nothing on disk to compare the output with, so the refusal has to
  // come from the name.
  std::filesystem::remove(o.dir.file("RNPROPFL.DAT"));
  for (const std::string& output :
       {o.dir.file("RNNAMEFL.DAT"), o.dir.file("elsewhere/copy"), o.dir.file("elsewhere/link"),
        o.dir.file("elsewhere/../RNPROPFL.DAT"), o.dir.file("RENTORA.JNL")}) {
    const Ran over = rentora({"export", "tenants", o.dir.path(), "--output", output});
    EXPECT_EQ(over.status, 2) << output;
    EXPECT_NE(over.err.find("is one of the office's data files"), std::string::npos) << over.err;
    // Checked after each attempt, since three of the five names lead to this very file.
    EXPECT_EQ(o.bytes("RNNAMEFL.DAT"), names) << output;
  }
  // The refusal must come before the output is opened, or an empty data file would be left behind.
  EXPECT_FALSE(std::filesystem::exists(o.dir.file("RNPROPFL.DAT")));
  EXPECT_FALSE(std::filesystem::exists(o.dir.file("RENTORA.JNL")));
}

// The export holds the tenants' names, phones and balances: its file is its
// owner's alone, as the data files are kept from other users, and a link
// that another user left in its place is never followed.
TEST_F(ExportOfTheProgramsOffice, OutputFileIsReadableByItsOwnerOnly) {
  // Under this mask an ordinary new file would get 0644, so the 0600 expected below has to come
  // from the export. The mask belongs to the whole process and is put back before an assertion can
  // leave the test.
  const mode_t before = ::umask(022);
  const std::string file = o.dir.file("tenants.csv");
  const Ran made = rentora({"export", "tenants", o.dir.path(), "--output", file});
  ::umask(before);
  EXPECT_EQ(made.status, 0) << made.err;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type from st_mode and keeps the permission and special bits.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A file that is there keeps the mode its owner gave it.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  // A different kind is exported over the first, so the check of the header below shows that the
  // contents were replaced while the mode stayed.
  EXPECT_EQ(rentora({"export", "ledgers", o.dir.path(), "--output", file}).status, 0);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(text::starts_with(testing::read_file(file), "property,line,"));

  // The user's own link leads where the user made it lead.
  const std::string target = o.dir.file("latest-target.csv");
  // The target does not exist yet; the export has to create it through the link.
  std::filesystem::create_symlink(target, o.dir.file("latest.csv"));
  EXPECT_EQ(
      rentora({"export", "tenants", o.dir.path(), "--output", o.dir.file("latest.csv")}).status, 0);
  EXPECT_TRUE(text::starts_with(testing::read_file(target), "property,tenant_name,"));
}

TEST_F(ExportOfTheProgramsOffice, OutputIsNeverWrittenThroughAnotherUsersLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user needs root";
  // In a folder of the user's (as /tmp is root's), a link of user 4242 to a
  // file of the user's.
  const std::string victim = o.dir.file("victim.txt");
  std::ofstream(victim) << "KEEP";
  const std::string planted = o.dir.file("planted.csv");
  std::filesystem::create_symlink(victim, planted);
  // lchown changes the owner of the link itself, where chown would follow it and change
  // victim.txt.
  ASSERT_EQ(::lchown(planted.c_str(), 4242, 4242), 0);
  const Ran r = rentora({"export", "tenants", o.dir.path(), "--output", planted});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("is a symbolic link of another user and is not followed"), std::string::npos)
      << r.err;
  // The refusal must leave both ends alone: the target keeps its contents and the link stays a
  // link.
  EXPECT_EQ(testing::read_file(victim), "KEEP");
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
}

// A write that fails half-way takes back what it wrote, which for a device
// named as the output is nothing: the device stays.
TEST_F(ExportOfTheProgramsOffice, AFailedWriteLeavesADeviceAsItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device needs root";
  const std::string full = o.dir.file("full");  // a device like /dev/full
  // On Linux, character device 1,7 is the one whose writes fail with "No space left on device".
  // The node is made in the test's own folder, so an export that deleted its output would not
  // reach the system's device.
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)), 0);
  const Ran r = rentora({"export", "ledgers", o.dir.path(), "--output", full});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(full + ": No space left on device"), std::string::npos) << r.err;
  struct stat st {};
  ASSERT_EQ(::stat(full.c_str(), &st), 0) << "the device is gone";
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(ExportOfTheProgramsOffice, DamagedRecordsAreNamedAndLeftOut) {
  o.build.tenant(2, testing::tenant_named("BROKEN POINTER"));
  // Opened for in and out so that the neighbouring records survive the rewrite of one.
  std::fstream f(o.dir.file("RNNAMEFL.DAT"), std::ios::in | std::ios::out | std::ios::binary);
  Record t = o.tenant(2);
  t.set_number(tenant::LastLedgerRecord, 5);  // into property 1's block
  // With records of 320 bytes, offset 320 is the start of record 2.
  f.seekp(320);
  f.write(reinterpret_cast<const char*>(t.data()), 320);
  // Closing writes out the buffered record; until then the export could still read the old one.
  f.close();
  for (const char* what : {"tenants", "ledgers", "summary"}) {
    std::vector<std::string> args = {"export", what, o.dir.path()};
    if (std::string(what) == "summary")
      args.insert(args.end(), {"--from", "01-01", "--to", "12-31"});
    // Status 1 tells that something was left out, between 0 for a full export and 2 for a refusal.
    // The same message is expected from the three kinds.
    const Ran r = rentora(args);
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_EQ(r.err,
              "rentora export: left out property 2: RNNAMEFL.DAT record 2 LastLedgerRecord: 5 is "
              "outside the property's block 101-200\n")
        << what;
    for (const auto& row : records_of(r.out)) EXPECT_NE(row.at("property"), "2") << what;
  }
}

// An office of 700 properties, more than one part, some damaged in
// different parts, and 600 inactive records: made on one processor or on
// three, every export gives the same rows and the same messages, in order.
TEST(LargeLedgerExport, PartsMadeSideBySideComeOutInTheirOrder) {
  TestOffice o(700);
  o.build.hold_open(true);
  // Two lines for a property: a starting balance of p and a charge of ten times p % 7. For
  // property 9 that is 9 and -20, so neighbouring rows differ and a swap would show.
  for (int p = 1; p <= 700; ++p) {
    o.build.property(p, testing::tenant_named("TENANT " + std::to_string(p)),
                     {testing::starting_balance(static_cast<float>(p)),
                      {-10.0f * static_cast<float>(p % 7), "RENT CHARGED", "12-01-26", "R"}});
  }
  // Replaces the tenant records just built; the ledger lines stay as they are.
  for (const int damaged : {3, 300, 650}) {
    TenantFields t = testing::tenant_named("BROKEN " + std::to_string(damaged));
    t.LastLedgerRecord = 5;  // into property 1's block
    o.build.tenant(damaged, t);
  }
  for (int r = 1; r <= 600; ++r) {
    TenantFields t = testing::tenant_named("MOVED OUT " + std::to_string(r));
    // The old property number is the end of the owner's name, behind 22 other characters. Records
    // whose number divides by 9 came from property 42, the rest from 7.
    t.OwnerName = std::string(22, 'O') + (r % 9 == 0 ? " 42" : "  7");
    t.CurrentBalance = static_cast<float>(2 * r - 1);
    t.LastLedgerRecord = static_cast<float>(2 * r);
    o.build.tenant_record(Channel::InactiveName, r, r, t);
    o.build.ledger_line(2 * r - 1, 0, testing::starting_balance(-1), Channel::InactiveLedger);
    o.build.ledger_line(2 * r, 0, {5, "RENT PAYMENT", "12-02-26", "CK"}, Channel::InactiveLedger);
  }
  o.build.hold_open(false);
  const tool::OfficeLocks office(o.dir.path(), tool::LockMode::Shared);
  struct Made {
    int skipped;
    std::string out;
    std::string err;
  };
  // Takes the request by value, so setting the kind and the workers here does not alter the
  // caller's copy, and the same request can be run with one worker and with three.
  auto exported = [&](tool::ExportRequest q, unsigned workers) {
    q.kind = tool::ExportKind::Ledgers;
    q.workers = workers;
    // Rows and messages go to separate streams, so the order within each can be compared exactly.
    std::ostringstream out;
    std::ostringstream err;
    const int skipped = tool::write_export(office, q, 2026, out, err);
    return Made{skipped, out.str(), err.str()};
  };

  const Made alone = exported({}, 1);
  EXPECT_EQ(alone.skipped, 3);
  EXPECT_EQ(alone.err,
            "rentora export: left out property 3: RNNAMEFL.DAT record 3 LastLedgerRecord: 5 is "
            "outside the property's block 201-300\n"
            "rentora export: left out property 300: RNNAMEFL.DAT record 300 LastLedgerRecord: 5 "
            "is outside the property's block 29901-30000\n"
            "rentora export: left out property 650: RNNAMEFL.DAT record 650 LastLedgerRecord: 5 "
            "is outside the property's block 64901-65000\n");
  const auto rows = records_of(alone.out);
  // 700 properties less 3 damaged ones, with two lines each: 697 * 2 = 1394.
  ASSERT_EQ(rows.size(), 1394u);
  std::size_t r = 0;
  for (int p = 1; p <= 700; ++p) {
    if (p == 3 || p == 300 || p == 650) continue;
    for (const char* line : {"1", "2"}) {
      // Stops the test before rows[r] could be read past the end.
      ASSERT_LT(r, rows.size());
      EXPECT_EQ(rows[r].at("property"), std::to_string(p)) << r;
      EXPECT_EQ(rows[r].at("line"), line) << r;
      ++r;
    }
  }

  tool::ExportRequest inactive;
  inactive.inactive = true;
  tool::ExportRequest one;
  one.property = 301;
  tool::ExportRequest moved_from_42 = inactive;
  moved_from_42.property = 42;
  tool::ExportRequest nowhere;
  nowhere.property = 300;
  // The result with one worker is the standard for three. The requests cover the whole active
  // ledger, the inactive one, a single property in either, and a damaged property.
  for (const tool::ExportRequest& q :
       {tool::ExportRequest{}, inactive, one, moved_from_42, nowhere}) {
    const Made by_one = exported(q, 1);
    const Made by_three = exported(q, 3);
    EXPECT_EQ(by_three.out, by_one.out);
    EXPECT_EQ(by_three.err, by_one.err);
    EXPECT_EQ(by_three.skipped, by_one.skipped);
  }
  EXPECT_EQ(records_of(exported(inactive, 3).out).size(), 1200u);
  // Integer division gives 66 records from property 42, thus 132 lines.
  EXPECT_EQ(records_of(exported(moved_from_42, 3).out).size(), 2u * (600 / 9));
  EXPECT_EQ(records_of(exported(one, 3).out).size(), 2u);
  EXPECT_NE(exported(nowhere, 3).err.find("property 300 is not a set-up property"),
            std::string::npos);
}

// ---- The summary against the printed account summary ------------------------------

struct SummaryRange {
  // Becomes part of the test's name. The two month-and-day texts go unchanged to the export's
  // options and to the report's prompts, so both work on the same range.
  const char* name;
  std::string from;
  std::string to;
};

class SummaryAgainstTheReport : public ::testing::TestWithParam<SummaryRange> {};

// A printed amount ("  -$1825.50") as the export writes it ("-1825.50").
std::string printed_amount(const std::string& s) {
  // The sign, digits and decimal point stay in their order, so text can be compared with text and
  // no rounding comes between.
  std::string out;
  for (const char c : s) {
    if (c != ' ' && c != '$') out += c;
  }
  return out;
}

TEST_P(SummaryAgainstTheReport, TotalsEqualThePrintedOnes) {
  const SummaryRange& range = GetParam();
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const Ran r =
      rentora({"export", "summary", o.dir.path(), "--from", range.from, "--to", range.to});
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::string> office;  // description -> total
  std::vector<std::string> property_totals;   // TOTAL INCOME / EXPENSES in order
  for (const auto& row : records_of(r.out)) {
    // The key is code, space, description. The totals have no code, so their keys begin with the
    // space, as in " DIFFERENCE".
    if (row.at("scope") == "office")
      office[row.at("code") + " " + row.at("description")] = row.at("total");
    // A side without postings prints no total, only its "NO ... THIS PERIOD".
    if (row.at("code").empty() && row.at("scope") == "property" && row.at("postings") != "0") {
      property_totals.push_back(row.at("total"));
    }
  }

  // The report itself, individual statements and the summary sheet.
  o.keys.line("").line("").line(range.from).line(range.to).line("A").line("I").line("");
  // The answers are queued before the report starts and are taken in this order, so a change to
  // the report's prompts has to be followed here.
  ASSERT_TRUE(o.run([&] { account_summary_report(o.s); }));
  const std::vector<std::string> printed = o.printed_lines();
  const auto& descriptions = o.s.settings.LedgerCodeDescription;
  int codes = 0;
  for (const std::string& line : printed) {
    for (int k = 1; k <= 18; ++k) {
      // The number is filled up to three characters, "1  " or "10 ", followed by the description
      // with its stored padding. Matching the whole head keeps code 1 from being taken for 10 to
      // 18.
      const std::string head =
          std::to_string(k) + (k < 10 ? "  " : " ") + descriptions[static_cast<std::size_t>(k)];
      if (!text::starts_with(line, head)) continue;
      ++codes;
      const std::string key =
          std::to_string(k) + " " + text::trim_right(descriptions[static_cast<std::size_t>(k)]);
      // A description missing from the export yields an empty string from the map, which fails
      // against the printed amount.
      EXPECT_EQ(office[key], printed_amount(line.substr(head.size()))) << key;
    }
  }
  // Without this count the test would pass if no printed line matched.
  EXPECT_EQ(codes, 18);
  std::vector<std::string> printed_totals;
  int totals = 0;
  for (const std::string& line : printed) {
    for (const std::string label : {"TOTAL INCOME LISTED", "TOTAL EXPENSES LISTED", "DIFFERENCE"}) {
      if (text::starts_with(line, label + ":")) {
        // Skips the label and its colon; the key begins with the space that an empty code leaves.
        EXPECT_EQ(office[" " + label], printed_amount(line.substr(label.size() + 1))) << label;
        ++totals;
      }
    }
    // In these lines the amount stands before the label, so the text up to the label is taken.
    for (const char* closing : {" < *** TOTAL INCOME ***", " < *** TOTAL EXPENSES ***"}) {
      const auto at = line.find(closing);
      if (at != std::string::npos) printed_totals.push_back(printed_amount(line.substr(0, at)));
    }
  }
  EXPECT_EQ(totals, 3);
  // Compared as lists, because the totals carry no property number in print: their order, income
  // before expenses, is what ties them to the rows.
  EXPECT_EQ(property_totals, printed_totals);
}

// The third range begins and ends on days that have postings, so it shows whether both sides count
// the end days alike.
INSTANTIATE_TEST_SUITE_P(Ranges, SummaryAgainstTheReport,
                         ::testing::Values(SummaryRange{"WholeYear", "01-01", "12-31"},
                                           SummaryRange{"November", "11-01", "11-30"},
                                           SummaryRange{"FromTheThird", "11-03", "12-01"}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Rows and amounts ------------------------------------------------------------

TEST(ExportAmounts, RoundAsThePrintedReportsDo) {
  // The values lie around half a cent, where single precision decides the rounding (2.675 is not
  // stored exactly, 0.125 is), and include negative zero and large amounts. The printed format is
  // the standard, so the test asks for agreement and not for one rounding rule.
  for (const float v : {0.0f, 0.005f, -0.005f, 0.004f, -0.004f, 2.675f, 0.125f, -0.125f, 1.005f,
                        -765.0f, 525.5f, 1234567.89f, 99999.995f, -0.0f, 1e9f}) {
    std::string printed = format_using(kMoneyFormat2, v);
    std::erase_if(printed, [](char c) { return c == ' ' || c == '$' || c == '%'; });
    EXPECT_EQ(tool::amount_text(v), printed) << v;
  }
}

// A table of one text column holding one cell, header and all.
std::string one_cell(const std::string& text, tool::OutputFormat format) {
  std::ostringstream out;
  {
    // The inner scope ends the writer's life before the stream is read, so output made as late as
    // its destructor would be included.
    tool::TableWriter w(out, format, {{"t", tool::ColumnKind::Text}});
    w.text(text);
    w.end_row();
  }
  return out.str();
}

TEST(ExportRows, CsvQuotesOnlyWhereNeededAndJsonEscapes) {
  struct Case {
    std::string text;
    std::string csv;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"PLAIN", "PLAIN", "\"PLAIN\""},
      {"", "", "\"\""},
      {"A, B", "\"A, B\"", "\"A, B\""},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\"", "\"SAY \\\"HI\\\"\""},
      {"TWO\r\nLINES", "\"TWO\r\nLINES\"", "\"TWO\\u000d\\u000aLINES\""},
      {"BACK\\SLASH", "BACK\\SLASH", "\"BACK\\\\SLASH\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(one_cell(c.text, tool::OutputFormat::Csv), "t\r\n" + c.csv + "\r\n") << c.text;
    EXPECT_EQ(one_cell(c.text, tool::OutputFormat::JsonLines), "{\"t\":" + c.json + "}\n")
        << c.text;
  }
}

// A spreadsheet takes a field that begins with =, +, -, @, a tab or a CR
// for a formula; the guard (a leading apostrophe) makes it text, and comes
// off again for the text as it was.
TEST(ExportRows, TextThatASpreadsheetTakesForAFormulaIsGuardedInCsvOnly) {
  // The guard goes on before the quoting, so it stands inside the quotes: a text starting with CR
  // becomes quote, apostrophe, CR. An apostrophe before an ordinary letter, or alone, gets none
  // added.
  struct Case {
    std::string text;
    std::string csv;
  };
  const std::vector<Case> cases = {
      {"=2+3", "'=2+3"},
      {"=HYPERLINK(\"http://x.test\",\"PAY\")",
       "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"PAY\"\")\""},
      {"+1", "'+1"},
      {"-CK 12", "'-CK 12"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "\"'\rCR\""},
      // Apostrophes already in front of such a character get one more, so
      // that the guard can always be taken off.
      {"'=X", "''=X"},
      {"''-", "'''-"},
      {"'TIS", "'TIS"},
      {"'", "'"},
      {"A=B", "A=B"},
      {"12-01-26", "12-01-26"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string csv = one_cell(c.text, tool::OutputFormat::Csv);
    EXPECT_EQ(csv, "t\r\n" + c.csv + "\r\n") << c.text;
    const auto rows = parse_csv(csv);
    ASSERT_EQ(rows.size(), 2u) << c.text;
    // The full way back: the reader undoes the quoting first, then the guard comes off. From ''=X
    // one apostrophe is removed, which gives the original '=X.
    EXPECT_EQ(tool::without_formula_guard(rows[1][0]), c.text);
    const std::string j = one_cell(c.text, tool::OutputFormat::JsonLines);
    // Equal counts allow the apostrophes that were in the text and show that none was added.
    EXPECT_EQ(std::count(j.begin(), j.end(), '\''), std::count(c.text.begin(), c.text.end(), '\''))
        << "JSON has no guard: " << j;
  }

  // Numbers stay numbers.
  std::ostringstream csv;
  {
    tool::TableWriter w(csv, tool::OutputFormat::Csv,
                        {{"n", tool::ColumnKind::Integer}, {"a", tool::ColumnKind::Amount}});
    // Negative numbers begin with a minus as guarded texts do, but the column's kind keeps the
    // guard away from them.
    w.integer(-3);
    w.amount(-450.5f);
    w.end_row();
  }
  EXPECT_EQ(csv.str(), "n,a\r\n-3,-450.50\r\n");
}

TEST(ExportRows, ByteOrderMarkBeginsTheCsvWhenAskedFor) {
  std::ostringstream csv;
  {
    // The last argument asks for the mark. It comes once, before the header, and the UTF-8 bytes
    // of the text pass unchanged.
    tool::TableWriter w(csv, tool::OutputFormat::Csv, {{"t", tool::ColumnKind::Text}}, true);
    w.text("CAF\xC3\x89");
    w.end_row();
  }
  EXPECT_EQ(csv.str(), "\xEF\xBB\xBFt\r\nCAF\xC3\x89\r\n");
}

// ---- The command line --------------------------------------------------------------

TEST(RentoraCommand, EveryCommandHasItsHelp) {
  for (const char* command : {"check", "backup", "restore", "export"}) {
    const Ran r = rentora({command, "--help"});
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_TRUE(text::starts_with(r.out, std::string("usage: rentora ") + command)) << r.out;
  }
  EXPECT_EQ(rentora({"--help"}).status, 0);
  // Help that was asked for is a success; a call without a command is a wrong command line.
  EXPECT_EQ(rentora({}).status, 2);
}

TEST(RentoraCommand, WrongCommandLinesAreRefusedWithTheReason) {
  TestOffice o(5);
  const std::string dir = o.dir.path();
  // The reason is a part of the message that tells this refusal from the others, so the words
  // around it may change without breaking the case.
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{"sweep"}, "unknown command sweep"},
      {{"check", dir, "--fast"}, "unknown option --fast"},
      {{"check", dir, "extra"}, "unexpected argument extra"},
      {{"backup", dir, "--to"}, "--to needs a value"},
      {{"restore"}, "needs the ARCHIVE"},
      {{"export"}, "tenants, ledgers or summary"},
      {{"export", "owners", dir}, "cannot export owners"},
      {{"export", "summary", dir}, "--from (missing): the summary needs a month and day"},
      {{"export", "summary", dir, "--from", "12-01", "--to", "01-31"}, "--to 01-31 is before"},
      {{"export", "summary", dir, "--from", "2026-01-01", "--to", "12-31"},
       "needs a month and day"},
      {{"export", "ledgers", dir, "--from", "02-30-26"}, "not a date"},
      {{"export", "ledgers", dir, "--from", "1900-01-01"}, "the year is outside 1957-2056"},
      {{"export", "ledgers", dir, "--from", "12-02-26", "--to", "12-01-26"}, "--to is before"},
      {{"export", "ledgers", dir, "--property", "two"}, "not a property number"},
      {{"export", "tenants", dir, "--from", "12-01-26"}, "tenants takes none"},
      {{"export", "tenants", dir, "--format", "xml"}, "choose csv or json"},
      {{"export", "tenants", dir, "--format", "json", "--bom"}, "--bom is for CSV"},
  };
  for (const Case& c : cases) {
    const Ran r = rentora(c.args);
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // A refusal leaves standard output empty, so a program reading the export gets no half-made
    // table.
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace rentora
