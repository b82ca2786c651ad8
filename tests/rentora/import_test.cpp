// An office set up from a spreadsheet: the round trip from the export, the
// files that are refused (with nothing written), the dry run, the update of
// set-up properties and the starting balances a new property brings along.
#include "rentora/import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/text.h"
#include "rentora/programs_office.h"
#include "support/crash_watch.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "tests/rentora/run_command.h"

namespace rentora {
namespace {

using testing::bytes_of;
using testing::Ran;
using testing::read_disk;
using testing::rentora;
using testing::TempDir;
using testing::TestOffice;

// Binary mode keeps CR LF, zero bytes and bad UTF-8 just as the case spells them. The stream is a
// temporary, closed at the end of the statement, so the file is complete before an import opens
// it. An existing file is replaced, which lets a loop reuse one path.
void write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The fields the export carries, whose bytes come back from an import.
constexpr Field kExportedFields[] = {
    tenant::TenantName,   tenant::TenantAddress,  tenant::TenantCityStZip, tenant::PropertyNumber,
    tenant::HomePhone,    tenant::WorkPhone,      tenant::LeaseExpiration, tenant::CurrentBalance,
    tenant::MonthlyRent,  tenant::RentDueDay,     tenant::Deposit,         tenant::OwnerName,
    tenant::OwnerAddress, tenant::OwnerCityStZip, tenant::MgmtFee,         tenant::RentComm,
    tenant::OwnerPhone,   tenant::Comment};

// The parameter tells whether both exports of the round trip run with --bom.
class RoundTrip : public ::testing::TestWithParam<bool> {};

// One office is exported, its file is imported into an office without properties, and that office
// is exported again. Equal files alone could hide a loss made by both exports, so the stored
// fields are compared too.
TEST_P(RoundTrip, ExportImportExportGivesTheSameFileAndTheSameRecords) {
  const bool bom = GetParam();
  TestOffice from(5);
  testing::write_office_by_programs(from);
  // Texts a spreadsheet would take for formulas come back without the guard.
  TenantFields guarded = testing::let_property();
  // Between them the three texts begin with @, = and -, and the comment also holds a comma and an
  // apostrophe that must survive the CSV.
  guarded.TenantName = "@HOME LLC";
  guarded.Comment = "=1+2, '-3";
  guarded.OwnerName = "-ANNA";
  guarded.RentDueDay = "01";  // as the setup stores a due day of one digit
  from.build.property(4, guarded, {testing::starting_balance(-12.5f, "12-01-26")});

  std::vector<std::string> exporting = {"export", "tenants", from.dir.path()};
  if (bom) exporting.push_back("--bom");
  const Ran first = rentora(exporting);
  ASSERT_EQ(first.status, 0) << first.err;
  TempDir csv;
  write(csv.file("tenants.csv"), first.out);

  TestOffice to(testing::TestOffice::NoCompany{});
  // The new office gets the set-up file of the old one and nothing else, so the tenants it ends up
  // with can only come from the import.
  write(to.dir.file("CATSETUP.DAT"), testing::read_file(from.dir.file("CATSETUP.DAT")));
  const Ran imported = rentora({"import", "tenants", csv.file("tenants.csv"), to.dir.path()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The balance travels, but the ledger's history does not: the line posted above on 12-01-26
  // comes back as a new starting line with the date of the import.
  EXPECT_NE(imported.out.find("property 4: set up, @HOME LLC, STARTING BALANCE -12.50 dated "
                              "12-23-26"),
            std::string::npos)
      << imported.out;

  // Element 2 is the office directory. A --bom behind it stays, so both exports run with the same
  // options.
  exporting[2] = to.dir.path();
  const Ran second = rentora(exporting);
  EXPECT_EQ(second.out, first.out);
  // The bytes are compared as stored, padding included. A failure names the field by its offset in
  // the record.
  for (long p = 1; p <= 5; ++p) {
    const Record a = from.tenant(p);
    const Record b = to.tenant(p);
    for (const Field f : kExportedFields) {
      EXPECT_EQ(a.view(f), b.view(f)) << "property " << p << " field at " << f.offset;
    }
  }
  // LastLedgerRecord is not among the compared fields, since the import builds a ledger of its
  // own. The check command has to accept what it built.
  const Ran check = rentora({"check", to.dir.path()});
  EXPECT_EQ(check.status, 0) << check.out;
}

// The generator turns the bool into a readable test name, as gtest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutByteOrderMark, RoundTrip, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "Bom" : "NoBom"); });

// Six columns, so a row needs five commas even when most fields are empty: "1,JOHN,,,," is a
// complete row. A case that drops a comma would be refused for its field count and not for the
// fault it is meant to show.
const std::string kHeader =
    "property,tenant_name,tenant_address,lease_expiration,monthly_rent,current_balance\r\n";

// The name becomes part of the test's name, so it must be unique and free of spaces. The bytes are
// a std::string because one case holds zero bytes, at which a plain C string would end.
struct BadFile {
  const char* name;
  std::string bytes;
  const char* says;  // the error, with its line and column
};

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, AreNamedWithLineAndColumnAndNothingIsWritten) {
  const BadFile& c = GetParam();
  // The capacity of 25 is what makes 26 the first number refused in PastTheCapacity.
  TestOffice o(25);
  // Property 4 is there for SetUpAlready. The other rows use numbers that are free or out of
  // range, so they are not refused for this reason.
  o.build.property(4, testing::let_property(), {});
  TempDir csv;
  write(csv.file("bad.csv"), c.bytes);
  // The CSV lies in a directory of its own, so the image holds the office's files alone.
  const testing::DiskImage before = read_disk(o.dir.path());
  const Ran r = rentora({"import", "tenants", csv.file("bad.csv"), o.dir.path()});
  // Status 1 stands for a file that was read and refused; a missing file or one in use gives 2, as
  // the last test shows.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(csv.file("bad.csv") + ":" + c.says), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(read_disk(o.dir.path()) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadFile{"WrongHeader", "property,name\r\n1,JOHN\r\n",
                "1: column 2 (name): not a column of rentora export tenants"},
        BadFile{"NoPropertyColumn", "tenant_name\r\nJOHN\r\n", "1: no property column"},
        BadFile{"TooLongName", kHeader + "1,ABCDEFGHIJKLMNOPQRSTUVWXYZ,,,,\r\n",
                "2: column 2 (tenant_name): 26 characters, but the field holds 25 and nothing is "
                "cut"},
        BadFile{"BadDate", kHeader + "1,JOHN,,2027-02-30,,\r\n",
                "2: column 4 (lease_expiration): \"2027-02-30\" is not a date"},
        BadFile{"DateOutsideTheWindow", kHeader + "1,JOHN,,1920-01-01,,\r\n",
                "2: column 4 (lease_expiration): \"1920-01-01\" is not a date"},
        BadFile{"AmountWithLetters", kHeader + "1,JOHN,,,45O.00,\r\n",
                "2: column 5 (monthly_rent): \"45O.00\" is not an amount"},
        BadFile{"AmountWithThreeDecimals", kHeader + "1,JOHN,,,,-1.505\r\n",
                "2: column 6 (current_balance): \"-1.505\" is not an amount"},
        BadFile{"PastTheCapacity", kHeader + "26,JOHN,,,,\r\n",
                "2: column 1 (property): \"26\" is not a property number from 1 to 25"},
        BadFile{"PropertyZero", kHeader + "0,JOHN,,,,\r\n",
                "2: column 1 (property): \"0\" is not a property number"},
        BadFile{"DuplicateProperty", kHeader + "2,JOHN,,,,\r\n2,MARY,,,,\r\n",
                "3: column 1 (property): property 2 is on line 2 already"},
        BadFile{"OutsideCodePage437", kHeader + "1,JOS\xC3\x89 \xE2\x98\x83,,,,\r\n",
                "2: column 2 (tenant_name): \"\xE2\x98\x83\" (U+2603) is not a character of code "
                "page 437"},
        BadFile{"NotUtf8", kHeader + "1,JOS\xC9,,,,\r\n",
                "2: column 2 (tenant_name): not UTF-8 text"},
        BadFile{"ALineBreakInAName", kHeader + "1,\"JOHN\r\nSMITH\",,,,\r\n",
                "2: column 2 (tenant_name): a tab, line break or other control character"},
        BadFile{"FieldsMissing", kHeader + "1,JOHN\r\n", "2: 2 fields, but the header names 6"},
        BadFile{"SetUpAlready", kHeader + "4,JOHN,,,,\r\n",
                "2: property 4 is set up already (JOHN SMITH); --update replaces"},
        BadFile{"NoName", kHeader + "1,,12 ELM,,,\r\n",
                "2: column 2 (tenant_name): a property needs a tenant name"},
        BadFile{"EmptyFile", "", "1: the file is empty"},
        BadFile{"ZeroBytes", std::string("PK\x03\x04\0\0\x14\0", 8), "1: a zero byte"},
        BadFile{"QuoteNotClosed", kHeader + "1,\"JOHN,,,,\r\n",
                "2: a field in quotes is not closed"},
        BadFile{"QuoteInsideAField", kHeader + "1,JO\"HN,,,,\r\n",
                "2: a quote inside a field that does not begin with one"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ImportTenants, ADryRunTellsWhatWouldBeSetUpAndWritesNothing) {
  TestOffice o(5);
  TempDir csv;
  write(csv.file("new.csv"), kHeader + "2,MARY SMITH,101 ELM STREET,06-30-27,450,-100.00\r\n");
  const testing::DiskImage before = read_disk(o.dir.path());
  const Ran r = rentora({"import", "tenants", csv.file("new.csv"), o.dir.path(), "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The report is compared whole: the dry run goes as far as the starting balance and its date.
  // The note that nothing was written goes to the error stream, so the output holds only the
  // report.
  EXPECT_EQ(r.out,
            "property 2: would be set up, MARY SMITH, STARTING BALANCE -100.00 dated 12-23-26\n");
  EXPECT_NE(r.err.find("(a dry run: nothing was written)"), std::string::npos) << r.err;
  EXPECT_TRUE(read_disk(o.dir.path()) == before);
}

TEST(ImportTenants, ANewPropertyStartsAsTheSetupLeavesItWithItsBalanceAsLineOne) {
  TestOffice o(5);
  // 1 never written; 2 erased (its cleared block: a starting line of 0 on
  // 00-00-00); 3 erased but its ledger has lines.
  TenantFields erased = testing::tenant_named("EMPTY");
  o.build.property(2, erased, {testing::starting_balance(0)});
  o.build.property(3, erased, {testing::starting_balance(0), {-5, "MISC CHARGE", "12-01-26", ""}});
  TempDir csv;
  // Property 3 asks for -10 although its ledger already adds up to 0 - 5 = -5. The property is
  // still set up, but the ledger's balance wins.
  write(csv.file("new.csv"), kHeader + "1,ANNA,1 OAK,,450,-80.25\r\n2,BERT,2 OAK,,450,35\r\n" +
                                 "3,CARL,3 OAK,,450,-10\r\n5,DORA,5 OAK,,450,0\r\n");
  const Ran r = rentora({"import", "tenants", csv.file("new.csv"), o.dir.path()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("property 3: set up, CARL; current_balance -10.00 ignored: the ledger "
                       "left in its record has lines already"),
            std::string::npos)
      << r.out;

  const std::string starting_80 = bytes_of(o.ledger_line(1));
  EXPECT_EQ(o.ledger_line(1).number(ledger::Amount), -80.25f);
  // From byte 8 on, the line is compared raw: 20 characters of description, 8 of date, the
  // property number as a stored integer and 11 spaces.
  EXPECT_EQ(starting_80.substr(8), std::string("STARTING BALANCE    12-23-26") +
                                       testing::stored_integer(1) + std::string(11, ' '));
  // The starting line of property 2 replaces the zero line of the erased block at 101; it is not
  // added behind it as 102.
  EXPECT_EQ(o.ledger_line(101).number(ledger::Amount), 35.0f);
  EXPECT_EQ(o.ledger_line(101).text(ledger::TransactionDate), "12-23-26");
  for (const auto& [p, last, balance] : {std::tuple{1, 1.0f, -80.25f}, std::tuple{2, 101.0f, 35.0f},
                                         std::tuple{3, 202.0f, -5.0f}, std::tuple{5, 0.0f, 0.0f}}) {
    const Record t = o.tenant(p);
    EXPECT_EQ(t.integer(tenant::PropertyNumber), p);
    EXPECT_EQ(t.number(tenant::LastLedgerRecord), last) << p;
    EXPECT_EQ(t.number(tenant::CurrentBalance), balance) << p;
    // Fields that the file leaves out or leaves empty are stored as spaces in their full width,
    // not as zero bytes.
    EXPECT_EQ(t.text(tenant::TenantSSN), std::string(11, ' ')) << p;
    EXPECT_EQ(t.text(tenant::LeaseExpiration), std::string(8, ' ')) << p;
  }
  EXPECT_EQ(rentora({"check", o.dir.path()}).status, 0);
}

TEST(ImportTenants, AnUpdateReplacesTheNamedFieldsAndNothingElse) {
  TestOffice o(5);
  o.build.property(2, testing::let_property(), testing::short_ledger());
  // Bytes in the unused tail of the record stay as they are.
  {
    // Opening for both reading and writing keeps the file's contents; writing alone would truncate
    // it. The block closes the stream, so the bytes are on disk before the record is read below.
    std::fstream f(o.dir.file("RNNAMEFL.DAT"), std::ios::in | std::ios::out | std::ios::binary);
    // Records are 320 bytes long, so record 2 begins at byte 320 and the mark goes 310 bytes into
    // it.
    f.seekp(320 + 310);
    f << "KEEP";
  }
  const Record before = o.tenant(2);
  TempDir csv;
  // The values are written as a spreadsheet might hold them. The import has to bring them to the
  // stored form: slashes become dashes, 5 becomes 05 and 2028-06-30 becomes 06-30-28.
  write(csv.file("update.csv"),
        "property,home_phone,rent_due_day,lease_expiration,current_balance\r\n"
        "2,555/000/1111,5,2028-06-30,-999.00\r\n");
  const Ran r = rentora({"import", "tenants", csv.file("update.csv"), o.dir.path(), "--update"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "property 2: JOHN SMITH updated: home_phone, rent_due_day, lease_expiration; "
            "current_balance -999.00 ignored: a set-up property's balance is its ledger's "
            "(-150.00)\n");
  // The record as it was, with just three fields changed. Comparing all its bytes also covers the
  // balance, the name and the KEEP mark in the tail.
  Record expected = before;
  expected.set_text(tenant::HomePhone, "555-000-1111");
  expected.set_text(tenant::RentDueDay, "05");
  expected.set_text(tenant::LeaseExpiration, "06-30-28");
  EXPECT_EQ(bytes_of(o.tenant(2)), bytes_of(expected));
}

// EMPTY and VACANT in the name field mark a property's state, so writing them as plain names would
// erase a property or move a tenant out without the work of the ledger screen.
TEST(ImportTenants, AnUpdateNeitherErasesNorMovesATenantOut) {
  TestOffice o(5);
  o.build.property(2, testing::let_property(), {});
  TempDir csv;
  for (const auto& [name, says] :
       {std::pair{"EMPTY", "a property is erased on the ledger screen"},
        std::pair{"VACANT", "a tenant moves out on the ledger screen"}}) {
    write(csv.file("update.csv"), std::string("property,tenant_name\r\n2,") + name + "\r\n");
    const Ran r = rentora({"import", "tenants", csv.file("update.csv"), o.dir.path(), "--update"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
  }
}

TEST(ImportTenants, AFileInUseRefusesTheImport) {
  TestOffice o(5);
  TempDir csv;
  write(csv.file("new.csv"), kHeader + "2,MARY SMITH,,,,\r\n");
  // The test office holds the tenant file open itself and so plays the other program.
  o.s.files.open(Channel::Name);
  const Ran r = rentora({"import", "tenants", csv.file("new.csv"), o.dir.path()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("RNNAMEFL.DAT is in use by another program"), std::string::npos) << r.err;
  // The file is released first, so the next two runs fail for their own reasons: a CSV that does
  // not exist and a table that cannot be imported.
  o.s.files.close_all();
  EXPECT_EQ(rentora({"import", "tenants", csv.file("missing.csv"), o.dir.path()}).status, 2);
  EXPECT_EQ(rentora({"import", "ledgers", csv.file("new.csv"), o.dir.path()}).status, 2);
}

}  // namespace
}  // namespace rentora
