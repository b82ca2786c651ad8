// The locks between the programs and the rentora tool: who may hold the
// office's files together, in one process and between two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/record_files.h"
#include "domain/office_files.h"
#include "domain/tool_error.h"
#include "support/child_process.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TempDir;

// Who holds or takes the files: a program with its tenant file open, the
// tool reading (check, export, backup), the tool replacing them (restore).
enum class Holder { Program, Reader, Replacer };

const char* name_of(Holder h) {
  switch (h) {
    case Holder::Program:
      return "Program";
    case Holder::Reader:
      return "Reader";
    case Holder::Replacer:
      return "Replacer";
  }
  return "";
}

// The trap of a program: it records the code, and the program gives up.
struct Refused {
  int code;
};
class RecordCode : public ErrorHandler {
 public:
  void on_error(const RuntimeError& e) override { throw Refused{e.code}; }
};

// Takes the files as `who`, holding them while it lives.
class Taken {
 public:
  Taken(Holder who, const std::string& dir) : fs_(dir), store_(fs_, trap_) {
    switch (who) {
      case Holder::Program:
        store_.open(Channel::Name);
        break;
      case Holder::Reader:
        locks_ = std::make_unique<tool::OfficeLocks>(fs_, tool::LockMode::Shared);
        break;
      case Holder::Replacer:
        locks_ = std::make_unique<tool::OfficeLocks>(fs_, tool::LockMode::Exclusive);
        break;
    }
  }

 private:
  PosixFileSystem fs_;
  RecordCode trap_;
  RecordFiles store_;
  std::unique_ptr<tool::OfficeLocks> locks_;
};

// "taken", or how the files were refused: "FILE IS IN USE" for a program
// (the code its trap gets), "in use" for the tool.
std::string take(Holder who, const std::string& dir) {
  try {
    Taken t(who, dir);
    return "taken";
  } catch (const Refused& r) {
    return r.code == error::kPermissionDenied ? "FILE IS IN USE" : "code " + std::to_string(r.code);
  } catch (const tool::ToolError& e) {
    return e.kind() == tool::ToolError::Kind::InUse ? "in use" : e.what();
  }
}

struct LockCase {
  Holder holder;
  Holder taker;
  bool other_process;
};

class LockTable : public ::testing::TestWithParam<LockCase> {};

// Only readers share the files. Within one process the lock belongs to the
// open file that took it: a second open of the same file meets it as
// another process would (the tool inside RENTORMN during the closing, two
// stores of one process).
TEST_P(LockTable, OnlyReadersShareTheFiles) {
  const LockCase& c = GetParam();
  TempDir dir;
  std::ofstream(dir.file("RNNAMEFL.DAT")) << std::string(320, ' ');
  std::ofstream(dir.file("CATSETUP.DAT")) << std::string(451, ' ');
  const Taken held(c.holder, dir.path());
  const std::string got = c.other_process
                              ? testing::in_child([&] { return take(c.taker, dir.path()); }).output
                              : take(c.taker, dir.path());
  const bool shared = c.holder == Holder::Reader && c.taker == Holder::Reader;
  const std::string refused = c.taker == Holder::Program ? "FILE IS IN USE" : "in use";
  EXPECT_EQ(got, shared ? "taken" : refused);
}

std::vector<LockCase> every_pair() {
  std::vector<LockCase> cases;
  for (bool other : {false, true}) {
    for (Holder h : {Holder::Program, Holder::Reader, Holder::Replacer}) {
      for (Holder t : {Holder::Program, Holder::Reader, Holder::Replacer}) {
        cases.push_back({h, t, other});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Holders, LockTable, ::testing::ValuesIn(every_pair()), [](const auto& p) {
  return std::string(name_of(p.param.holder)) + "Then" + name_of(p.param.taker) +
         (p.param.other_process ? "InAnotherProcess" : "InTheSameProcess");
});

// The locks are record locks of the whole file, the kind the NFS and SMB
// clients send to the file server: another process sees them with fcntl as
// open-file-description locks (no process of their own) from the first byte
// to the end, exclusive for a program and shared for a reader.
TEST(FileLocks, AreOpenFileDescriptionLocksOverTheWholeFile) {
  TempDir dir;
  std::ofstream(dir.file("RNNAMEFL.DAT")) << std::string(320, ' ');
  const auto seen = [&] {
    return testing::in_child([&] {
             const int fd = ::open(dir.file("RNNAMEFL.DAT").c_str(), O_RDWR);
             struct flock probe {};
             probe.l_type = F_WRLCK;
             probe.l_whence = SEEK_SET;
             if (::fcntl(fd, F_GETLK, &probe) != 0) return std::string("no answer");
             const char* type = probe.l_type == F_WRLCK   ? "exclusive"
                                : probe.l_type == F_RDLCK ? "shared"
                                                          : "none";
             return std::string(type) + " from " + std::to_string(probe.l_start) + " for " +
                    std::to_string(probe.l_len) + " pid " + std::to_string(probe.l_pid);
           })
        .output;
  };
  PosixFileSystem fs(dir.path());
  {
    std::unique_ptr<DataFile> program;
    ASSERT_EQ(fs.open("RNNAMEFL.DAT", program), 0);
    EXPECT_EQ(seen(), "exclusive from 0 for 0 pid -1");
  }
  {
    std::unique_ptr<DataFile> reader;
    ASSERT_EQ(fs.open_existing("RNNAMEFL.DAT", FileLock::Shared, reader), 0);
    EXPECT_EQ(seen(), "shared from 0 for 0 pid -1");
  }
  EXPECT_EQ(seen(), "none from 0 for 0 pid 0");
}

}  // namespace
}  // namespace rentora
