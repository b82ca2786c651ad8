#include "common/printer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "support/harness.h"

namespace rentora {
namespace {

using testing::read_file;
using testing::TempDir;

struct Raising : ErrorHandler {
  std::vector<int> codes;
  void on_error(const RuntimeError& e) override {
    codes.push_back(e.code);
    throw e;
  }
};

struct PrinterLine : ::testing::Test {
  CapturePrinter port;
  Raising errors;
  Printer printer{port, errors};
};

TEST_F(PrinterLine, ARuleOfEightyEndsItsOwnLineAndALineEndAfterItIsAnEmptyLine) {
  printer.print(std::string(80, '-'));
  EXPECT_EQ(port.bytes(), std::string(80, '-') + "\r\n");
  printer.newline();
  EXPECT_EQ(port.bytes(), std::string(80, '-') + "\r\n\r\n");
  printer.print(std::string(85, '='));
  printer.newline();
  EXPECT_EQ(port.bytes().substr(84), std::string(80, '=') + "\r\n=====\r\n");
}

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

TEST_F(PrinterLine, FormFeedsAndControlBytesTakeNoColumn) {
  printer.control("\x1b\x45");
  printer.print("AB");
  printer.at_column(5);
  printer.print("C");
  printer.newline();
  printer.form_feed();
  EXPECT_EQ(port.bytes(), "\x1b\x45" "AB  C\r\n\f\r\n");
}

TEST_F(PrinterLine, AFailedLineIsRaisedAtItsSendAndNotPrinted) {
  port.fail_at_send(2, error::kOutOfPaper);
  printer.print_line("ONE");
  EXPECT_THROW(printer.print_line("TWO"), RuntimeError);
  EXPECT_EQ(errors.codes, std::vector<int>{error::kOutOfPaper});
  EXPECT_EQ(port.bytes(), "ONE\r\n");
}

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

TEST(PrinterDestination, APipeTakesTheExactBytes) {
  TempDir dir;
  const std::string fifo = dir.file("lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = read_file(fifo); });
  // Let the reader open its end first, as a printer device would be there.
  DestinationPrinter port(fifo);
  int code = 0;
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

TEST(PrinterDestination, AMissingDeviceIsUnavailable) {
  TempDir dir;
  DestinationPrinter port(dir.file("no/such/printer"));
  EXPECT_EQ(port.send("X\r\n"), error::kDeviceUnavailable);
  const std::string fifo = dir.file("nobody-listening");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  DestinationPrinter lonely(fifo);
  EXPECT_EQ(lonely.send("X\r\n"), error::kDeviceUnavailable);
}

}  // namespace
}  // namespace rentora

namespace rentora {
namespace {

// Retries every failure once it is recorded.
struct Retrying : ErrorHandler {
  std::vector<int> codes;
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
  printer.flush();
  EXPECT_EQ(port.sends(), 2);
  printer.form_feed();
  EXPECT_EQ(port.sends(), 3);
  EXPECT_TRUE(port.bytes().ends_with(forty + "\r\nPART\f\r\n"));
  printer.print("END");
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
      printer.print(std::string(60, '='));
      printer.next_zone();
      printer.print_line("Z");
      if (i % 9 == 0) printer.form_feed();
    }
    printer.print("LAST");
    printer.end_job();
    return std::make_pair(port.bytes(), port.sends());
  };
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
  printer.flush();
  EXPECT_EQ(retrying.codes, std::vector<int>{error::kOutOfPaper});
  EXPECT_EQ(port.bytes(), "ONE\r\nTWO\r\nTHREE\r\n");

  Raising raising;
  Printer giving_up{port, raising};
  giving_up.print_line("A");
  giving_up.print_line("B");
  port.fail_at_send(1, error::kOutOfPaper);
  EXPECT_THROW(giving_up.flush(), RuntimeError);
  giving_up.print_line("C");
  giving_up.end_job();
  EXPECT_EQ(port.bytes(), "ONE\r\nTWO\r\nTHREE\r\nA\r\nC\r\n");
}

}  // namespace
}  // namespace rentora
