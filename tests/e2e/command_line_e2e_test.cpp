// The command lines of the three programs as a shell runs them: --help and
// --version without a terminal, a wrong line or an unusable data folder
// refused with exit status 2, and the programs at work on the data folder
// named from another directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "common/version.h"
#include "support/harness.h"
#include "support/pty_session.h"
#include "support/sample_dialogues.h"
#include "support/shell_command.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::run;
using testing::Shell;
using testing::TempDir;

// The names in `dir`.
std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

struct Program {
  const char* name;
  const char* binary;
  const char* command;  // what comes before the data folder ("check " for rentora)
  const char* usage;    // the start of --help
};

const Program kPrograms[] = {
    {"rentormn", RENTORMN_BINARY, "", "usage: rentormn [DIR]\n"},
    {"catsetup", CATSETUP_BINARY, "", "usage: catsetup [DIR]\n"},
    {"rentora", RENTORA_BINARY, "check ", "usage: rentora COMMAND [ARGUMENTS]\n"},
};

TEST(CommandLine, HelpAndVersionAnswerWithoutATerminal) {
  TempDir dir;
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const char* help : {"--help", "-h"}) {
      const Shell s = run(p.binary, help, dir);
      EXPECT_EQ(s.status, 0) << s.err;
      EXPECT_EQ(s.out.rfind(p.usage, 0), 0u) << s.out;
      EXPECT_EQ(s.out.find('\x1b'), std::string::npos) << "no screen for --help";
      EXPECT_EQ(s.err, "");
    }
    const Shell v = run(p.binary, "--version", dir);
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(v.out, std::string(p.name) + " (Rentora) " + release() + "\n");
    EXPECT_EQ(v.err, "");
  }
  // The main program's help names its environment.
  const std::string help = run(RENTORMN_BINARY, "--help", dir).out;
  for (const char* name : {"RENTORA_PRINTER ", "RENTORA_PRINTER_TIMEOUT", "|COMMAND", ".pdf"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{}) << "nothing is written";
}

TEST(CommandLine, AWrongLineOrAnUnusableFolderIsRefusedInOneLine) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("a"));
  std::filesystem::create_directory(dir.file("b"));
  { std::ofstream(dir.file("plain")) << "x"; }
  struct Case {
    const char* arguments;
    const char* program_says;  // the first line on standard error, after "NAME: "
    const char* rentora_says;  // the same for rentora, after "rentora check: "
  };
  const Case cases[] = {
      {"--bogus", "unknown option --bogus", "unknown option --bogus"},
      {"a b", "one data folder only: a and b were given", "unexpected argument b"},
      {"missing", "missing: no such directory", "missing: no such directory"},
      {"plain", "plain: not a directory", "plain: not a directory"},
  };
  for (const Program& p : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.name) + " " + c.arguments);
      const Shell s = run(p.binary, std::string(p.command) + c.arguments, dir);
      EXPECT_EQ(s.status, 2) << s.err;
      EXPECT_EQ(s.out, "");
      const std::string said = p.command[0] ? std::string("rentora check: ") + c.rentora_says
                                            : std::string(p.name) + ": " + c.program_says;
      EXPECT_EQ(s.err.substr(0, s.err.find('\n')), said) << s.err;
    }
  }
  // A folder is said in one line; the command line's faults point at --help.
  EXPECT_EQ(run(RENTORMN_BINARY, "missing", dir).err, "rentormn: missing: no such directory\n");
  EXPECT_EQ(run(CATSETUP_BINARY, "-x", dir).err,
            "catsetup: unknown option -x\n(catsetup --help shows how to call it)\n");
  // After "--" a name that begins with "-" is a folder.
  EXPECT_EQ(run(RENTORMN_BINARY, "-- -x", dir).err, "rentormn: -x: no such directory\n");
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"a", "b", "plain"}));
}

TEST(CommandLine, AFolderThatCannotBeReadOrWrittenIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes every folder";
  TempDir dir;
  for (const auto& [name, mode, says] :
       {std::tuple{"closed", 0300, "closed: cannot be read (Permission denied)"},
        std::tuple{"readonly", 0500, "readonly: cannot be written (Permission denied)"}}) {
    std::filesystem::create_directory(dir.file(name));
    ::chmod(dir.file(name).c_str(), static_cast<mode_t>(mode));
    for (const char* program : {RENTORMN_BINARY, CATSETUP_BINARY}) {
      const Shell s = run(program, name, dir);
      EXPECT_EQ(s.status, 2);
      EXPECT_NE(s.err.find(says), std::string::npos) << s.err;
    }
    ::chmod(dir.file(name).c_str(), 0700);
  }
}

// A sample office in `office` below a folder of its own, from which the
// programs are started.
struct OfficeBelow : ::testing::Test {
  TempDir here;
  std::string office = here.file("office");
  void SetUp() override {
    const std::string command = std::string(SAMPLE_OFFICE_BINARY) + " '" + office + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // Prints the statement of MARY SMITH from her ledger and leaves.
  void print_a_statement(PtySession& p) {
    ASSERT_TRUE(p.answer(testing::print_statement_of_mary_smith()));
    ASSERT_TRUE(p.answer({{"(M)essage or (P)rint", "E"},
                          {"Tenant Ledger Search Menu", "4"},
                          {"Rentora Main Menu", "8"}}));
    EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  }
};

TEST_F(OfficeBelow, RentormnWorksOnTheFolderNamedAndPrintsBesideItsFiles) {
  PtySession p(RENTORMN_BINARY, {"office"}, here.path(), {"RENTORA_PRINTER="});
  print_a_statement(p);
  // The tenant was found in the office's files, and the statement went to
  // the office's printer file: nothing is made in the current directory.
  EXPECT_NE(read_file(office + "/RENTORA.PRN").find("MARY SMITH"), std::string::npos);
  EXPECT_EQ(entries(here.path()), std::set<std::string>{"office"});
}

TEST_F(OfficeBelow, ARelativePrinterPathIsTakenFromTheCurrentDirectory) {
  PtySession p(RENTORMN_BINARY, {"office"}, here.path(), {"RENTORA_PRINTER=printed.txt"});
  print_a_statement(p);
  EXPECT_NE(read_file(here.file("printed.txt")).find("MARY SMITH"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(office + "/printed.txt"));
  EXPECT_FALSE(std::filesystem::exists(office + "/RENTORA.PRN"));
}

TEST_F(OfficeBelow, CatsetupWritesTheHeadingIntoTheFolderNamed) {
  std::filesystem::create_directory(here.file("new office"));
  PtySession p(CATSETUP_BINARY, {"new office"}, here.path());
  ASSERT_TRUE(p.answer({{"edit LEDGER CODES only (Y/N)?", "n\r"},
                        {"ENTER COMPANY NAME UNDER ASTERICKS:", "ACME RENTALS\r\r\r\r"},
                        {"Do you wish to enter LEDGER CODES (Y/N)?", "N\r"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  EXPECT_EQ(read_file(here.file("new office/CATSETUP.DAT")).substr(0, 12), "ACME RENTALS");
  EXPECT_EQ(entries(here.path()), (std::set<std::string>{"new office", "office"}));
}

}  // namespace
}  // namespace rentora
