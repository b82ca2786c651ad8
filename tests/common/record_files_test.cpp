#include "common/record_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/layouts.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TempDir;

// An error handler that records what was raised and lets the operation be
// retried a given number of times.
struct RecordingHandler : ErrorHandler {
  std::vector<int> codes;
  void on_error(const RuntimeError& e) override {
    codes.push_back(e.code);
    if (codes.size() > 3) throw e;
  }
};

TEST(RecordFields, StoreIntegersAndNumbersPaddedWithSpaces) {
  Record r(20);
  r.set_integer(Field{0, 3}, 7);
  r.set_number(Field{3, 7}, 0);
  r.set_number(Field{10, 4}, 450);
  r.set_text(Field{14, 6}, "ABCDEFGH");
  const std::vector<std::uint8_t> expected{0x07, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00,
                                           0x20, 0x20, 0x20, 0x00, 0x00, 0x61, 0x89,
                                           'A',  'B',  'C',  'D',  'E',  'F'};
  EXPECT_EQ(r.bytes(), expected);
  EXPECT_EQ(r.integer(Field{0, 3}), 7);
  EXPECT_EQ(r.number(Field{10, 4}), 450.0f);
  r.set_text(Field{14, 6}, "AB");
  EXPECT_EQ(r.text(Field{14, 6}), "AB    ");
  r.set_integer(Field{0, 2}, -2);
  EXPECT_EQ(r.bytes()[0], 0xFE);
  EXPECT_EQ(r.bytes()[1], 0xFF);
  EXPECT_EQ(r.integer(Field{0, 2}), -2);
}

struct StoreFixture : ::testing::Test {
  TempDir dir;
  FaultyFileSystem fs{dir.path()};
  RecordingHandler errors;
  RecordFiles files{fs, errors};
  std::uintmax_t size(const char* name) { return std::filesystem::file_size(dir.file(name)); }
};

TEST_F(StoreFixture, RecordNIsAtItsFixedOffsetAndTheGapReadsAsZeros) {
  files.open(Channel::Name);
  Record& r = files.buffer(Channel::Name);
  r.clear();
  r.set_integer(tenant::PropertyNumber, 25);
  r.set_text(tenant::TenantName, "SMITH");
  files.write(Channel::Name, 25);
  EXPECT_EQ(size("RNNAMEFL.DAT"), 25u * 320u);
  EXPECT_EQ(files.count(Channel::Name), 25);
  files.read(Channel::Name, 3);
  EXPECT_EQ(r.bytes(), std::vector<std::uint8_t>(320, 0));
  files.read(Channel::Name, 99);  // beyond the end: zeros, nothing written
  EXPECT_EQ(r.bytes(), std::vector<std::uint8_t>(320, 0));
  files.read(Channel::Name, 25);
  EXPECT_EQ(r.integer(tenant::PropertyNumber), 25);
  EXPECT_EQ(size("RNNAMEFL.DAT"), 25u * 320u);
  EXPECT_TRUE(errors.codes.empty());
}

TEST_F(StoreFixture, EveryChannelHasItsFileAndRecordLength) {
  struct Expect {
    Channel c;
    const char* name;
    std::size_t length;
  };
  for (const Expect& e :
       {Expect{Channel::Name, "RNNAMEFL.DAT", 320}, Expect{Channel::Ledger, "RNLDGRFL.DAT", 50},
        Expect{Channel::Company, "CATSETUP.DAT", 451},
        Expect{Channel::Messages, "RNMESGFL.DAT", 123}}) {
    EXPECT_STREQ(file_spec(e.c).name, e.name);
    EXPECT_EQ(file_spec(e.c).record_length, e.length);
  }
}

TEST_F(StoreFixture, AShortLastRecordIsNotCounted) {
  std::ofstream(dir.file("RNLDGRFL.DAT"), std::ios::binary) << std::string(50 * 2 + 10, 'x');
  files.open(Channel::Ledger);
  EXPECT_EQ(files.count(Channel::Ledger), 2);
  files.read(Channel::Ledger, 3);  // the partial record: its bytes, then zeros
  EXPECT_EQ(files.buffer(Channel::Ledger).bytes()[9], 'x');
  EXPECT_EQ(files.buffer(Channel::Ledger).bytes()[10], 0);
}

TEST_F(StoreFixture, NewFilesAreNotReadableByOtherUsers) {
  files.open(Channel::Name);
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("RNNAMEFL.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0007, 0u);
}

TEST_F(StoreFixture, MisuseRaisesTheSystemsCodes) {
  files.open(Channel::Name);
  files.read(Channel::Name, 0);
  files.write(Channel::Name, -3);
  files.read(Channel::Ledger, 1);
  EXPECT_EQ(errors.codes, (std::vector<int>{error::kBadRecordNumber, error::kBadRecordNumber,
                                            error::kBadFileNumber}));
  EXPECT_EQ(size("RNNAMEFL.DAT"), 0u);
}

TEST_F(StoreFixture, AFullDiskRaisesDiskFullAndARetryGoesThrough) {
  struct FreeOnSecond : ErrorHandler {
    FaultyFileSystem& fs;
    std::vector<int> codes;
    explicit FreeOnSecond(FaultyFileSystem& f) : fs(f) {}
    void on_error(const RuntimeError& e) override {
      codes.push_back(e.code);
      if (codes.size() == 2) fs.free_space();
    }
  } handler{fs};
  RecordFiles store{fs, handler};
  store.open(Channel::Ledger);
  fs.fill_disk_after(10);
  store.buffer(Channel::Ledger).set_number(ledger::Amount, 12);
  store.write(Channel::Ledger, 1);
  EXPECT_EQ(handler.codes, (std::vector<int>{error::kDiskFull, error::kDiskFull}));
  store.read(Channel::Ledger, 1);
  EXPECT_EQ(store.buffer(Channel::Ledger).number(ledger::Amount), 12.0f);
}

TEST_F(StoreFixture, AFileHeldByAnotherProcessIsInUse) {
  PosixFileSystem real(dir.path());
  std::unique_ptr<DataFile> held;
  ASSERT_EQ(real.open("RNNAMEFL.DAT", held), 0);
  // A second process holds the lock; this one must see the file in use.
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(dir.file("RNNAMEFL.DAT").c_str(), O_RDWR);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    _exit(::fcntl(fd, F_OFD_SETLK, &whole) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  held.reset();
  std::unique_ptr<DataFile> again;
  EXPECT_EQ(real.open("RNNAMEFL.DAT", again), 0);
  std::unique_ptr<DataFile> second;
  EXPECT_EQ(real.open("RNNAMEFL.DAT", second), error::kPermissionDenied);
}

}  // namespace
}  // namespace rentora

namespace rentora {
namespace {

// ---- The kept block of an open file ----------------------------------------

// A ledger file of `records` records whose first byte is the record number.
void numbered_ledger(const TempDir& dir, int records) {
  std::string bytes;
  for (int n = 1; n <= records; ++n) {
    std::string record(50, ' ');
    record[0] = static_cast<char>(n);
    bytes += record;
  }
  std::ofstream(dir.file("RNLDGRFL.DAT"), std::ios::binary) << bytes;
}

// Which reads the file itself answers, seen by failing every read of the file
// after the first one: the records of the property's block come from the
// kept block; the next block is read from the file again.
TEST_F(StoreFixture, AReadOfALedgerLineKeepsItsPropertysWholeBlock) {
  numbered_ledger(dir, 250);
  files.open(Channel::Ledger);
  files.read(Channel::Ledger, 150);
  fs.fail_reads(error::kDiskMedia);
  for (long n : {101L, 150L, 200L}) {
    files.read(Channel::Ledger, n);
    EXPECT_EQ(files.buffer(Channel::Ledger).bytes()[0], n) << n;
  }
  EXPECT_TRUE(errors.codes.empty());
  EXPECT_THROW(files.read(Channel::Ledger, 50), RuntimeError);
  EXPECT_EQ(errors.codes.front(), error::kDiskMedia);
}

// A record looked at in place has the bytes a read gives: from the kept
// block (the buffer left as it was), from a block not yet kept, beyond the
// end, and in an operation, whose pending records it sees.
TEST_F(StoreFixture, ARecordLookedAtInPlaceHasTheBytesAReadGives) {
  numbered_ledger(dir, 250);
  files.open(Channel::Ledger);
  Record& r = files.buffer(Channel::Ledger);
  auto first_byte = [](RecordView v) { return static_cast<int>(v.data()[0]); };
  files.read(Channel::Ledger, 120);
  r.set_text(ledger::Remark, "IN BUFFER");
  for (long n : {101L, 150L, 200L}) {
    EXPECT_EQ(first_byte(files.peek(Channel::Ledger, n)), n) << n;
    EXPECT_EQ(r.text(ledger::Remark).substr(0, 9), "IN BUFFER") << "kept: the buffer stays";
  }
  EXPECT_EQ(first_byte(files.peek(Channel::Ledger, 7)), 7) << "another block";
  EXPECT_EQ(first_byte(files.peek(Channel::Ledger, 300)), 0) << "beyond the end";
  {
    const RecordFiles::Operation op(files);
    files.read(Channel::Ledger, 8);
    r.set_text(ledger::Remark, "PENDING");
    files.write(Channel::Ledger, 8);
    EXPECT_EQ(files.peek(Channel::Ledger, 8).view(ledger::Remark).substr(0, 7), "PENDING");
    EXPECT_EQ(first_byte(files.peek(Channel::Ledger, 9)), 9);
  }
  EXPECT_TRUE(errors.codes.empty());
}

// Looking at a record never changes the channel's buffer: not for a record
// of the kept block, nor one that must be read, nor one beyond the end, nor
// a pending record of an operation.
TEST_F(StoreFixture, ARecordLookedAtLeavesTheBufferAsItWas) {
  numbered_ledger(dir, 250);
  files.open(Channel::Ledger);
  Record& r = files.buffer(Channel::Ledger);
  files.read(Channel::Ledger, 120);
  r.set_text(ledger::Remark, "IN BUFFER");
  const Record before = r;
  const RecordFiles::Operation op(files);
  files.write(Channel::Ledger, 9);
  for (long n : {101L, 7L, 300L, 9L, 220L}) {
    files.peek(Channel::Ledger, n);
    EXPECT_EQ(r, before) << n;
  }
  EXPECT_TRUE(errors.codes.empty());
}

TEST_F(StoreFixture, WritesGoThroughTheKeptBlockAndClosingDropsIt) {
  numbered_ledger(dir, 100);
  files.open(Channel::Ledger);
  files.read(Channel::Ledger, 1);
  Record& r = files.buffer(Channel::Ledger);
  r.set_text(ledger::Description, "RENT CHARGED");
  files.write(Channel::Ledger, 7);
  r.clear();
  files.read(Channel::Ledger, 7);
  EXPECT_EQ(r.text(ledger::Description).substr(0, 12), "RENT CHARGED");
  // A record beyond the end read as zeros, then written, reads as written.
  files.read(Channel::Ledger, 160);
  r.set_text(ledger::Remark, "CK 1042");
  files.write(Channel::Ledger, 160);
  r.clear();
  files.read(Channel::Ledger, 160);
  EXPECT_EQ(r.text(ledger::Remark).substr(0, 7), "CK 1042");
  EXPECT_EQ(size("RNLDGRFL.DAT"), 160u * 50u);
  // Once closed, the file is read again: a change made meanwhile is seen.
  files.close(Channel::Ledger);
  numbered_ledger(dir, 100);
  files.open(Channel::Ledger);
  files.read(Channel::Ledger, 7);
  EXPECT_EQ(r.bytes()[0], 7);
  EXPECT_EQ(r.text(ledger::Description), std::string(20, ' '));
}

// A record whose bytes the file already holds is not written again (a full
// disk does not notice it); a changed record, or zeros kept for a record
// beyond the end, is written.
TEST_F(StoreFixture, ARecordTheFileAlreadyHoldsIsNotWrittenAgain) {
  numbered_ledger(dir, 10);
  files.open(Channel::Ledger);
  fs.fill_disk_after(0);
  struct Case {
    long record;
    bool change;
    bool written;
  };
  for (const Case& c : {Case{3, false, false}, Case{3, true, true}, Case{20, false, true}}) {
    errors.codes.clear();
    files.read(Channel::Ledger, c.record);
    if (c.change) files.buffer(Channel::Ledger).set_text(ledger::Remark, "NEW");
    try {
      files.write(Channel::Ledger, c.record);
    } catch (const RuntimeError&) {
    }
    EXPECT_EQ(!errors.codes.empty(), c.written) << c.record;
  }
  EXPECT_EQ(size("RNLDGRFL.DAT"), 10u * 50u);
}

}  // namespace
}  // namespace rentora
