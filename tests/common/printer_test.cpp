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

TEST(PrinterDestination, APlainFileLeavesOutThePrinterControlSequences) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  DestinationPrinter port(path);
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
