// The real program against real failing printers and data files: a FIFO
// whose reader goes away or never reads, a device that refuses bytes, a
// device that does not exist, a file-size limit and a data file that is a
// symbolic link. Each lands in its error trap; none ends the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/layouts.h"
#include "common/mbf.h"
#include "support/harness.h"
#include "support/pty_session.h"
#include "support/sample_dialogues.h"

namespace rentora {
namespace {

using namespace std::chrono_literals;
using testing::PtySession;
using testing::read_file;
using testing::TempDir;

struct RealFaults : ::testing::Test {
  TempDir dir;
  void make(const std::string& options = "") {
    const std::string command =
        std::string(SAMPLE_OFFICE_BINARY) + " " + options + " '" + dir.path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // A listing of every property, by property number.
  static ::testing::AssertionResult start_listing(PtySession& p) {
    return p.answer({{"Rentora Main Menu", "3"},
                     {"Select Report To Run", "2"},
                     {"Select Sort Type 1-5", "1"},
                     {"ENTER REPORT DATE (MM-DD-YY) >", "\r"},
                     {"ENTER STARTING P#", "\r"},
                     {"ENTER ENDING P#", "\r"}});
  }
  // The statement of MARY SMITH from her ledger screen.
  static ::testing::AssertionResult print_statement_from_the_ledger(PtySession& p) {
    return p.answer(testing::print_statement_of_mary_smith());
  }
  // Quits the printer question and leaves the program from the main menu.
  static void quit_and_exit(PtySession& p) {
    p.type("Q\r");
    ASSERT_TRUE(p.answer({{"Rentora Main Menu", "8"}})) << p.screen();
    EXPECT_EQ(p.wait_exit(), 0) << p.screen();
    EXPECT_NE(p.output().rfind("\x1b[?1049l"), std::string::npos) << "terminal not given back";
  }
};

TEST_F(RealFaults, APrinterFifoWhoseReaderLeavesAsksThePrinterQuestion) {
  make("--capacity 300 --full --lines 1");
  const std::string fifo = dir.file("lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + fifo});
  ASSERT_TRUE(start_listing(p));
  // The listing fills the FIFO; the reader takes a little of it and leaves.
  char buf[2000];
  ASSERT_TRUE(p.wait_until([&] {
    int held = 0;
    return ::ioctl(reader, FIONREAD, &held) == 0 && held >= static_cast<int>(sizeof buf);
  })) << p.screen();
  EXPECT_EQ(::read(reader, buf, sizeof buf), 2000);
  ::close(reader);
  ASSERT_TRUE(
      p.wait_for("PRINTER NOT READY....PRESS `Q' TO QUIT OR `ENTER' TO CONTINUE WHEN READY?"))
      << p.screen() << "\nexit status " << p.wait_exit(100ms);
  quit_and_exit(p);
}

TEST_F(RealFaults, APrinterFifoThatNeverReadsTimesOutWithThePrinterQuestion) {
  make("--capacity 300 --full --lines 1");
  const std::string fifo = dir.file("lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  PtySession p(RENTORMN_BINARY, dir.path(),
               {"RENTORA_PRINTER=" + fifo, "RENTORA_PRINTER_TIMEOUT=1"});
  ASSERT_TRUE(start_listing(p));
  // RENTORA_PRINTER_TIMEOUT=1 brings the question; the deadline, far longer,
  // is still shorter than the default time-out of 30 s.
  ASSERT_TRUE(
      p.wait_for("PRINTER NOT READY....PRESS `Q' TO QUIT OR `ENTER' TO CONTINUE WHEN READY?", 20s))
      << p.screen();
  quit_and_exit(p);
  ::close(reader);
}

TEST_F(RealFaults, ADeviceThatRefusesBytesIsThePrinterNotAFullDisk) {
  make();
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=/dev/full"});
  ASSERT_TRUE(print_statement_from_the_ledger(p));
  ASSERT_TRUE(
      p.wait_for("PRINTER NOT READY....PRESS `ENTER' WHEN PRINTER IS ON LINE OR `Q' TO QUIT?"))
      << p.screen();
  EXPECT_EQ(p.screen().find("DISK IS FULL"), std::string::npos) << p.screen();
  // ENTER retries, and the device refuses again.
  p.type("\r");
  p.drain(300ms);
  ASSERT_TRUE(p.wait_for("PRINTER NOT READY....")) << p.screen();
  quit_and_exit(p);
}

// A destination that cannot be opened, where the statement's first printed
// line is its report date line: the printer question of that line's trap,
// asked again while the destination stays as it is. Where it can be
// mended, the retry prints the statement there; otherwise "Q" starts the
// program again.
TEST_F(RealFaults, ADestinationThatCannotBeOpenedIsThePrinterQuestionWithItsRetry) {
  struct Case {
    const char* name;
    std::string destination;        // in the office's folder
    std::function<void()> mend;     // makes the destination work, or nothing
    std::function<bool()> printed;  // the statement reached it
  };
  TempDir elsewhere;
  const std::string missing = elsewhere.file("missing");
  const std::string device = "/dev/rentora-lp9-" + std::to_string(::getpid());
  const std::string fifo = elsewhere.file("lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = -1;
  std::string from_fifo;
  const Case cases[] = {
      {"a missing folder", missing + "/out.txt", [&] { ::mkdir(missing.c_str(), 0700); },
       [&] { return read_file(missing + "/out.txt").find("MARY SMITH") != std::string::npos; }},
      {"x.pdf in a missing folder", missing + "/x.pdf", [&] { ::mkdir(missing.c_str(), 0700); },
       [&] { return !read_file(missing + "/x.pdf").empty(); }},
      {"a FIFO with no reader", fifo,
       [&] { reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); },
       [&] {
         char buf[4096];
         for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) {
           from_fifo.append(buf, static_cast<std::size_t>(n));
         }
         ::close(reader);
         return from_fifo.find("MARY SMITH") != std::string::npos;
       }},
      {"a missing /dev path", device, nullptr, nullptr},
      {"the default RENTORA.PRN when it cannot be opened", "", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir office;
    const std::string command =
        std::string(SAMPLE_OFFICE_BINARY) + " '" + office.path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove_all(missing);
    if (c.destination.empty()) {
      // A folder in the place of RENTORA.PRN cannot be opened by anyone, root
      // included, as a read-only folder can.
      ASSERT_EQ(::mkdir(office.file("RENTORA.PRN").c_str(), 0700), 0);
    }
    PtySession p(RENTORMN_BINARY, office.path(), {"RENTORA_PRINTER=" + c.destination});
    ASSERT_TRUE(print_statement_from_the_ledger(p));
    const std::string question =
        "PRINTER NOT READY....PRESS `ENTER' WHEN PRINTER IS ON LINE OR `Q' TO QUIT?";
    ASSERT_TRUE(p.wait_for(question)) << p.screen();
    EXPECT_EQ(p.screen().find("UNEXPECTED"), std::string::npos) << p.screen();
    // Still not there: the retry asks again.
    p.type("\r");
    p.drain(300ms);
    ASSERT_TRUE(p.wait_for(question)) << p.screen();
    if (c.mend) {
      c.mend();
      p.type("\r");
      ASSERT_TRUE(p.wait_for("(M)essage or (P)rint")) << p.screen();
      EXPECT_TRUE(c.printed());
      p.type("E");
      ASSERT_TRUE(p.answer({{"Tenant Ledger Search Menu", "4"}, {"Rentora Main Menu", "8"}}))
          << p.screen();
    } else {
      // "Q" starts the program again, title screen first.
      p.type("Q\r");
      ASSERT_TRUE(p.answer({{"Rentora Main Menu", "8"}})) << p.screen();
    }
    EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  }
  struct stat st {};
  EXPECT_NE(::stat(device.c_str(), &st), 0) << "a file was created in /dev";
}

// A print command that fails, or does not end within the time-out, is the
// printer question (at the first line or at the job's end, as the command
// goes); its error output is in PRINTER.LOG beside the data files, and no
// run of it is left going.
TEST_F(RealFaults, AFailingPrintCommandIsThePrinterQuestionAndItsErrorsAreLogged) {
  struct Case {
    const char* name;
    std::string command;
    const char* logged;
  };
  make();
  const std::string pids = dir.file("pids");
  const Case cases[] = {
      {"false", "false", "print command \"false\": "},
      {"an error and status 1",
       "cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1",
       "exit status 1\nlp: The printer or class does not exist.\n"},
      {"a command that never ends", "echo $$ >> '" + pids + "'; exec sleep 100",
       "still running 0.5 s after its job ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(dir.file("PRINTER.LOG").c_str());
    PtySession p(RENTORMN_BINARY, dir.path(),
                 {"RENTORA_PRINTER=|" + c.command, "RENTORA_PRINTER_TIMEOUT=0.5"});
    ASSERT_TRUE(print_statement_from_the_ledger(p));
    ASSERT_TRUE(p.wait_for("PRINTER NOT READY....")) << p.screen();
    // The retry runs the command again, and it fails again.
    p.type("\r");
    p.drain(300ms);
    ASSERT_TRUE(p.wait_for("PRINTER NOT READY....")) << p.screen();
    quit_and_exit(p);
    const std::string log = read_file(dir.file("PRINTER.LOG"));
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  }
  // Every run of the command that never ends was stopped.
  std::ifstream started(pids);
  int runs = 0;
  for (pid_t pid; started >> pid; ++runs) {
    EXPECT_NE(::kill(pid, 0), 0) << "run " << pid << " left going";
  }
  EXPECT_GE(runs, 1);
}

TEST_F(RealFaults, AWritePastTheFileSizeLimitIsAFullDiskAndNothingOfItIsKept) {
  make();
  const std::string ledger_before = read_file(dir.file("RNLDGRFL.DAT"));
  const std::string tenants_before = read_file(dir.file("RNNAMEFL.DAT"));
  // 40 blocks of 512 bytes: the sample ledger file fits, the first line of
  // property 6 (record 501) does not.
  const std::string wrapper = dir.file("limited.sh");
  std::ofstream(wrapper) << "#!/bin/sh\nulimit -f 40\nexec '" << RENTORMN_BINARY << "'\n";
  ASSERT_EQ(::chmod(wrapper.c_str(), 0700), 0);
  PtySession p(wrapper, dir.path());
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "2"},
                        {"Tenant Ledger Search Menu", "1"},
                        {"ENTER ALL OR PART OF NAME TO SEARCH", "neil\r"},
                        {"> JAMES O'NEIL at 2210 WEST LAKE DRIVE < CORRECT (Y/N/END)?", "y\r"},
                        {"(M)essage or (P)rint", "A"},
                        {"PRESS `ENTER' TO ADD OR `I' TO INSERT >", "\r"},
                        {"ENTER TRANSACTION DATE (MM-DD-YY) >", "12-23-26\r"},
                        {"ENTER DESCRIPTION NUMBER >", "1\r"},
                        {"ENTER TRANSACTION AMOUNT > $", "450\r"},
                        {"ENTER REMARK >", "CK 1\r"}}));
  ASSERT_TRUE(p.wait_for("DISK IS FULL")) << p.screen() << "\nexit status " << p.wait_exit(100ms);
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "8"}})) << p.screen();
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  EXPECT_TRUE(read_file(dir.file("RNLDGRFL.DAT")) == ledger_before);
  // Property 6 still points at no line (its stored balance was written when
  // the ledger was shown, inside the limit).
  const std::string tenants = read_file(dir.file("RNNAMEFL.DAT"));
  ASSERT_EQ(tenants.size(), tenants_before.size());
  const std::size_t at = 5 * tenant::kLength + tenant::LastLedgerRecord.offset;
  EXPECT_EQ(mbf::decode(reinterpret_cast<const std::uint8_t*>(tenants.data() + at)), 0.0f);
}

TEST_F(RealFaults, ADataFileThatIsASymbolicLinkIsInUseAndItsTargetIsNeverWritten) {
  make();
  const std::string letters = dir.file("letters.txt");
  std::ofstream(letters) << "MY OWN LETTERS";
  ASSERT_EQ(::unlink(dir.file("RNMESGFL.DAT").c_str()), 0);
  ASSERT_EQ(::symlink(letters.c_str(), dir.file("RNMESGFL.DAT").c_str()), 0);
  PtySession p(RENTORMN_BINARY, dir.path());
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "2"}}));
  ASSERT_TRUE(p.wait_for("***** FILE IS IN USE *****")) << p.screen();
  ASSERT_TRUE(p.wait_for("PRESS `ENTER' TO TRY AGAIN OR `Q' TO QUIT?")) << p.screen();
  quit_and_exit(p);
  EXPECT_EQ(read_file(letters), "MY OWN LETTERS");
}

}  // namespace
}  // namespace rentora
