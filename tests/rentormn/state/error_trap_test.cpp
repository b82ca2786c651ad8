#include "rentormn/state/error_trap.h"

#include <gtest/gtest.h>

#include "common/layouts.h"
#include "rentormn/frame/startup.h"
#include "rentormn/report_common/company_heading.h"
#include "support/case_names.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TestOffice;

enum class Outcome { Returned, MainMenu, Restarted, ScriptEnded };

// Runs `f` as a dialogue of the main program and tells how it ended.
Outcome outcome_of(TestOffice& o, const std::function<void()>& f) {
  // Only the two exceptions by which the traps leave are turned into a value; an exception of
  // another type passes through and fails the test.
  try {
    if (!o.run(f)) return Outcome::ScriptEnded;
    return Outcome::Returned;
  } catch (const ToMainMenu&) {
    return Outcome::MainMenu;
  } catch (const RestartProgram&) {
    return Outcome::Restarted;
  }
}

void print_a_line(TestOffice& o) {
  o.s.printer.print("LINE");
  o.s.printer.newline();
}

TEST(MainTrap, APrinterThatIsOffAsksAgainUntilQuit) {
  TestOffice o;
  o.printer.switch_off();
  o.keys.line("").line("q");
  o.s.files.open(Channel::Name);
  EXPECT_EQ(outcome_of(o, [&] { print_a_line(o); }), Outcome::MainMenu);
  EXPECT_EQ(o.printer.failures(), 2);
  EXPECT_EQ(o.row(1),
            "PRINTER NOT READY....PRESS `Q' TO QUIT OR `ENTER' TO CONTINUE WHEN READY? q");
  EXPECT_EQ(o.pauses.taken(), std::vector<int>{2000});
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_EQ(o.printed(), "");
}

TEST(MainTrap, APrinterBackOnLineGetsTheLineOnRetry) {
  TestOffice o;
  o.printer.fail_at_send(1, error::kOutOfPaper);
  o.keys.line("");
  EXPECT_EQ(outcome_of(o, [&] { print_a_line(o); }), Outcome::Returned);
  EXPECT_EQ(o.printed(), "LINE\n");
}

// A retry inside a report starts it again, whether the printer takes every
// line as it ends or the lines are held in blocks: the lines a restartable
// function still holds are sent before it ends, so their failure still
// starts it again.
TEST(MainTrap, ARetryInsideAReportStartsTheReportAgain) {
  for (const bool blocks : {false, true}) {
    SCOPED_TRACE(blocks ? "held in blocks" : "line by line");
    TestOffice o;
    if (blocks) o.printer.take_blocks();
    // The first line is already on paper when the second send fails, so one line from the first
    // start and two from the second make the three expected below.
    o.printer.fail_at_send(2, error::kDeviceIo);
    o.keys.line("");
    int starts = 0;
    EXPECT_EQ(outcome_of(o,
                         [&] {
                           run_restartable(o.s.traps, [&] {
                             ++starts;
                             print_a_line(o);
                             print_a_line(o);
                           });
                         }),
              Outcome::Returned);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(o.printed(), "LINE\nLINE\nLINE\n");
    if (blocks) {
      EXPECT_EQ(o.printer.sends(), 3);
    }
  }
}

TEST(MainTrap, ADiskFullWriteShowsTheNoticeBelowTheScreenAndGoesToTheMainMenu) {
  TestOffice o;
  o.s.con.print_line("POSTING 7");
  o.s.files.open(Channel::Ledger);
  // With 0 the first write already fails, which is why the ledger file is still empty at the end.
  // No answer is queued, since this notice pauses and asks nothing.
  o.fs.fill_disk_after(0);
  EXPECT_EQ(outcome_of(o, [&] { o.s.files.write(Channel::Ledger, 1); }), Outcome::MainMenu);
  EXPECT_EQ(o.row(1), "POSTING 7");
  EXPECT_EQ(o.row(2), "DISK IS FULL");
  EXPECT_EQ(o.pauses.taken(), std::vector<int>{2000});
  EXPECT_TRUE(o.bytes("RNLDGRFL.DAT").empty());
}

TEST(MainTrap, AChannelLeftOpenIsClosedAndOpenedAgain) {
  TestOffice o;
  o.s.files.open(Channel::Name);
  o.s.files.open(Channel::Ledger);
  // Name is already open, so this open fails at first. The trap closes Ledger as well as Name and
  // repeats the open without a question, which leaves Name alone open.
  EXPECT_EQ(outcome_of(o, [&] { o.s.files.open(Channel::Name); }), Outcome::Returned);
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
  EXPECT_FALSE(o.s.files.is_open(Channel::Ledger));
}

TEST(MainTrap, AFileInUseAsksToTryAgain) {
  TestOffice o;
  // The open fails twice, so two ENTER answers are needed before the third attempt succeeds; the
  // bell rings once for each refusal.
  o.fs.fail_open("RNNAMEFL.DAT", error::kPermissionDenied, 2);
  o.keys.line("").line("");
  EXPECT_EQ(outcome_of(o, [&] { o.s.files.open(Channel::Name); }), Outcome::Returned);
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
  EXPECT_EQ(o.display.bells(), 2);
  EXPECT_TRUE(o.display.saw("***** FILE IS IN USE *****"));
  EXPECT_TRUE(o.display.saw("PRESS `ENTER' TO TRY AGAIN OR `Q' TO QUIT? "));
}

TEST(MainTrap, AFileHeldByAnotherCopyOfTheProgramIsInUseUntilReleased) {
  TestOffice o;
  // A second file system on the same directory plays the other program. It must keep the file open
  // in `held` during the first run; resetting the pointer destroys the file object, and the second
  // run then needs no answer.
  PosixFileSystem other(o.dir.path());
  std::unique_ptr<DataFile> held;
  ASSERT_EQ(other.open("RNNAMEFL.DAT", held), 0);
  o.keys.line("q");
  EXPECT_EQ(outcome_of(o, [&] { o.s.files.open(Channel::Name); }), Outcome::MainMenu);
  EXPECT_EQ(o.row(1), "***** FILE IS IN USE *****");
  held.reset();
  EXPECT_EQ(outcome_of(o, [&] { o.s.files.open(Channel::Name); }), Outcome::Returned);
}

TEST(MainTrap, AnUnexpectedErrorIsReportedWithItsCodeAndLine) {
  TestOffice o;
  o.s.files.open(Channel::Name);
  o.keys.line("");
  Outcome how = outcome_of(o, [&] { o.s.files.read(Channel::Name, 0); });
  EXPECT_EQ(how, Outcome::MainMenu);
  // The report is taken from the recorded frames because row 1 of the live screen is already empty
  // when the run has ended.
  const Screen& shown = o.display.frames().back();
  EXPECT_EQ(shown.row_utf8(1).substr(0, 31), "AN UNEXPECTED ERROR HAS OCCURED");
  EXPECT_EQ(shown.row_utf8(4).substr(0, 44), "PLEASE WRITE DOWN THE FOLLOWING INFORMATION:");
  EXPECT_EQ(shown.row_utf8(7).substr(0, 24), "BASIC ERROR NUMBER:  63 ");
  EXPECT_EQ(shown.row_utf8(8).substr(0, 12), "ERROR LINE: ");
  EXPECT_NE(shown.row_utf8(8).substr(12, 2), " 0");  // the failed statement's own location
  EXPECT_EQ(shown.row_utf8(10).substr(0, 38), "PRESS `ENTER' TO RETURN TO MAIN MENU? ");
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
  EXPECT_EQ(o.row(1), "");
}

TEST(SharedTrap, TakesOverAfterTheCompanyHeadingAndRestartsOnQuit) {
  TestOffice o;
  o.keys.line("Q");
  o.printer.switch_off(error::kDeviceTimeout);
  EXPECT_EQ(outcome_of(o, [&] { company_heading(o.s); }), Outcome::Restarted);
  EXPECT_TRUE(o.s.traps.shared_trap_installed());
  EXPECT_TRUE(
      o.display.saw("PRINTER NOT READY....PRESS `ENTER' WHEN PRINTER IS ON LINE OR `Q' TO QUIT? "));
}

TEST(SharedTrap, ChecksThePrinterAgainAtOnceWithoutAPause) {
  TestOffice o;
  o.printer.fail_at_send(1, error::kDeviceFault);
  o.keys.line("");
  EXPECT_EQ(outcome_of(o, [&] { company_heading(o.s); }), Outcome::Returned);
  EXPECT_EQ(o.row(1), "CHECKING PRINTER ...");
  EXPECT_TRUE(o.pauses.taken().empty());
  // This is the same 6 that a heading adds without a failure, so the repeated send is not counted
  // twice.
  EXPECT_EQ(o.s.report.PageLineCount, 6);
}

// A printer that is not there (a destination that cannot be opened) is the
// printer question with its retry in both traps, never an unexpected error.
TEST(SharedTrap, APrinterThatIsNotThereIsThePrinterQuestionThereToo) {
  {
    TestOffice o;
    o.printer.fail_at_send(1, error::kDeviceUnavailable);
    o.keys.line("");
    EXPECT_EQ(outcome_of(o, [&] { company_heading(o.s); }), Outcome::Returned);
    EXPECT_TRUE(o.display.saw("PRESS `ENTER' WHEN PRINTER IS ON LINE OR `Q' TO QUIT? "));
    EXPECT_EQ(o.row(1), "CHECKING PRINTER ...");
    EXPECT_EQ(o.printed().substr(0, 2), "\n\n") << "the heading was printed whole";
  }
  {
    TestOffice o;
    o.printer.switch_off(error::kDeviceUnavailable);
    o.keys.line("").line("q");
    EXPECT_EQ(outcome_of(o, [&] { company_heading(o.s); }), Outcome::Restarted);
    EXPECT_EQ(o.printer.failures(), 2);
    EXPECT_FALSE(o.display.saw("AN UNEXPECTED ERROR HAS OCCURED"));
  }
}

// Installing the shared trap is not enough for it to answer: print_a_line runs without a
// SharedRoutine object, so Q leads to the main menu.
TEST(SharedTrap, OutsideTheSharedGroupTheMainTrapStillAnswers) {
  TestOffice o;
  o.s.traps.install_shared_trap();
  o.printer.switch_off(error::kDeviceUnavailable);
  o.keys.line("Q");
  EXPECT_EQ(outcome_of(o, [&] { print_a_line(o); }), Outcome::MainMenu);
  EXPECT_TRUE(o.display.saw("PRESS `Q' TO QUIT OR `ENTER' TO CONTINUE WHEN READY"));
}

// Failures inside the shared-routine group once its trap is installed: the
// retry repeats the operation, every exit restarts the program, and the trap
// prints in the window and colours it finds (here a one-row bar window).
struct SharedFailure {
  // Names the test case and also selects the failure in the test body, so changing this text can
  // change what is tested; a text that matches no branch ends in the read of record 0.
  const char* what;
  const char* answer;  // nullptr: nothing is asked
  Outcome outcome;
  const char* shown;  // seen on the screen while the trap waits, or nullptr
  bool files_closed;
};

class SharedTrapClasses : public ::testing::TestWithParam<SharedFailure> {};

TEST_P(SharedTrapClasses, RetryOrRestartInTheCurrentWindow) {
  const SharedFailure& c = GetParam();
  const std::string what = c.what;
  TestOffice o;
  o.s.traps.install_shared_trap();
  o.s.files.open(Channel::Ledger);
  o.s.con.print_line("LEDGER SCREEN");
  // Row 25 alone becomes the window. A trap that reset the window or cleared the whole screen
  // would break the checks on row 1, the window top and the colour.
  o.s.con.set_window(25, 25);
  o.s.con.bar();
  // An empty string still queues ENTER; only nullptr queues nothing.
  if (c.answer) o.keys.line(c.answer);
  auto failing = [&] {
    ErrorTraps::SharedRoutine group(o.s.traps);
    if (what == "disk full") {
      o.fs.fill_disk_after(0);
      o.s.files.write(Channel::Ledger, 1);
    } else if (what == "reopen") {
      o.s.files.open(Channel::Ledger);
    } else if (what.starts_with("file in use")) {
      o.fs.fail_open("RNNAMEFL.DAT", error::kPermissionDenied);
      o.s.files.open(Channel::Name);
    } else {
      o.s.files.read(Channel::Ledger, 0);
    }
  };
  EXPECT_EQ(outcome_of(o, failing), c.outcome) << what;
  if (c.shown) {
    EXPECT_TRUE(o.display.saw(c.shown)) << what;
  }
  EXPECT_EQ(o.row(1), "LEDGER SCREEN") << what;
  EXPECT_EQ(o.s.con.screen().window_top(), 25) << what;
  EXPECT_EQ(o.s.con.screen().fg(), kBarFg) << what;
  // Of the five cases only the unexpected error leaves Ledger closed; after the reopen it is open
  // because the retry opened it again.
  EXPECT_EQ(o.s.files.is_open(Channel::Ledger), !c.files_closed) << what;
  EXPECT_EQ(o.pauses.taken().size(), what == "disk full" ? 1u : 0u) << what;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, SharedTrapClasses,
    ::testing::Values(SharedFailure{"disk full", nullptr, Outcome::Restarted, "DISK IS FULL",
                                    false},
                      SharedFailure{"reopen", nullptr, Outcome::Returned, nullptr, false},
                      SharedFailure{"file in use, try again", "", Outcome::Returned,
                                    "PRESS `ENTER' TO TRY AGAIN OR `Q' TO QUIT? ", false},
                      SharedFailure{"file in use, quit", "q", Outcome::Restarted,
                                    "PRESS `ENTER' TO TRY AGAIN OR `Q' TO QUIT? q", false},
                      SharedFailure{"unexpected", "", Outcome::Restarted,
                                    "PRESS `ENTER' TO RETURN TO MAIN MENU? ", true}),
    testing::named_by(&SharedFailure::what));

// ---- Printing in blocks --------------------------------------------------------

// What the printer holds goes out before the program waits for the user and
// before a data file is written, so printed lines and file writes keep their
// order.
TEST(PrinterBlocksInARun, HeldLinesAreSentBeforeAWaitAndBeforeAFileWrite) {
  TestOffice o;
  o.printer.take_blocks();
  print_a_line(o);  // the job's first line: at once
  print_a_line(o);
  // The second line is still held, so without a send before the key wait only one line would be on
  // paper after it.
  EXPECT_EQ(o.printer.sends(), 1);
  o.keys.type("x");
  ASSERT_TRUE(o.run([&] { o.s.con.key(); }));
  EXPECT_EQ(o.printed(), "LINE\nLINE\n");
  print_a_line(o);
  o.s.files.open(Channel::Name);
  o.s.files.write(Channel::Name, 1);
  EXPECT_EQ(o.printed(), "LINE\nLINE\nLINE\n");
}

// A trap's own question sends nothing: the failure it answers comes first.
TEST(PrinterBlocksInARun, ATrapsQuestionDoesNotSendTheHeldLines) {
  TestOffice o;
  o.printer.take_blocks();
  print_a_line(o);
  print_a_line(o);
  o.fs.fail_open("RNNAMEFL.DAT", error::kPermissionDenied);
  o.keys.line("");  // FILE IS IN USE: try again
  EXPECT_EQ(outcome_of(o, [&] { o.s.files.open(Channel::Name); }), Outcome::Returned);
  EXPECT_TRUE(o.display.saw("***** FILE IS IN USE *****"));
  // Still 1 although two lines were printed and the open succeeded on retry: the second line stays
  // held, because opening a file does not send it either.
  EXPECT_EQ(o.printer.sends(), 1);
}

}  // namespace
}  // namespace rentora
