// The built command itself, as the office runs it from a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "domain/restore_plan.h"
#include "rentora/programs_office.h"

#ifndef RENTORA_BINARY
// The fallback path is relative, so the tests must then be started from the directory that holds
// build/. A build that defines RENTORA_BINARY overrides it.
#define RENTORA_BINARY "build/rentora"
#endif

namespace rentora {
namespace {

using testing::TestOffice;

struct Shell {
  int status;
  std::string out;
  std::string err;
};

Shell run(const TestOffice& o, const std::string& arguments) {
  const std::string out = o.dir.file("out.txt");
  const std::string err = o.dir.file("err.txt");
  const int rc = std::system(
      (std::string(RENTORA_BINARY) + " " + arguments + " >" + out + " 2>" + err).c_str());
  // std::system returns a wait status, not an exit code, so a command that exits with 2 has to be
  // unpacked before it compares equal to 2. An end by signal becomes -1, which no expectation here
  // accepts.
  return Shell{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, testing::read_file(out),
               testing::read_file(err)};
}

TEST(RentoraBinary, ChecksExportsAndBacksUpAnOffice) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const Shell check = run(o, "check " + o.dir.path());
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "");

  const Shell tenants = run(o, "export tenants " + o.dir.path());
  EXPECT_EQ(tenants.status, 0) << tenants.err;
  // The leading line break shows that the row of property 1 follows an earlier line. Each quote
  // inside the name comes out doubled, and the commas stay inside the quoted fields.
  EXPECT_NE(tenants.out.find("\r\n1,\"SMITH, JOHN \"\"JACK\"\"\",\"12 ELM ST, APT 3\""),
            std::string::npos)
      << tenants.out;

  const Shell backup = run(o, "backup " + o.dir.path());
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_NE(backup.out.find("/BACKUP/RENTORA-"), std::string::npos);

  const Shell wrong = run(o, "export owners " + o.dir.path());
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("cannot export owners"), std::string::npos);
}

// A folder with no company file, a BACKUP that is a link, and a restore cut
// off between its renames, refused while a new file is open to others and
// finished once it is not, as the built command meets them.
TEST(RentoraBinary, RefusesWhatIsNoOfficeOrALinkAndFinishesARestoreCutOff) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  const std::string office = o.dir.path();

  const std::string empty = o.dir.file("EMPTY");
  std::filesystem::create_directory(empty);
  const Shell none = run(o, "backup " + empty);
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "rentora backup: " + empty + ": no office here (no CATSETUP.DAT)\n");

  std::filesystem::create_directory(o.dir.file("ELSEWHERE"));
  std::filesystem::create_directory_symlink(o.dir.file("ELSEWHERE"), o.dir.file("BACKUP"));
  const Shell linked = run(o, "backup " + office);
  EXPECT_EQ(linked.status, 2);
  EXPECT_NE(linked.err.find("BACKUP: not a folder"), std::string::npos) << linked.err;
  EXPECT_TRUE(std::filesystem::is_empty(o.dir.file("ELSEWHERE")));
  std::filesystem::remove(o.dir.file("BACKUP"));

  // Cut off after its plan was made durable and one file was renamed: the
  // tenant file still waits under its temporary name.
  const std::string names = testing::read_file(o.dir.file("RNNAMEFL.DAT"));
  const std::string restored = std::string(names.size(), 'R');
  std::ofstream(o.dir.file(tool::restoring_name("RNNAMEFL.DAT")), std::ios::binary) << restored;
  const auto plan = tool::encode_restore_plan(office + "/BACKUP/RENTORA-20261223-103015.tar.gz");
  std::ofstream(o.dir.file(tool::kRestorePlanName), std::ios::binary)
      .write(reinterpret_cast<const char*>(plan.data()), static_cast<long>(plan.size()));
  // A new file that others may write could be anyone's: the restore is
  // neither finished nor undone until it is its owner's alone again.
  const std::string waiting = o.dir.file(tool::restoring_name("RNNAMEFL.DAT"));
  std::filesystem::permissions(waiting, std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  const Shell refused = run(o, "check " + office);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find(".RNNAMEFL.DAT.restoring is not to be trusted: other users may "
                             "write it. Nothing was changed"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(testing::read_file(o.dir.file("RNNAMEFL.DAT")), names);
  EXPECT_EQ(testing::read_file(waiting), restored);
  EXPECT_TRUE(std::filesystem::exists(o.dir.file(tool::kRestorePlanName)));
  std::filesystem::permissions(waiting, std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);

  const Shell check = run(o, "check " + office);
  EXPECT_EQ(testing::read_file(o.dir.file("RNNAMEFL.DAT")), restored);
  EXPECT_FALSE(std::filesystem::exists(o.dir.file(tool::kRestorePlanName)));
  EXPECT_FALSE(std::filesystem::exists(o.dir.file(tool::restoring_name("RNNAMEFL.DAT"))));
  EXPECT_NE(check.status, 2) << check.err;
}

// The mends of the export and the checker as the office meets them from a
// shell: an --output file its owner's alone, a folder without an office
// refused, formulas typed into the records exported as text, and the
// byte-order mark.
TEST(RentoraBinary, ExportsSafelyAndRefusesAFolderWithoutAnOffice) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  TenantFields t = testing::tenant_named("=HYPERLINK(\"http://x.t\")");
  t.Comment = "@SUM(1+1)";
  o.build.property(4, t, {testing::starting_balance(-20), {-5, "LATE FEE", "12-10-26", "=2+3"}});

  const std::string file = o.dir.file("tenants.csv");
  const Shell made = run(o, "export tenants " + o.dir.path() + " --output " + file + " --bom");
  EXPECT_EQ(made.status, 0) << made.err;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u) << "readable by others: " << std::oct << st.st_mode;
  const std::string csv = testing::read_file(file);
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFproperty,tenant_name,")) << csv.substr(0, 40);
  EXPECT_NE(csv.find("\r\n4,\"'=HYPERLINK(\"\"http://x.t\"\")\","), std::string::npos) << csv;
  EXPECT_NE(csv.find(",'@SUM(1+1)\r\n"), std::string::npos) << csv;

  const Shell ledgers = run(o, "export ledgers " + o.dir.path() + " --property 4");
  EXPECT_NE(ledgers.out.find(",'=2+3,"), std::string::npos) << ledgers.out;
  EXPECT_NE(ledgers.out.find(",-5.00,"), std::string::npos) << ledgers.out;
  const Shell json = run(o, "export ledgers " + o.dir.path() + " --property 4 --format json");
  EXPECT_NE(json.out.find("\"remark\":\"=2+3\""), std::string::npos) << json.out;

  const std::string nothing = o.dir.file("nothing-here");
  std::filesystem::create_directory(nothing);
  const Shell check = run(o, "check " + nothing);
  EXPECT_EQ(check.status, 2);
  EXPECT_EQ(check.err, "rentora check: " + nothing + ": no office here (no CATSETUP.DAT)\n");
  EXPECT_TRUE(std::filesystem::is_empty(nothing));
}

}  // namespace
}  // namespace rentora
