// The real program killed with SIGKILL at random points of an automatic
// posting over a generated office of 2,000 properties (the run takes about a
// tenth of a second here), then started again: every ledger must be
// whole (LastLedgerRecord and CurrentBalance agree with the block) and the
// rent charge posted to every property or to none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "common/journal.h"
#include "common/layouts.h"
#include "common/mbf.h"
#include "support/harness.h"
#include "support/posting_steps.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using namespace std::chrono_literals;
using testing::PtySession;
using testing::read_file;
using testing::TempDir;

constexpr int kProperties = 2000;
constexpr int kLines = 10;

float number_at(const std::string& bytes, std::size_t offset) {
  return mbf::decode(reinterpret_cast<const std::uint8_t*>(bytes.data() + offset));
}

int integer_at(const std::string& bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                   static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
}

std::uint64_t size_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// The posting dialogue up to its start: rent (code 10, choice 2) dated 12-01-26.
void start_posting(PtySession& p) {
  ASSERT_TRUE(p.answer(testing::automatic_posting_steps()));
}

// The number of properties that got the posting; fails on any ledger that
// is not whole.
int posted_properties(const std::string& dir) {
  const std::string names = read_file(dir + "/RNNAMEFL.DAT");
  const std::string lines = read_file(dir + "/RNLDGRFL.DAT");
  int posted = 0;
  for (int p = 1; p <= kProperties; ++p) {
    const std::size_t t = static_cast<std::size_t>(p - 1) * tenant::kLength;
    if (names.size() < t + tenant::kLength) {
      ADD_FAILURE() << "property " << p << " is missing";
      return -1;
    }
    const float last = number_at(names, t + tenant::LastLedgerRecord.offset);
    const long first = 100L * p - 99;
    const int count = static_cast<int>(last) - static_cast<int>(first) + 1;
    if (count != kLines && count != kLines + 1) {
      ADD_FAILURE() << "property " << p << " has LastLedgerRecord " << last;
      return -1;
    }
    float balance = 0;
    for (long r = first; r < first + 100; ++r) {
      const std::size_t l = static_cast<std::size_t>(r - 1) * ledger::kLength;
      const bool line = r < first + count;
      const int owner = lines.size() >= l + ledger::kLength
                            ? integer_at(lines, l + ledger::LedgerPropertyNumber.offset)
                            : 0;
      if (owner != (line ? p : 0)) {
        ADD_FAILURE() << "property " << p << ": record " << r << " belongs to " << owner;
        return -1;
      }
      if (line) balance += number_at(lines, l + ledger::Amount.offset);
    }
    EXPECT_EQ(number_at(names, t + tenant::CurrentBalance.offset), balance) << "property " << p;
    if (count == kLines + 1) ++posted;
  }
  return posted;
}

TEST(CrashedProgram, AKilledAutomaticPostingIsPostedWholeOrNotAtAll) {
  TempDir printer;
  const std::vector<std::string> env{"RENTORA_PRINTER=" + printer.file("report.prn")};
  std::mt19937 random(20261223);
  int undone = 0;
  // The first attempts stop the program as soon as its journal is written,
  // in the middle of writing the posting, until one lands there (the window
  // is a few milliseconds, which a loaded machine can miss); the last three
  // at a random moment of the run.
  constexpr int kAtJournal = 4;
  constexpr int kRandom = 3;
  for (int attempt = 0; attempt < kAtJournal + kRandom; ++attempt) {
    const bool at_journal = attempt < kAtJournal;
    if (at_journal && undone > 0) continue;
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    TempDir dir;
    const std::string make = std::string(SAMPLE_OFFICE_BINARY) + " --capacity " +
                             std::to_string(kProperties) + " --full --lines " +
                             std::to_string(kLines) + " '" + dir.path() + "' >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string journal = dir.file(kJournalName);
    {
      PtySession p(RENTORMN_BINARY, dir.path(), env);
      start_posting(p);
      ASSERT_TRUE(p.answer({{"ENTER REPORT DATE", "\r"}}));
      const auto now = std::chrono::steady_clock::now();
      const auto stop =
          at_journal
              ? now + 20s
              : now + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 200)(random));
      while (std::chrono::steady_clock::now() < stop) {
        if (at_journal && size_of(journal) > 0) break;
        p.drain(1ms);
      }
    }  // the session ends with SIGKILL
    // A journal cut off while it was written is not one: nothing had been
    // written to the ledgers yet.
    const std::string left_bytes = read_file(journal);
    const bool left = decode_journal({reinterpret_cast<const std::uint8_t*>(left_bytes.data()),
                                      left_bytes.size()})
                          .has_value();
    {
      PtySession p(RENTORMN_BINARY, dir.path(), env);
      if (left) {
        EXPECT_TRUE(p.wait_for("AN INTERRUPTED OPERATION WAS UNDONE")) << p.screen();
        ++undone;
      }
      ASSERT_TRUE(p.answer({{"Rentora Main Menu", "8"}}));
      EXPECT_EQ(p.wait_exit(), 0);
    }
    EXPECT_EQ(size_of(journal), 0u);
    const int posted = posted_properties(dir.path());
    EXPECT_TRUE(posted == 0 || posted == kProperties) << posted << " properties posted";
    if (left) {
      EXPECT_EQ(posted, 0);
    }
  }
  EXPECT_GE(undone, 1) << "no kill landed while the posting was written";
}

}  // namespace
}  // namespace rentora
