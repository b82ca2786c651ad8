// The data files on the real POSIX file system: the file-size limit and
// symbolic links.
#include "common/file_system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "common/errors.h"
#include "support/child_process.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::read_file;
using testing::TempDir;

// The file holds 100 bytes and the limit is 120. A record at 100 would end at 150 and one at 200
// lies wholly beyond, so both are refused; the one at 50 ends at 100 and is written.
TEST(DataFiles, AWritePastTheFileSizeLimitIsAFullDiskAndLeavesNothingHalfWritten) {
  TempDir dir;
  std::ofstream(dir.file("RNLDGRFL.DAT")) << std::string(100, 'A');
  // The limit holds for the whole process, so it is set in a child to spare the other tests.
  // Writing past it raises SIGXFSZ, which ends a process by default; hence the check that the
  // child exited.
  const auto r = testing::in_child([&] {
    const struct rlimit limit { 120, 120 };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    PosixFileSystem fs(dir.path());
    std::unique_ptr<DataFile> f;
    if (const int code = fs.open("RNLDGRFL.DAT", f)) return "open " + std::to_string(code);
    const std::vector<std::uint8_t> record(50, 'B');
    std::string out;
    // A record across the limit, one beyond it, one inside the file.
    for (std::uint64_t offset : {100u, 200u, 50u})
      out += std::to_string(f->write_at(offset, record)) + " ";
    std::uint64_t size = 0;
    f->size(size);
    return out + std::to_string(size);
  });
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
  // A final size of 100 shows that the 20 bytes that would still have fitted were not left behind.
  EXPECT_EQ(r.output, "61 61 0 100");
  EXPECT_EQ(read_file(dir.file("RNLDGRFL.DAT")), std::string(50, 'A') + std::string(50, 'B'));
}

TEST(DataFiles, ADataFileThatIsASymbolicLinkIsInUseAndItsTargetIsLeftAlone) {
  TempDir dir;
  const std::string own_file = dir.file("letters.txt");
  std::ofstream(own_file) << "MY LETTER";
  struct Case {
    const char* name;
    std::string target;
  };
  const Case cases[] = {
      {"a link to another file", own_file},
      {"a link to nothing", dir.file("created-by-the-link")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = dir.file("RNMESGFL.DAT");
    ::unlink(link.c_str());
    // symlink fails when the name exists, so the link of the case before is removed first.
    ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0);
    PosixFileSystem fs(dir.path());
    std::unique_ptr<DataFile> f;
    EXPECT_EQ(fs.open("RNMESGFL.DAT", f), error::kPathFileAccess);
    EXPECT_EQ(f, nullptr);
  }
  EXPECT_EQ(read_file(own_file), "MY LETTER");
  // Opening through the dangling link with creation allowed would have made this file.
  EXPECT_NE(::access(dir.file("created-by-the-link").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace rentora
