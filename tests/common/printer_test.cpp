/*
 * Checks the bytes that leave a Printer and what becomes of them at their destination. Text,
 * columns, rules and form feeds go through a Printer, which keeps the column and the page line, to
 * the send of a port: CapturePrinter holds the bytes in memory, DestinationPrinter passes them to
 * a file, a FIFO, a device or a command. A send that returns a code other than 0 reaches the
 * ErrorHandler; a handler that throws gives the output up, one that returns has it sent again. A
 * job lasts until end_job, which also decides whether a last form feed is due. The later tests
 * gather lines into blocks and compare the results with sending line by line.
 */
#include "common/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>

#include "support/child_process.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::read_file;
using testing::TempDir;

// Gives up at every failure: the code is kept first, so a test can still read it after the
// exception has left the print call.
struct Raising : ErrorHandler {
  std::vector<int> codes;
  void on_error(const RuntimeError& e) override {
    codes.push_back(e.code);
    throw e;
  }
};

// The port and the handler are declared before the printer because members are made in that order
// and the printer is built from both.
struct PrinterLine : ::testing::Test {
  CapturePrinter port;
  Raising errors;
  Printer printer{port, errors};
};

// The 80th character ends the line by itself, so the newline after it makes a second line end.
// Those 80 characters and two line ends are 84 bytes, which is where the second half of the test
// starts reading: 85 signs become 80, a line end, and 5 more.
TEST_F(PrinterLine, ARuleOfEightyEndsItsOwnLineAndALineEndAfterItIsAnEmptyLine) {
  printer.print(std::string(80, '-'));
  EXPECT_EQ(port.bytes(), std::string(80, '-') + "\r\n");
  printer.newline();
  EXPECT_EQ(port.bytes(), std::string(80, '-') + "\r\n\r\n");
  printer.print(std::string(85, '='));
  printer.newline();
  EXPECT_EQ(port.bytes().substr(84), std::string(80, '=') + "\r\n=====\r\n");
}

// Two printers get the same calls except that one uses rule() and the other prints 80 dashes, once
// after TOTAL and once at the start of a line.
TEST_F(PrinterLine, ARuleIsEightyDashesWhereverTheLineStands) {
  CapturePrinter dashes_port;
  Printer dashes(dashes_port, errors);
  for (Printer* p : {&printer, &dashes}) p->print("TOTAL");
  printer.rule();
  dashes.print(std::string(80, '-'));
  for (Printer* p : {&printer, &dashes}) p->newline();
  printer.rule();
  dashes.print(std::string(80, '-'));
  printer.end_job();
  dashes.end_job();
  EXPECT_EQ(port.bytes(), dashes_port.bytes());
  // Equal bytes would not show where the rule starts. This does: the dashes follow TOTAL on the
  // same line, and no line end comes between them.
  EXPECT_EQ(port.bytes().substr(0, 7), "TOTAL" + std::string(2, '-'));
}

// NAME fills columns 1 to 4, so five spaces put X in column 10. Column 5 then lies behind, and Y
// goes to column 5 of the next line. The zone step takes Z from there to column 15.
TEST_F(PrinterLine, ColumnsAndZonesFollowTheScreenRules) {
  printer.print("NAME");
  printer.at_column(10);
  printer.print("X");
  printer.at_column(5);  // past column 5: on the next line
  printer.print("Y");
  printer.next_zone();
  printer.print("Z");
  printer.newline();
  EXPECT_EQ(port.bytes(), "NAME     X\r\n    Y         Z\r\n");
}

// If the two control bytes counted as columns, AB would end at column 4 and C would follow it
// without a gap. The two spaces before C show that they do not count.
TEST_F(PrinterLine, FormFeedsAndControlBytesTakeNoColumn) {
  printer.control("\x1b\x45");
  printer.print("AB");
  printer.at_column(5);
  printer.print("C");
  printer.newline();
  printer.form_feed();
  EXPECT_EQ(port.bytes(),
            "\x1b\x45"
            "AB  C\r\n\f\r\n");
}

// A line of pieces comes out as at_column and print would have placed them,
// whether the pieces fit their places or not.
struct PiecesCase {
  const char* name;
  std::string before;  // printed on the line first
  std::vector<std::pair<int, std::string>> pieces;
};

class LineOfPieces : public ::testing::TestWithParam<PiecesCase> {};

// The same pieces go to two printers, in one call and as separate calls, and the separate calls
// are the measure. Both first print the same text, so the pieces can also start on a line already
// in use.
TEST_P(LineOfPieces, PrintsAsTheColumnsAndTextsOneByOne) {
  const PiecesCase& c = GetParam();
  Raising errors;
  CapturePrinter at_once_port, one_by_one_port;
  Printer at_once(at_once_port, errors), one_by_one(one_by_one_port, errors);
  at_once.print(c.before);
  one_by_one.print(c.before);
  std::vector<Printer::Piece> pieces;
  for (const auto& [column, text] : c.pieces) pieces.push_back({column, text});
  at_once.print_line_of(pieces);
  for (const Printer::Piece& p : pieces) {
    // A piece marked kFollowOn has no column of its own and starts where the one before it ended.
    if (p.column != Printer::kFollowOn) one_by_one.at_column(p.column);
    one_by_one.print(p.text);
  }
  // print_line_of ends its line itself, so the printer fed one call at a time needs this line end
  // to match.
  one_by_one.newline();
  // Text after the line shows whether both printers were left at the same place; a line end too
  // many or too few would move it.
  at_once.print("NEXT");
  one_by_one.print("NEXT");
  at_once.end_job();
  one_by_one.end_job();
  EXPECT_EQ(at_once_port.bytes(), one_by_one_port.bytes());
  EXPECT_EQ(at_once.page_line(), one_by_one.page_line());
}

// The cases lie on both sides of column 80: 11 characters from column 70 reach it and end the line
// themselves, 10 stop at column 79. In the case of the wide amount, 14 characters from column 16
// run to column 29, so the piece for column 28 has to go to the next line.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineOfPieces,
    ::testing::Values(
        PiecesCase{"StatementLine",
                   "",
                   {{1, "  1"},
                    {6, "12-01-26"},
                    {16, "  -$450.00"},
                    {28, "RENT CHARGED        "},
                    {49, "CHECK 1234 "},
                    {62, "  -$450.00"}}},
        PiecesCase{"AnAmountTooWideForItsPlace",
                   "",
                   {{1, "%1000"},
                    {6, "12-01-26"},
                    {16, "%-$12345678.00"},
                    {28, "RENT CHARGED        "},
                    {49, "CHECK 1234 "},
                    {62, "%$99999999.99"}}},
        PiecesCase{"TextAlreadyPastTheFirstColumn", "RENTORA REPORT", {{10, "X"}, {20, "Y"}}},
        PiecesCase{"TextEndingAtTheLastColumn", "", {{70, std::string(11, 'E')}}},
        PiecesCase{"TextEndingJustBeforeIt", "", {{70, std::string(10, 'E')}}},
        PiecesCase{"APieceAtColumnEighty", "", {{80, "Z"}}},
        PiecesCase{"ALineLongerThanTheForm", "", {{1, std::string(100, 'L')}}},
        PiecesCase{"PiecesBackToBack", "AB", {{3, "CD"}, {5, ""}}},
        PiecesCase{"PiecesFollowingOnFromTheOneBefore",
                   "",
                   {{6, "RENT:"}, {0, "  $450.00"}, {0, "  DEP:$"}, {0, "450"}, {54, "SS:"}}},
        // Bytes that move the paper, inside the pieces or before them.
        PiecesCase{"APieceHoldingALineEnd", "", {{1, "AB\nCD"}, {20, "E"}}},
        PiecesCase{"APieceHoldingAFormFeed", "", {{6, "X\fY"}}},
        PiecesCase{"APieceEndingInAFormFeed", "", {{1, "TOTAL"}, {10, "\f"}}},
        PiecesCase{"TextBeforeThePiecesHoldingALineEnd", "A\nB", {{10, "C"}}},
        PiecesCase{"AFollowingPieceReachingTheLastColumn",
                   "",
                   {{48, "OWNER:"}, {0, std::string(27, 'O')}}}),
    [](const auto& i) { return std::string(i.param.name); });

// The printer knows the physical line of its 66-line form from what it sent.
TEST_F(PrinterLine, FillingAPageEndsItsFormWhereverTheLinesLeftIt) {
  struct Case {
    const char* what;
    std::function<void(Printer&)> before;
    int empty_lines;  // lines the fill sends (an open line ended by it included)
  };
  const Case cases[] = {
      {"at the top of a job", [](Printer&) {}, 0},
      {"after 3 lines", [](Printer& p) { p.blank_lines(3); }, 63},
      {"after a full form", [](Printer& p) { p.blank_lines(66); }, 0},
      {"after a form feed",
       [](Printer& p) {
         p.print_line("A");
         p.form_feed();
       },
       0},
      {"an open line is ended and counts as one", [](Printer& p) { p.print("OPEN"); }, 66},
      {"a full-width rule ends its own line", [](Printer& p) { p.print(std::string(80, '-')); },
       65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CapturePrinter capture;
    Printer p(capture, errors);
    c.before(p);
    // The count is taken after the lines of the case, so that the difference holds just what
    // fill_page sends. This port was not told to take blocks, so each line end is a send of its
    // own.
    const int sent = capture.sends();
    p.fill_page();
    EXPECT_EQ(p.page_line(), 0);
    EXPECT_EQ(capture.sends() - sent, c.empty_lines);
  }
}

// The page line decides whether a form feed is due. After A the first one is sent and the second
// is not, since the form is fresh again; B leaves a form begun, so end_job sends one for it.
TEST_F(PrinterLine, AFormFeedOnAFreshFormIsNotSentAndAJobEndsAtTheTopOfAForm) {
  printer.form_feed();
  EXPECT_EQ(port.bytes(), "");
  printer.print_line("A");
  printer.form_feed();
  printer.form_feed();
  EXPECT_EQ(port.bytes(), "A\r\n\f\r\n");
  printer.print_line("B");
  printer.end_job();
  EXPECT_EQ(port.jobs().back(), "A\r\n\f\r\nB\r\n\f\r\n");
  // The job before ended at the top of a form, so 66 empty lines fill exactly one form and leave
  // the page line at 0.
  printer.blank_lines(66);
  printer.end_job();
  // A job that filled its last form needs no form feed.
  std::string full_form;
  for (int i = 0; i < 66; ++i) full_form += "\r\n";
  EXPECT_EQ(port.jobs().back(), full_form);
}

// A job whose report was given up at a printer failure is not ejected at
// its end: the failing printer would ask its question a second time.
TEST(PrinterJob, AJobGivenUpAtAPrinterFailureEndsWithoutAFormFeed) {
  CapturePrinter port;
  Raising errors;
  Printer printer(port, errors);
  printer.print_line("ONE");
  // The count starts from here: ONE has already gone, and 1 means the next send, which is the line
  // TWO.
  port.fail_at_send(1, error::kDeviceFault);
  EXPECT_THROW(printer.print_line("TWO"), RuntimeError);
  printer.end_job();
  EXPECT_EQ(port.jobs().back(), "ONE\r\n");
  // The next job prints and ends as usual.
  printer.print_line("THREE");
  // The give-up holds for the job it happened in. Once that job has ended, a form left begun gets
  // its form feed again.
  printer.end_job();
  EXPECT_EQ(port.jobs().back(), "THREE\r\n\f\r\n");
}

// A job that keeps no page count (labels on continuous stock, a posting
// journal, the closing printout) ends where it stands; the next job keeps
// its count again.
TEST(PrinterJob, AJobThatKeepsNoPageCountIsNotEjectedAtItsEnd) {
  CapturePrinter port;
  Raising errors;
  Printer printer(port, errors);
  // This is set before the first line and lasts until end_job. REPORT, printed without it, ends
  // with a form feed.
  printer.leave_form_at_end();
  printer.print_line("   LABEL");
  printer.blank_lines(3);
  printer.end_job();
  printer.print_line("REPORT");
  printer.end_job();
  EXPECT_EQ(port.jobs(),
            (std::vector<std::string>{"   LABEL\r\n\r\n\r\n\r\n", "REPORT\r\n\f\r\n"}));
}

// A send that fails and is given up drops what the destination made of
// the job (a PDF being written is removed, a command's run stopped).
TEST(PrinterJob, AGiveUpAtAFailedSendDropsTheDestinationsJob) {
  struct Dropping : CapturePrinter {
    int dropped = 0;
    void drop_job() override { ++dropped; }
  } port;
  Raising errors;
  Printer printer(port, errors);
  printer.print_line("ONE");
  EXPECT_EQ(port.dropped, 0);
  port.fail_at_send(1, error::kDeviceIo);
  EXPECT_THROW(printer.print_line("TWO"), RuntimeError);
  // No end_job has been called, so the drop comes from the failed print_line itself, before its
  // exception reached the test.
  EXPECT_EQ(port.dropped, 1);
}

// ONE is the first send and TWO the second, which fails. The handler is asked once, and nothing of
// TWO is among the bytes.
TEST_F(PrinterLine, AFailedLineIsRaisedAtItsSendAndNotPrinted) {
  port.fail_at_send(2, error::kOutOfPaper);
  printer.print_line("ONE");
  EXPECT_THROW(printer.print_line("TWO"), RuntimeError);
  EXPECT_EQ(errors.codes, std::vector<int>{error::kOutOfPaper});
  EXPECT_EQ(port.bytes(), "ONE\r\n");
}

// Sends straight to the destination, with no Printer between. Text already in the file stays, each
// CR LF becomes a line feed, and the byte C4 becomes U+2500, the box-drawing line of code page
// 437.
TEST(PrinterDestination, APlainFileIsAppendedAsUtf8TextWithLineFeeds) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  std::ofstream(path) << "EARLIER\n";
  DestinationPrinter port(path);
  ASSERT_EQ(port.send("TOTAL \xC4\xC4\r\n"), 0);
  ASSERT_EQ(port.send("\f\r\n"), 0);
  port.end_job();
  EXPECT_EQ(read_file(path), "EARLIER\nTOTAL \u2500\u2500\n\f\n");
}

TEST(PrinterDestination, APlainFileLeavesOutThePrinterControlSequences) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  DestinationPrinter port(path);
  // The literal is split because a hex escape takes in every hex digit after it, and the B and A
  // of BALANCE are hex digits. The byte after the second escape is a space: two spaces are still
  // left before (CREDIT), so exactly one byte goes with each escape.
  ASSERT_EQ(port.send("  \x1b\x1f"
                      "BALANCE DUE:   $25.00\x1b\x20"
                      "  (CREDIT)\r\n"),
            0);
  port.end_job();
  EXPECT_EQ(read_file(path), "  BALANCE DUE:   $25.00  (CREDIT)\n");
}

TEST(PrinterDestination, APipeTakesTheExactBytes) {
  TempDir dir;
  const std::string fifo = dir.file("lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO to read waits for a writer, and the read ends when the writer closes. It
  // therefore needs its own thread, and the join has to come after end_job.
  std::thread reader([&] { received = read_file(fifo); });
  // Let the reader open its end first, as a printer device would be there.
  DestinationPrinter port(fifo);
  int code = 0;
  // A send before the reader is there fails and leaves no bytes behind, so the line can be tried
  // again until it goes: 200 tries of 10 ms, about two seconds.
  for (int tries = 0; tries < 200; ++tries) {
    code = port.send("A\xC4\r\n");
    if (code == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(code, 0);
  ASSERT_EQ(port.send("\f\r\n"), 0);
  port.end_job();
  reader.join();
  EXPECT_EQ(received, "A\xC4\r\n\f\r\n");
}

// Each job is a new run of the command, so it appends with >> to keep the first job. The file is
// read straight after end_job, which therefore has to wait until cat has finished.
TEST(PrinterDestination, ACommandGetsEachJobOnItsInput) {
  TempDir dir;
  const std::string out = dir.file("jobs.txt");
  DestinationPrinter port("|cat >> '" + out + "'");
  ASSERT_EQ(port.send("JOB 1\r\n"), 0);
  port.end_job();
  ASSERT_EQ(port.send("JOB 2\r\n"), 0);
  port.end_job();
  EXPECT_EQ(read_file(out), "JOB 1\r\nJOB 2\r\n");
}

// An office's print command ("|lp -d QUEUE") receives each job's exact
// bytes: code page 437, CR LF line ends and form feeds.
TEST(PrinterDestination, AnLpLikeCommandReceivesTheJobsExactBytes) {
  TempDir dir;
  const std::string lp = dir.file("lp");
  // The script stands in for lp and exits with status 2, queueing nothing, unless it is given
  // exactly the options of the destination.
  std::ofstream(lp) << "#!/bin/sh\n[ \"$1\" = -d ] && [ \"$2\" = OFFICE ] || exit 2\n"
                    << "cat >> \"" << dir.file("queue") << "\"\n";
  ASSERT_EQ(::chmod(lp.c_str(), 0700), 0);
  DestinationPrinter port("|'" + lp + "' -d OFFICE");
  Raising errors;
  Printer printer(port, errors);
  printer.print_line("TOTAL \xC4\xC4");
  printer.form_feed();
  printer.print_line("NEXT");
  printer.end_job();
  EXPECT_EQ(read_file(dir.file("queue")), "TOTAL \xC4\xC4\r\n\f\r\nNEXT\r\n\f\r\n");
}

TEST(PrinterDestination, ADestinationThatIsNoPrinterIsUnavailableAndNothingIsCreated) {
  TempDir dir;
  const std::string fifo = dir.file("nobody-listening");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The process id in the name keeps it apart from real devices and from another run of the tests
  // at the same time.
  const std::string missing_device = "/dev/rentora-no-such-printer-" + std::to_string(::getpid());
  struct Case {
    const char* name;
    std::string destination;
  };
  const Case cases[] = {
      {"a folder that does not exist", dir.file("no/such/printer")},
      {"a FIFO nobody reads", fifo},
      {"a device that does not exist", missing_device},
      {"a PDF file in the device directory", missing_device + ".pdf"},
      {"a folder in the device directory", "/dev/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestinationPrinter port(c.destination);
    // A plain open of a FIFO for writing would wait until somebody reads it; here the send has to
    // come back with a code instead.
    EXPECT_EQ(port.send("X\r\n"), error::kDeviceUnavailable);
  }
  struct stat st {};
  EXPECT_NE(::stat(missing_device.c_str(), &st), 0) << "a file was created in /dev";
  EXPECT_NE(::stat((missing_device + ".pdf").c_str(), &st), 0) << "a file was created in /dev";
}

TEST(PrinterDestination, ADeviceThatRefusesBytesIsAPrinterFailure) {
  // /dev/full answers every write as the printer drivers answer for a
  // printer out of paper; it is not a full disk.
  DestinationPrinter port("/dev/full");
  // A write to /dev/full fails with ENOSPC, the same error a full disk gives; on a device it has
  // to become the out-of-paper code.
  EXPECT_EQ(port.send("X\r\n"), error::kOutOfPaper);
}

// Sends numbered lines of 1000 characters until one fails; its code, and the
// lines that went (the failed one last).
struct Flood {
  int code = 0;
  std::vector<std::string> lines;
};
// The limit allows 1,000 lines of 1,000 bytes, about a million bytes and far more than a pipe
// holds by default, so a reader that takes nothing makes a send fail well before it. If no send
// fails, the code stays 0.
Flood send_until_failure(DestinationPrinter& port, int limit = 1000) {
  Flood f;
  for (int i = 0; i < limit && f.code == 0; ++i) {
    std::string line = "LINE " + std::to_string(i);
    line.resize(998, '.');
    // The line is kept before it is sent, so after a failure the last entry is the line to retry.
    f.lines.push_back(line + "\r\n");
    f.code = port.send(f.lines.back());
  }
  return f;
}

TEST(PrinterDestination, AReaderThatGoesAwayIsADeviceFaultAndNeverEndsTheProgram) {
  TempDir dir;
  const std::string fifo = dir.file("lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string destination;
    bool close_the_fifo;
  };
  const Case cases[] = {
      {"a FIFO whose reader closes", fifo, true},
      {"a command that stops reading", "|head -c 10 >/dev/null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. In a
    // child that shows up as a signal in the result, and the codes come back as text to compare.
    const auto r = testing::in_child([&] {
      // Without O_NONBLOCK this open would wait for a writer, and the port that will write does
      // not exist yet.
      const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      DestinationPrinter port(c.destination, DestinationPrinter::kDefaultTimeout,
                              dir.file("PRINTER.LOG"));
      if (port.send("FIRST\r\n") != 0) return std::string("first line refused");
      if (c.close_the_fifo) ::close(reader);
      // One more line might not be enough: the pipe to the command still takes bytes until head
      // has read its 10 and gone.
      const int code = send_until_failure(port).code;
      // The printer is back: the retry opens a new job and gets through.
      const int back = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      const int retry = c.close_the_fifo ? port.send("AGAIN\r\n") : 0;
      char buf[16] = {};
      const ssize_t got = ::read(back, buf, sizeof buf - 1);
      const std::string again = got > 0 ? std::string(buf, static_cast<std::size_t>(got)) : "";
      return std::to_string(code) + " " + std::to_string(retry) +
             (c.close_the_fifo ? " " + again : "");
    });
    ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
    EXPECT_EQ(r.output, c.close_the_fifo ? "25 0 AGAIN\r\n" : "25 0");
  }
}

TEST(PrinterDestination, APrinterThatTakesNothingTimesOutAndTheRetryGoesOnWhereItStopped) {
  TempDir dir;
  const std::string fifo = dir.file("lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DestinationPrinter port(fifo, std::chrono::milliseconds(200));
  // The reader is open but reads nothing, so the pipe fills up and the next send waits out its 200
  // ms.
  const Flood f = send_until_failure(port);
  EXPECT_EQ(f.code, error::kDeviceTimeout);

  // The printer takes bytes again: the failed line is sent again and each
  // line arrives once, in order, the part sent before the timeout included.
  ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  std::string received;
  std::thread drain([&] {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(reader, buf, sizeof buf)) > 0)
      received.append(buf, static_cast<std::size_t>(n));
  });
  // The caller passes the whole failed line again, and the port has to leave out whatever part of
  // it went before the timeout. end_job then closes the FIFO, which ends the reading thread.
  EXPECT_EQ(port.send(f.lines.back()), 0);
  port.end_job();
  drain.join();
  ::close(reader);
  std::string expected;
  for (const std::string& line : f.lines) expected += line;
  EXPECT_EQ(received.size(), expected.size());
  // The size is compared first and the text as a plain true or false, so a mismatch does not print
  // the whole job.
  EXPECT_TRUE(received == expected);
}

TEST(PrinterDestination, APlainFileAtTheFileSizeLimitIsAFullDisk) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  std::ofstream(path) << std::string(90, 'A');
  // The limit stays with a process once it is set, and writing past it raises SIGXFSZ, so this
  // runs in a child.
  const auto r = testing::in_child([&] {
    const struct rlimit limit { 100, 100 };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    DestinationPrinter port(path);
    // The file holds 90 bytes and may grow to 100, but the line has 22. A plain write would leave
    // 10 of them behind, yet the file must end up just as it was.
    return std::to_string(port.send(std::string(20, 'B') + "\r\n"));
  });
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
  EXPECT_EQ(r.output, std::to_string(error::kDiskFull));
  EXPECT_EQ(read_file(path), std::string(90, 'A')) << "nothing of the line is written";
}

}  // namespace
}  // namespace rentora

namespace rentora {
namespace {

// Retries every failure once it is recorded.
struct Retrying : ErrorHandler {
  std::vector<int> codes;
  // Returning normally is what asks for the retry; the throw in Raising is what gives up.
  void on_error(const RuntimeError& e) override { codes.push_back(e.code); }
};

// ---- Lines gathered into blocks --------------------------------------------

TEST(PrinterBlocks, TheFirstLineGoesAtOnceThenLinesGatherUntilABlockIsFull) {
  CapturePrinter port;
  port.take_blocks(100);
  Retrying errors;
  Printer printer{port, errors};
  printer.print_line("FIRST");
  EXPECT_EQ(port.sends(), 1);
  const std::string forty(40, 'x');
  printer.print_line(forty);
  printer.print_line(forty);
  EXPECT_EQ(port.sends(), 1);  // 84 bytes held
  printer.print_line(forty);
  EXPECT_EQ(port.sends(), 2);  // 126: sent at the line end
  EXPECT_EQ(port.bytes(), "FIRST\r\n" + forty + "\r\n" + forty + "\r\n" + forty + "\r\n");
  // A line not yet ended stays until it ends; a form feed ends the page.
  printer.print("PART");
  // A flush sends lines that have ended. PART is still open, so the count of sends stays at 2.
  printer.flush();
  EXPECT_EQ(port.sends(), 2);
  printer.form_feed();
  EXPECT_EQ(port.sends(), 3);
  EXPECT_TRUE(port.bytes().ends_with(forty + "\r\nPART\f\r\n"));
  printer.print("END");
  // END stands open on the first line of a fresh form, and end_job sends it as it is, with neither
  // a line end nor a form feed.
  printer.end_job();
  EXPECT_TRUE(port.bytes().ends_with("\f\r\nEND"));
  EXPECT_EQ(port.jobs().size(), 1u);
}

// The block sizes change how the bytes are sent, never which bytes.
TEST(PrinterBlocks, EveryBlockSizeSendsTheSameBytes) {
  auto print = [](std::size_t block) {
    CapturePrinter port;
    port.take_blocks(block);
    Retrying errors;
    Printer printer{port, errors};
    for (int i = 0; i < 40; ++i) {
      printer.control("\x1b\x1f");
      printer.print("LINE " + std::to_string(i));
      printer.at_column(30);
      // From column 30 only 51 of the 60 signs fit up to column 80; the other 9 go to the next
      // line, and the zone step puts Z in column 15.
      printer.print(std::string(60, '='));
      printer.next_zone();
      printer.print_line("Z");
      if (i % 9 == 0) printer.form_feed();
    }
    printer.print("LAST");
    printer.end_job();
    return std::make_pair(port.bytes(), port.sends());
  };
  // Size 0 sends line by line and gives the measure for both the bytes and the number of sends.
  const auto [lines, line_sends] = print(0);
  for (std::size_t block : {std::size_t{1}, std::size_t{100}, PrinterPort::kDefaultBlock}) {
    const auto [bytes, sends] = print(block);
    EXPECT_EQ(bytes, lines) << block;
    EXPECT_LE(sends, line_sends) << block;
  }
}

TEST(PrinterBlocks, AFailedBlockIsRaisedWhereItIsSentARetrySendsItAgainAGiveUpDropsIt) {
  CapturePrinter port;
  port.take_blocks(1000);
  Retrying retrying;
  Printer printer{port, retrying};
  printer.print_line("ONE");
  printer.print_line("TWO");
  printer.print_line("THREE");
  port.fail_at_send(1, error::kOutOfPaper);
  // ONE went at once as the first line, so the flush sends TWO and THREE together. That send fails
  // once, and the retry brings both, each a single time.
  printer.flush();
  EXPECT_EQ(retrying.codes, std::vector<int>{error::kOutOfPaper});
  EXPECT_EQ(port.bytes(), "ONE\r\nTWO\r\nTHREE\r\n");

  Raising raising;
  Printer giving_up{port, raising};
  giving_up.print_line("A");
  giving_up.print_line("B");
  port.fail_at_send(1, error::kOutOfPaper);
  // A had already gone when the block with B failed. Giving up empties the block, so B does not
  // turn up again in front of C, and the job then ends without a form feed.
  EXPECT_THROW(giving_up.flush(), RuntimeError);
  giving_up.print_line("C");
  giving_up.end_job();
  EXPECT_EQ(port.bytes(), "ONE\r\nTWO\r\nTHREE\r\nA\r\nC\r\n");
}

}  // namespace
}  // namespace rentora

#include "common/cp437.h"
#include "support/case_names.h"

namespace rentora {
namespace {

// The bytes as a plain text file keeps them.
std::string text_file_of(std::string_view printed) {
  // Converts all the bytes in one go, so the result cannot depend on where a block ended. The
  // tests below measure the file against it.
  std::string file;
  cp437::append_text_utf8(file, printed);
  return file;
}

// A script may start in the middle of a line, since the tests run them one after another on the
// same printer without ending the job.
struct TextScript {
  const char* name;
  std::function<void(Printer&)> print;
};

// Every way a line is made and ended, with bytes of every kind on it.
const TextScript kTextScripts[] = {
    {"PlainLinesRulesAndBlankLines",
     [](Printer& p) {
       p.print_line("FIRST LINE");
       for (int i = 0; i < 30; ++i) {
         p.print_line("LINE " + std::to_string(i));
         p.rule();
         p.blank_lines(i % 3);
       }
     }},
    {"PcCharactersOnLinesAndInPieces",
     [](Printer& p) {
       p.print_line("HEAD");
       for (int i = 0; i < 20; ++i) {
         // Each byte above 7F takes one column on paper but several bytes in UTF-8, so columns
         // must not be counted from the converted text.
         p.print_line("TOTAL \xC4\xC4 \x82t\xE9");
         p.print_line_of({{1, "A"}, {10, "\xDB\xDB"}, {20, "B"}});
         p.print_line_of({{1, "C"}, {Printer::kFollowOn, "\x7F"}, {30, "D"}});
       }
     }},
    {"ControlSequencesAnywhereOnALine",
     [](Printer& p) {
       p.print_line("HEAD");
       for (int i = 0; i < 20; ++i) {
         p.control("\x1b\x1f");
         p.print("BALANCE DUE:");
         p.control("\x1b\x20");
         p.print_line("  $25.00");
         p.print("ENDS IN AN ESCAPE");
         // Nothing is printed after this escape, so the next byte sent is the carriage return of
         // the line end.
         p.control("\x1b");
         p.newline();
       }
     }},
    {"CarriageReturnsAndLowBytesInTheText",
     [](Printer& p) {
       p.print_line("HEAD");
       for (int i = 0; i < 20; ++i) {
         // The carriage return of the text stands right before the one of the line end, so CR CR
         // LF is sent.
         p.print_line("OVERPRINT\r");
         p.print_line_of({{1, "X\r"}, {10, "Y"}});
         p.print_line("BELL\x07 TAB\t VT\x0B END");
         p.print_line_of({{1, "LINE\nFEED"}, {20, "Z"}});
       }
     }},
    {"FormFeedsAndFilledPages",
     [](Printer& p) {
       p.print_line("HEAD");
       for (int i = 0; i < 5; ++i) {
         p.print("PART");
         p.form_feed();
         p.blank_lines(2);
         p.print_line("AFTER \xC4");
         p.fill_page();
         p.print_line_of({{1, "PAGE"}, {30, "\f"}});
         p.fill_page();
       }
     }},
    {"WrappedLinesZonesAndLinesThatDoNotFit",
     [](Printer& p) {
       p.print_line("HEAD");
       for (int i = 0; i < 10; ++i) {
         p.print(std::string(80, 'W'));
         p.print(std::string(100, '\xB0'));
         p.newline();
         p.print("ZONES");
         p.next_zone();
         p.print("\xC9");
         p.at_column(75);
         p.at_column(10);
         p.print_line("WRAPPED");
         // The text has 16 characters from column 70: 11 fit up to column 80 and 5 go to the next
         // line.
         p.print_line_of({{1, "NO"}, {70, std::string_view("FITS HERE AT ALL")}});
         p.print("OPEN");
         p.print_line_of({{20, "AFTER OPEN"}});
       }
     }},
    {"AJobEndingOnAnOpenLine",
     [](Printer& p) {
       p.print_line("HEAD");
       p.print_line("BODY");
       p.form_feed();
       p.print("LAST \xC4");
       // When the scripts are repeated, FIRST LINE of the next round comes straight after this
       // escape; in the last round the job ends on it.
       p.control("\x1b");
     }},
};

// While a job goes on, a plain file holds whole lines: what reached it is
// every line sent, as text, and never a part of one.
TEST(PlainFileText, AFileLookedAtWhileTheJobGoesOnHoldsWholeLines) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  DestinationPrinter file(path);
  Raising errors;
  Printer printer{file, errors};
  std::string all;
  for (int i = 0; i < 6000; ++i) {
    // The length changes from line to line, so the ends of blocks fall at different places in the
    // lines.
    const std::string line =
        "LINE " + std::to_string(i) + " TOTAL \xC4\xC4 " + std::string(i % 50, '.');
    printer.print_line(line);
    all += text_file_of(line + "\r\n");
    // Looks at the file after every 500th line, twelve times in all, while the port still has the
    // job open.
    if (i % 500 != 499) continue;
    const std::string written = read_file(path);
    EXPECT_GT(written.size(), 0u) << i;
    EXPECT_TRUE(written.empty() || written.back() == '\n')
        << "a line cut at byte " << written.size();
    EXPECT_TRUE(all.starts_with(written)) << i;
  }
  printer.end_job();
  // 6,000 lines are 90 full forms and 60 lines more, so end_job has a form to eject and the form
  // feed is the last line of the file.
  EXPECT_TRUE(read_file(path) == all + "\f\n");
}

// A plain file keeps the text of the PC bytes: every script, over and over
// in one job of many blocks, ends in the file as the PC bytes converted.
TEST(PlainFileText, IsWhatThePcBytesConvertedGiveForEveryLine) {
  auto print_all = [](Printer& p) {
    for (int round = 0; round < 50; ++round) {
      for (const TextScript& script : kTextScripts) script.print(p);
    }
  };
  CapturePrinter pc;
  pc.take_blocks();
  Raising errors;
  Printer by_pc{pc, errors};
  print_all(by_pc);
  by_pc.end_job();

  TempDir dir;
  const std::string path = dir.file("out.txt");
  std::ofstream(path) << "EARLIER\n";
  DestinationPrinter file(path);
  Printer by_file{file, errors};
  print_all(by_file);
  by_file.end_job();
  const std::string expected = "EARLIER\n" + text_file_of(pc.bytes());
  // Makes sure that the job is longer than two blocks; a shorter one would not test the text
  // across the end of a block.
  ASSERT_GT(expected.size(), 2 * PrinterPort::kDefaultBlock);
  const std::string written = read_file(path);
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

}  // namespace
}  // namespace rentora
