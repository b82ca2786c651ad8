// The built command itself, as the office runs it from a shell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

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

}  // namespace
}  // namespace rentora
