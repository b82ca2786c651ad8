// The built command itself, as the office runs it from a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "rentora/programs_office.h"

#ifndef RENTORA_BINARY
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
