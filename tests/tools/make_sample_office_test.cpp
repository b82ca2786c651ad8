// The office generator's command line, run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/harness.h"

namespace rentora {
namespace {

using testing::read_file;
using testing::TempDir;

// Runs the generator in `dir` with `args`; its exit status and what it wrote.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};
// Output is caught in two files inside `dir`, read back and then unlinked, so a later run in the
// same folder starts without them.
ToolRun run_in(const TempDir& dir, const std::string& args) {
  const std::string command =
      "cd '" + dir.path() + "' && '" SAMPLE_OFFICE_BINARY "' " + args + " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  // A run that did not exit normally becomes -1, which matches neither the 0 nor the 2 the tests
  // expect.
  ToolRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir.file("stdout.txt")),
            read_file(dir.file("stderr.txt"))};
  ::unlink(dir.file("stdout.txt").c_str());
  ::unlink(dir.file("stderr.txt").c_str());
  return r;
}

TEST(MakeSampleOffice, HelpPrintsTheUsageAndWritesNoOffice) {
  TempDir dir;
  // The last case puts a folder first: help must win even when a DIRECTORY has already been given.
  for (const char* help : {"--help", "-h", "office --help"}) {
    SCOPED_TRACE(help);
    const ToolRun r = run_in(dir, help);
    EXPECT_EQ(r.status, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind("usage: make_sample_office", 0), 0u) << r.out;
    // Guards against the option being taken for the DIRECTORY and a folder of that name being
    // made.
    EXPECT_NE(::access(dir.file("--help").c_str(), F_OK), 0);
    EXPECT_NE(::access(dir.file("office").c_str(), F_OK), 0);
  }
}

TEST(MakeSampleOffice, AWrongCommandLineIsRefusedWithTheUsage) {
  TempDir dir;
  struct Case {
    const char* args;
    const char* problem;
  };
  // In "--capacity office" the option takes the folder name as its value, so the message must
  // quote it. A capacity of 5 passes the number check and fails on the minimum of 6 instead.
  const Case cases[] = {
      {"", "no DIRECTORY given"},
      {"--capcity 60 office", "unknown option --capcity"},
      {"--capacity office", "--capacity office: not a number in its range"},
      {"--capacity 60x office", "not a number in its range"},
      {"--capacity 0 office", "not a number in its range"},
      {"--capacity 40000 --full office", "not a number in its range"},
      {"--full --lines 101 office", "not a number in its range"},
      {"--lines 5 office", "--lines goes with --full"},
      {"--capacity 5 office", "at least 6"},
      {"office other", "one DIRECTORY only"},
      {"--capacity", "--capacity needs a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun r = run_in(dir, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: make_sample_office"), std::string::npos);
    EXPECT_NE(::access(dir.file("office").c_str(), F_OK), 0) << "an office was written";
  }
}

TEST(MakeSampleOffice, TheCapacityIsStoredForTheSampleAndTheFullOffice) {
  struct Case {
    const char* args;
    const char* folder;
    int capacity;
    std::size_t tenant_records;
  };
  const Case cases[] = {
      {"office", "office", 25, 6},
      {"--capacity 60 office", "office", 60, 6},
      {"--capacity 40 --full --lines 2 office", "office", 40, 40},
      {"-- -office", "-office", 25, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // A new folder for each case: three of them write to "office", and the generator refuses a
    // folder that already holds one.
    TempDir dir;
    ASSERT_EQ(run_in(dir, c.args).status, 0);
    const std::string folder = dir.file(c.folder);
    const std::string company = read_file(folder + "/CATSETUP.DAT");
    ASSERT_EQ(company.size(), 451u);
    // The capacity is stored low byte first: 60 is 60 then 0, and 300 would be 44 then 1 (44 +
    // 256). The casts keep bytes above 127 from turning negative.
    EXPECT_EQ(static_cast<unsigned char>(company[448]) | static_cast<unsigned char>(company[449])
                                                             << 8,
              c.capacity);
    // Records are 320 bytes: 6 make 1920 and 40 make 12800. Without --full the count stays 6 even
    // at capacity 60.
    EXPECT_EQ(read_file(folder + "/RNNAMEFL.DAT").size(), c.tenant_records * 320);
  }
}

TEST(MakeSampleOffice, AFolderThatHoldsAnOfficeIsRefusedAndLeftAsItWas) {
  TempDir dir;
  ASSERT_EQ(run_in(dir, "--capacity 40 --full --lines 2 office").status, 0);
  // Taken before the second run, which asks for the default office: overwriting would replace
  // these 40 records with 6.
  const std::string names = read_file(dir.file("office/RNNAMEFL.DAT"));
  const ToolRun r = run_in(dir, "office");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("already holds"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(dir.file("office/RNNAMEFL.DAT")), names);
}

}  // namespace
}  // namespace rentora
