#include "common/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/record_files.h"
#include "support/files_with_owners.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TempDir;

std::vector<std::uint8_t> bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// The journal's check is the common CRC-32: its published values, for texts
// shorter than a step of eight bytes, a whole number of steps and more.
TEST(JournalCheck, GivesTheCommonCrc32) {
  EXPECT_EQ(crc32(bytes("")), 0u);
  EXPECT_EQ(crc32(bytes("a")), 0xE8B7BE43u);
  EXPECT_EQ(crc32(bytes("12345678")), 0x9AE0DAAFu);
  EXPECT_EQ(crc32(bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(crc32(bytes("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

// The check by its definition, a bit at a time.
std::uint32_t crc32_bit_by_bit(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Long texts take the check's faster paths: every length up to a few
// hundred bytes, from aligned and unaligned starts, whole or in two pieces.
TEST(JournalCheck, LongTextsGiveTheCheckOfItsDefinition) {
  std::vector<std::uint8_t> text(700);
  std::uint32_t seed = 12345;
  for (auto& b : text) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  for (const std::size_t from : {0, 1, 7}) {
    for (std::size_t n = 0; from + n <= 400; ++n) {
      const auto part = std::span<const std::uint8_t>(text).subspan(from, n);
      ASSERT_EQ(crc32(part), crc32_bit_by_bit(part)) << n << " bytes from " << from;
      const std::size_t cut = n / 3;
      EXPECT_EQ(
          crc32_end(crc32_step(crc32_step(crc32_begin(), part.first(cut)), part.subspan(cut))),
          crc32(part))
          << n << " bytes cut at " << cut;
    }
  }
  EXPECT_EQ(crc32(text), crc32_bit_by_bit(text));
}

// Two files: the name file with two records (the second a partial last
// record), the ledger file grown from empty.
std::vector<JournalFile> two_files() {
  return {{"RNNAMEFL.DAT", 650, {{0, bytes(std::string(320, 'A'))}, {640, bytes("BC")}}},
          {"RNLDGRFL.DAT", 0, {}}};
}

// A journal longer than the pieces it is written in: 300 tenant records.
std::vector<JournalFile> many_records() {
  JournalFile f{"RNNAMEFL.DAT", 300 * 320, {}};
  for (std::uint64_t r = 0; r < 300; ++r) {
    f.records.push_back({r * 320, std::vector<std::uint8_t>(320, static_cast<std::uint8_t>(r))});
  }
  return {f, {"RNLDGRFL.DAT", 0, {}}};
}

TEST(Journal, WhatIsWrittenReadsBackTheSame) {
  for (const auto& files : {std::vector<JournalFile>{}, two_files(), many_records()}) {
    EXPECT_EQ(decode_journal(encode_journal(files)), files);
  }
}

// A crash while the journal was being written leaves a part of it, or
// garbled bytes: none of them is taken for a journal.
TEST(Journal, ATornOrDamagedJournalIsNoJournal) {
  const std::vector<std::uint8_t> whole = encode_journal(two_files());
  for (std::size_t n = 0; n < whole.size(); ++n) {
    EXPECT_FALSE(decode_journal(std::span(whole).first(n))) << "the first " << n << " bytes";
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    std::vector<std::uint8_t> damaged = whole;
    damaged[at] ^= 0x10;
    EXPECT_FALSE(decode_journal(damaged)) << "byte " << at << " changed";
  }
}

TEST(Journal, NamesOutsideTheDataDirectoryAndRecordsPastTheOldSizeAreRefused) {
  for (const char* name : {"../RNNAMEFL.DAT", "", ".PROFILE", "/ETC/PASSWD", "RNNAMEFL.DATA1"}) {
    EXPECT_FALSE(decode_journal(encode_journal({{name, 0, {}}}))) << name;
  }
  EXPECT_FALSE(
      decode_journal(encode_journal({{"RNLDGRFL.DAT", 60, {{50, bytes("12345678901")}}}})));
}

std::string file_text(const TempDir& dir, const std::string& name) {
  std::ifstream in(dir.file(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void put_file(const TempDir& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.file(name), std::ios::binary | std::ios::trunc) << text;
}

void put_journal(const TempDir& dir, const std::vector<std::uint8_t>& j) {
  put_file(dir, kJournalName, std::string(j.begin(), j.end()));
}

// A store whose failures are counted; each raised code is retried after
// `on_error` has run.
struct Handler : ErrorHandler {
  std::vector<int> codes;
  std::function<void()> on_each;
  void on_error(const RuntimeError& e) override {
    codes.push_back(e.code);
    if (on_each) on_each();
    if (codes.size() > 5) throw e;
  }
};

struct RecordOperations : ::testing::Test {
  TempDir dir;
  FaultyFileSystem fs{dir.path()};
  Handler errors;
  RecordFiles files{fs, errors};

  void write_ledger(long n, float amount) {
    files.buffer(Channel::Ledger).clear();
    files.buffer(Channel::Ledger).set_number(ledger::Amount, amount);
    files.write(Channel::Ledger, n);
  }
  float read_ledger(long n) {
    files.read(Channel::Ledger, n);
    return files.buffer(Channel::Ledger).number(ledger::Amount);
  }
  bool journal_on_disk() { return std::filesystem::exists(dir.file(kJournalName)); }
};

TEST_F(RecordOperations, WritesAreSeenAtOnceAndReachTheFileWhenTheOperationEnds) {
  files.open(Channel::Ledger);
  write_ledger(1, 5);
  {
    RecordFiles::Operation op(files);
    write_ledger(1, 7);
    write_ledger(4, 9);
    EXPECT_EQ(read_ledger(1), 7);
    EXPECT_EQ(files.count(Channel::Ledger), 4);
    EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT").size(), 50u);  // not yet written
  }
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT").size(), 200u);
  EXPECT_EQ(read_ledger(1), 7);
  EXPECT_EQ(read_ledger(4), 9);
  files.close_all();
  EXPECT_FALSE(journal_on_disk());
  EXPECT_TRUE(errors.codes.empty());
}

TEST_F(RecordOperations, AnOperationLeftByAnExceptionWritesNothingAndAnInnerOneDropsOnlyItsOwn) {
  files.open(Channel::Ledger);
  write_ledger(1, 5);
  struct Quit {};
  try {
    RecordFiles::Operation op(files);
    write_ledger(1, 6);
    throw Quit{};
  } catch (const Quit&) {
  }
  EXPECT_EQ(read_ledger(1), 5);
  {
    RecordFiles::Operation outer(files);
    write_ledger(2, 1);
    try {
      RecordFiles::Operation inner(files);
      write_ledger(1, 8);
      write_ledger(3, 8);
      throw Quit{};
    } catch (const Quit&) {
    }
    EXPECT_EQ(read_ledger(1), 5);
    EXPECT_EQ(files.count(Channel::Ledger), 2);
  }
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT").size(), 100u);
  EXPECT_EQ(read_ledger(2), 1);
}

TEST_F(RecordOperations, AFullDiskAtTheEndGoesToTheTrapAndARetryFinishesTheOperation) {
  files.open(Channel::Ledger);
  fs.fill_disk_after(30);  // not even the journal fits
  errors.on_each = [&] {
    if (errors.codes.size() == 2) fs.free_space();
  };
  {
    RecordFiles::Operation op(files);
    write_ledger(1, 3);
    write_ledger(2, 4);
  }
  EXPECT_EQ(errors.codes, (std::vector<int>{error::kDiskFull, error::kDiskFull}));
  EXPECT_EQ(read_ledger(2), 4);
  files.close_all();
  EXPECT_FALSE(journal_on_disk());
}

// The trap gives up on a failed write in the middle of the records: what was
// written goes back at once, and nothing is left for the next start.
TEST_F(RecordOperations, LeavingTheTrapDuringTheWritingUndoesTheOperation) {
  struct RefuseThirdWrite : FileWatch {
    int writes = 0;
    bool before(Change change, const std::string&, DataFile*, std::uint64_t,
                std::span<const std::uint8_t>) override {
      return change != Change::Write || ++writes != 3;  // the journal, then two records
    }
  } watch;
  struct Quit {};
  files.open(Channel::Ledger);
  write_ledger(1, 5);
  write_ledger(2, 6);
  const std::string before = file_text(dir, "RNLDGRFL.DAT");
  errors.on_each = [] { throw Quit{}; };
  fs.watch(&watch);
  try {
    RecordFiles::Operation op(files);
    write_ledger(1, 7);
    write_ledger(2, 8);
    write_ledger(3, 9);
  } catch (const Quit&) {
  }
  fs.watch(nullptr);
  EXPECT_EQ(errors.codes, std::vector<int>{error::kDiskMedia});
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT"), before);
  EXPECT_EQ(file_text(dir, kJournalName), "");
}

// The records reach the file in file order whatever the order of their
// writes, each with its last bytes; neighbours go in one write, the records
// within the file's old size apart from those that grow it.
TEST_F(RecordOperations, NeighbouringRecordsGoInOneWriteWithTheirLastBytes) {
  struct Writes : FileWatch {
    std::vector<std::pair<std::uint64_t, std::size_t>> ledger;  // offset, length
    bool before(Change change, const std::string& name, DataFile*, std::uint64_t offset,
                std::span<const std::uint8_t> bytes) override {
      if (change == Change::Write && name == "RNLDGRFL.DAT")
        ledger.emplace_back(offset, bytes.size());
      return true;
    }
  } watch;
  files.open(Channel::Ledger);
  for (long n = 1; n <= 4; ++n) write_ledger(n, 1);
  fs.watch(&watch);
  {
    RecordFiles::Operation op(files);
    for (const long n : {3, 1, 2, 6, 4, 5}) write_ledger(n, static_cast<float>(10 * n));
    write_ledger(2, 99);
  }
  fs.watch(nullptr);
  EXPECT_EQ(watch.ledger,
            (std::vector<std::pair<std::uint64_t, std::size_t>>{{0, 200}, {200, 100}}));
  for (const long n : {1, 3, 4, 5, 6}) EXPECT_EQ(read_ledger(n), 10 * n) << "record " << n;
  EXPECT_EQ(read_ledger(2), 99);
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT").size(), 300u);
}

TEST_F(RecordOperations, AClosedChannelKeepsItsFileUntilTheOperationEnds) {
  files.open(Channel::Ledger);
  {
    RecordFiles::Operation op(files);
    write_ledger(1, 3);
    files.close_all();
    // Reopened inside the operation: its own file again, not "in use".
    files.open(Channel::Ledger);
    EXPECT_EQ(read_ledger(1), 3);
    files.close_all();
  }
  EXPECT_TRUE(errors.codes.empty());
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT").size(), 50u);
  EXPECT_FALSE(journal_on_disk());
}

TEST_F(RecordOperations, RecoveryWritesTheOriginalsBackAndCutsGrownFiles) {
  put_file(dir, "RNLDGRFL.DAT", std::string(50, 'N') + std::string(50, 'X'));
  put_file(dir, "RNNAMEOF.DAT", std::string(320, 'Y'));
  put_journal(dir, encode_journal({{"RNLDGRFL.DAT", 100, {{0, bytes(std::string(50, 'O'))}}},
                                   {"RNNAMEOF.DAT", 0, {}}}));
  EXPECT_TRUE(files.recover());
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT"), std::string(50, 'O') + std::string(50, 'X'));
  EXPECT_EQ(file_text(dir, "RNNAMEOF.DAT"), "");
  EXPECT_FALSE(journal_on_disk());
  EXPECT_FALSE(files.recover());  // nothing left
}

TEST_F(RecordOperations, ATornJournalIsRemovedAndChangesNothing) {
  put_file(dir, "RNLDGRFL.DAT", std::string(100, 'N'));
  const auto j = encode_journal({{"RNLDGRFL.DAT", 50, {{0, bytes(std::string(50, 'O'))}}}});
  put_journal(dir, std::vector<std::uint8_t>(j.begin(), j.end() - 1));
  EXPECT_FALSE(files.recover());
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT"), std::string(100, 'N'));
  EXPECT_FALSE(journal_on_disk());
}

TEST_F(RecordOperations, AFileTooLargeForAJournalIsRemovedUnread) {
  put_file(dir, "RNLDGRFL.DAT", std::string(100, 'N'));
  put_journal(dir, encode_journal({{"RNLDGRFL.DAT", 50, {}}}));
  std::filesystem::resize_file(dir.file(kJournalName), kLargestJournal + 1);  // sparse
  EXPECT_FALSE(files.recover());
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT").size(), 100u);
  EXPECT_FALSE(journal_on_disk());
}

TEST_F(RecordOperations, AJournalHeldByAnotherCopyOfTheProgramIsLeftAlone) {
  put_file(dir, "RNLDGRFL.DAT", std::string(100, 'N'));
  put_journal(dir, encode_journal({{"RNLDGRFL.DAT", 50, {}}}));
  PosixFileSystem other(dir.path());
  std::unique_ptr<DataFile> held;
  ASSERT_EQ(other.open(kJournalName, held), 0);
  EXPECT_FALSE(files.recover());
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT").size(), 100u);
  EXPECT_TRUE(journal_on_disk());
  EXPECT_TRUE(errors.codes.empty());
}

TEST_F(RecordOperations, AJournalLeftBehindIsUndoneBeforeTheNextOperationWritesItsOwn) {
  put_file(dir, "RNLDGRFL.DAT", std::string(50, 'N') + std::string(50, 'X'));
  put_journal(dir, encode_journal({{"RNLDGRFL.DAT", 50, {}}}));
  files.open(Channel::Ledger);
  {
    RecordFiles::Operation op(files);
    write_ledger(3, 2);
  }
  // The left journal cut the file to one record before record 3 was written.
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT").substr(0, 100),
            std::string(50, 'N') + std::string(50, '\0'));
  EXPECT_EQ(read_ledger(3), 2);
}

// ---- Journals left by someone else -------------------------------------------

struct PlantedJournal {
  const char* name;
  // Lays the journal and its files out; a ledger file of 100 bytes is there.
  std::function<void(const TempDir&, FilesWithOwners&)> plant;
  JournalDoubt doubt;  // None: the journal is undone
};

// A journal that empties the ledger file: valid checks, its old size 0.
void emptying_journal(const TempDir& dir) {
  put_journal(dir, encode_journal({{"RNLDGRFL.DAT", 0, {}}}));
}

const PlantedJournal kPlanted[] = {
    {"ALink",
     [](const TempDir& dir, FilesWithOwners&) {
       const auto j = encode_journal({{"RNLDGRFL.DAT", 0, {}}});
       put_file(dir, "PLANTED", std::string(j.begin(), j.end()));
       std::filesystem::create_symlink("PLANTED", dir.file(kJournalName));
     },
     JournalDoubt::NotRegular},
    {"WritableByOthers",
     [](const TempDir& dir, FilesWithOwners&) {
       emptying_journal(dir);
       std::filesystem::permissions(dir.file(kJournalName), std::filesystem::perms::others_write,
                                    std::filesystem::perm_options::add);
     },
     JournalDoubt::OthersMayWrite},
    {"AnotherUsers",
     [](const TempDir& dir, FilesWithOwners& fs) {
       emptying_journal(dir);
       fs.owners[kJournalName] = {4242, false};
     },
     JournalDoubt::OtherOwner},
    {"ATornOneOfAnotherUser",  // not even emptied
     [](const TempDir& dir, FilesWithOwners& fs) {
       put_file(dir, kJournalName, "NOT A JOURNAL AT ALL");
       fs.owners[kJournalName] = {4242, false};
     },
     JournalDoubt::OtherOwner},
    {"AnOldSizeLargerThanTheFile",  // it would grow the file to 1 GiB
     [](const TempDir& dir, FilesWithOwners&) {
       put_journal(dir, encode_journal({{"RNLDGRFL.DAT", std::uint64_t{1} << 30, {}}}));
     },
     JournalDoubt::FileShorter},
    {"TheUsersOwnOnAnotherOwnersFiles",  // a shared office: undone
     [](const TempDir& dir, FilesWithOwners& fs) {
       emptying_journal(dir);
       fs.owners["RNLDGRFL.DAT"] = {4242, false};
     },
     JournalDoubt::None},
};

struct PlantedJournals : ::testing::TestWithParam<PlantedJournal> {
  TempDir dir;
  FilesWithOwners fs{dir.path()};
  Handler errors;
  RecordFiles files{fs, errors};
};

// A journal that is not to be undone is refused before anything is
// changed, at the start as before an operation's own journal, and stays
// where it is; one that may be undone is.
TEST_P(PlantedJournals, AreRefusedTouchingNothingUnlessTheyMayBeUndone) {
  const PlantedJournal& c = GetParam();
  put_file(dir, "RNLDGRFL.DAT", std::string(100, 'N'));
  c.plant(dir, fs);
  const std::string journal = file_text(dir, kJournalName);
  if (c.doubt == JournalDoubt::None) {
    EXPECT_TRUE(files.recover());
    EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT"), "");
    return;
  }
  try {
    files.recover();
    ADD_FAILURE() << "the journal was not refused";
  } catch (const UntrustedJournal& refusal) {
    EXPECT_EQ(refusal.judgement.doubt, c.doubt);
    EXPECT_FALSE(doubt_text(refusal.judgement).empty());
  }
  files.open(Channel::Ledger);
  EXPECT_THROW(
      {
        RecordFiles::Operation op(files);
        files.buffer(Channel::Ledger).set_text(ledger::Remark, "WRITTEN");
        files.write(Channel::Ledger, 1);
      },
      UntrustedJournal);
  files.close_all();
  EXPECT_TRUE(errors.codes.empty());
  EXPECT_EQ(file_text(dir, "RNLDGRFL.DAT"), std::string(100, 'N'));
  EXPECT_EQ(file_text(dir, kJournalName), journal);
}

INSTANTIATE_TEST_SUITE_P(Journals, PlantedJournals, ::testing::ValuesIn(kPlanted),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace rentora
