// The office's print command as a printer: a command that fails, stops
// reading or does not end is a printer failure; a retry sends the whole job
// to a new run; no run is left going; what a run writes to its error output
// is kept in the log.
#include "common/print_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "support/harness.h"

namespace rentora {
namespace {

using namespace std::chrono_literals;
using testing::read_file;
using testing::TempDir;

// A folder for a command's files and its log.
struct CommandFolder {
  TempDir dir;
  std::string log() const { return read_file(dir.file("PRINTER.LOG")); }
  std::unique_ptr<PrintCommand> port(const std::string& command,
                                     std::chrono::milliseconds timeout = 10s) {
    return std::make_unique<PrintCommand>(command, timeout, dir.file("PRINTER.LOG"));
  }
  // The process id a command wrote to `name`, once it is there.
  pid_t pid_in(const std::string& name) const {
    for (int tries = 0; tries < 1000; ++tries) {
      const std::string text = read_file(dir.file(name));
      if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }
};

bool running(pid_t pid) {
  return ::kill(pid, 0) == 0;
}

// A command's failure with a short job: at a send or at the job's end.
struct FailingCase {
  const char* name;
  std::string command;  // may name the folder as DIR
  int code;
  const char* logged;  // in the log with the command
  bool writes_pid;     // writes its process id to DIR/pid before it waits
};

std::string with_folder(std::string command, const std::string& dir) {
  for (auto at = command.find("DIR"); at != std::string::npos; at = command.find("DIR")) {
    command.replace(at, 3, dir);
  }
  return command;
}

class FailingCommand : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FailingCommand, IsAPrinterFailureAndItsErrorOutputIsLogged) {
  const FailingCase& c = GetParam();
  CommandFolder f;
  const std::string command = with_folder(c.command, f.dir.path());
  auto port = f.port(command, 300ms);
  int code = port->send("STATEMENT\r\n");
  if (code == 0) code = port->send("\f\r\n");
  pid_t pid = -1;
  if (code == 0 && c.writes_pid) pid = f.pid_in("pid");
  if (code == 0) code = port->end_job();
  EXPECT_EQ(code, c.code);
  const std::string log = f.log();
  EXPECT_NE(log.find(" print command \"" + command + "\": "), std::string::npos) << log;
  EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  if (c.writes_pid) {
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(running(pid)) << "the command was left running";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FailingCommand,
    ::testing::Values(
        // It may stop before it is sent anything, or end with status 1.
        FailingCase{"False", "false", error::kDeviceFault, "\"false\": ", false},
        FailingCase{"AnErrorAndStatusOne",
                    "cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1",
                    error::kDeviceFault,
                    "exit status 1\nlp: The printer or class does not exist.\n", false},
        FailingCase{"NoSuchCommand", "no-such-print-command-of-rentora", error::kDeviceFault,
                    "not found", false},
        FailingCase{"EndedBySignal", "cat >/dev/null; kill -9 $$", error::kDeviceFault,
                    "ended by signal 9", false},
        FailingCase{"NeverEnds", "echo $$ > 'DIR/pid'; exec sleep 100", error::kDeviceTimeout,
                    "still running 0.3 s after its job ended", true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(PrintCommand, ACommandThatEndsWellWithNoErrorOutputIsNotLogged) {
  CommandFolder f;
  auto port = f.port("cat > '" + f.dir.file("out") + "'");
  ASSERT_EQ(port->send("STATEMENT\r\n"), 0);
  ASSERT_EQ(port->end_job(), 0);
  EXPECT_EQ(read_file(f.dir.file("out")), "STATEMENT\r\n");
  EXPECT_EQ(f.log(), "");
  // Error output of a run that ended well is kept all the same.
  auto told = f.port("cat >/dev/null; echo 'request id is OFFICE-7' >&2");
  ASSERT_EQ(told->send("X\r\n"), 0);
  ASSERT_EQ(told->end_job(), 0);
  EXPECT_NE(f.log().find("exit status 0\nrequest id is OFFICE-7\n"), std::string::npos) << f.log();
}

// The retry of a job whose command failed at its end sends the whole job
// to a new run of the command.
TEST(PrintCommand, ARetryAtTheJobsEndSendsTheWholeJobToANewRun) {
  CommandFolder f;
  auto port = f.port("cat >> '" + f.dir.file("received") + "'; test -e '" + f.dir.file("ok") + "'");
  ASSERT_EQ(port->send("ONE\r\n"), 0);
  ASSERT_EQ(port->send("TWO\r\n\f\r\n"), 0);
  EXPECT_EQ(port->end_job(), error::kDeviceFault);
  std::ofstream(f.dir.file("ok")) << "";
  EXPECT_EQ(port->end_job(), 0);
  EXPECT_EQ(read_file(f.dir.file("received")), "ONE\r\nTWO\r\n\f\r\nONE\r\nTWO\r\n\f\r\n");
  // The job is done: the next one starts afresh.
  ASSERT_EQ(port->send("NEXT\r\n"), 0);
  ASSERT_EQ(port->end_job(), 0);
  EXPECT_TRUE(read_file(f.dir.file("received")).ends_with("\f\r\nNEXT\r\n"));
}

// A command that stops reading part-way fails the send it stopped; the
// retry of that send gives a new run the job so far, then the send.
TEST(PrintCommand, ARetryAfterACommandStoppedReadingSendsTheJobSoFarFirst) {
  CommandFolder f;
  const std::string received = f.dir.file("received");
  auto port = f.port("if [ -e '" + f.dir.file("ok") + "' ]; then cat >> '" + received +
                     "'; else head -c 5 >> '" + received + "'; fi");
  std::string job = "ONE\r\n";
  ASSERT_EQ(port->send(job), 0);
  int code = 0;
  std::string line;
  for (int i = 0; i < 1000 && code == 0; ++i) {
    line = "LINE " + std::to_string(i) + std::string(990, '.') + "\r\n";
    code = port->send(line);
    if (code == 0) job += line;
  }
  ASSERT_EQ(code, error::kDeviceFault);
  std::ofstream(f.dir.file("ok")) << "";
  ASSERT_EQ(port->send(line), 0);
  job += line;
  ASSERT_EQ(port->end_job(), 0);
  const std::string got = read_file(received);
  EXPECT_EQ(got.size(), 5 + job.size());
  EXPECT_TRUE(got == "ONE\r\n" + job);
  EXPECT_NE(f.log().find("stopped reading its input, exit status 0"), std::string::npos) << f.log();
}

// A run is never left going: a job given up stops it, and so does the end
// of the program.
TEST(PrintCommand, AGivenUpJobAndTheProgramsEndStopTheRun) {
  for (const bool given_up : {true, false}) {
    SCOPED_TRACE(given_up ? "given up" : "program ends");
    CommandFolder f;
    auto port = f.port("echo $$ > '" + f.dir.file("pid") + "'; exec sleep 100");
    ASSERT_EQ(port->send("STATEMENT\r\n"), 0);
    const pid_t pid = f.pid_in("pid");
    ASSERT_GT(pid, 0);
    if (given_up) {
      port->drop_job();
    } else {
      port.reset();
    }
    EXPECT_FALSE(running(pid));
    EXPECT_NE(f.log().find("stopped"), std::string::npos) << f.log();
  }
}

// The log of the office's own print command is beside its data files.
TEST(PrintCommand, TheLogOfTheDestinationsCommandIsInTheDataFolder) {
  TempDir data;
  DestinationPrinter port("|cat >/dev/null; echo 'lp: no queue' >&2; exit 1");
  port.use_folder(data.path());
  ASSERT_EQ(port.send("STATEMENT\r\n"), 0);
  EXPECT_EQ(port.end_job(), error::kDeviceFault);
  EXPECT_NE(read_file(data.file("PRINTER.LOG")).find("exit status 1\nlp: no queue\n"),
            std::string::npos);
  port.drop_job();
}

}  // namespace
}  // namespace rentora
