// The real program killed with SIGKILL during an automatic posting over a
// generated office of 2,000 properties, then started again: every ledger
// must be whole (LastLedgerRecord and CurrentBalance agree with the block)
// and the rent charge posted to every property or to none. The kills land at
// known points of the posting's write (the test build of the program kills
// itself there) and, as extra cases, at random moments of the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/journal.h"
#include "common/layouts.h"
#include "common/mbf.h"
#include "support/case_names.h"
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

// How many properties' posting lines the ledger file holds: the line after
// the generated ones, belonging to its property.
int lines_written(const std::string& dir) {
  const std::string lines = read_file(dir + "/RNLDGRFL.DAT");
  int written = 0;
  for (int p = 1; p <= kProperties; ++p) {
    const std::size_t l = static_cast<std::size_t>(100L * p - 100 + kLines) * ledger::kLength;
    if (lines.size() >= l + ledger::kLength &&
        integer_at(lines, l + ledger::LedgerPropertyNumber.offset) == p) {
      ++written;
    }
  }
  return written;
}

// Whether the directory holds a whole journal, which a restart rolls back.
bool journal_left(const std::string& dir) {
  const std::string bytes = read_file(dir + "/" + kJournalName);
  return decode_journal({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})
      .has_value();
}

struct CrashedProgram : ::testing::Test {
  TempDir printer;
  TempDir dir;
  std::vector<std::string> env{"RENTORA_PRINTER=" + printer.file("report.prn")};

  void SetUp() override {
    const std::string make = std::string(SAMPLE_OFFICE_BINARY) + " --capacity " +
                             std::to_string(kProperties) + " --full --lines " +
                             std::to_string(kLines) + " '" + dir.path() + "' >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
  }

  // The production program started again after the kill: it undoes the
  // cut-off posting when a whole journal was left, and then every ledger is
  // whole and the posting is on all of them or on none. Returns the number
  // of properties posted.
  int restart(bool undone) {
    {
      PtySession p(RENTORMN_BINARY, dir.path(), env);
      if (undone) {
        EXPECT_TRUE(p.wait_for("AN INTERRUPTED OPERATION WAS UNDONE")) << p.screen();
      }
      EXPECT_TRUE(p.answer({{"Rentora Main Menu", "8"}}));
      EXPECT_EQ(p.wait_exit(), 0);
    }
    EXPECT_EQ(size_of(dir.file(kJournalName)), 0u);
    const int posted = posted_properties(dir.path());
    EXPECT_TRUE(posted == 0 || posted == kProperties) << posted << " properties posted";
    if (undone) {
      EXPECT_EQ(posted, 0);
    }
    return posted;
  }
};

// A known point of the posting's write, and what the files hold there.
enum class Written { None, Some, All };

struct KillPoint {
  const char* name;
  std::string at;   // RENTORA_KILL_AT: before the n-th such change of the file
  Written written;  // the posting lines in the ledger file when the program died
  bool undone;      // whether the restart rolls the posting back
  friend void PrintTo(const KillPoint& k, std::ostream* out) { *out << k.at; }
};

struct KilledPosting : CrashedProgram, ::testing::WithParamInterface<KillPoint> {};

TEST_P(KilledPosting, IsPostedWholeOrNotAtAll) {
  const KillPoint& k = GetParam();
  {
    std::vector<std::string> killed_env = env;
    killed_env.push_back("RENTORA_KILL_AT=" + k.at);
    PtySession p(RENTORMN_KILL_POINT_BINARY, dir.path(), killed_env);
    start_posting(p);
    ASSERT_TRUE(p.answer({{"ENTER REPORT DATE", "\r"}}));
    // The deadline only guards against a hang; the run stops itself.
    ASSERT_EQ(p.wait_exit(std::chrono::seconds(90)), 128 + SIGKILL) << p.screen();
  }
  const int written = lines_written(dir.path());
  switch (k.written) {
    case Written::None:
      EXPECT_EQ(written, 0);
      break;
    case Written::Some:
      EXPECT_GT(written, 0);
      EXPECT_LT(written, kProperties);
      break;
    case Written::All:
      EXPECT_EQ(written, kProperties);
      break;
  }
  EXPECT_EQ(journal_left(dir.path()), k.undone);
  EXPECT_EQ(restart(k.undone), k.undone ? 0 : kProperties);
}

INSTANTIATE_TEST_SUITE_P(
    AtAKnownPoint, KilledPosting,
    ::testing::Values(
        KillPoint{"BeforeItsJournalIsSynced", "sync RENTORA.JNL 1", Written::None, true},
        KillPoint{"RightAfterItsJournalIsSynced", "write RNLDGRFL.DAT 1", Written::None, true},
        KillPoint{"HalfwayThroughTheLedgerLines",
                  "write RNLDGRFL.DAT " + std::to_string(kProperties / 2), Written::Some, true},
        KillPoint{"WrittenAndSyncedBeforeTheJournalIsEmptied", "truncate RENTORA.JNL 1",
                  Written::All, true},
        KillPoint{"AfterTheJournalIsEmptied", "remove RENTORA.JNL 1", Written::All, false}),
    testing::named_by(&KillPoint::name));

// Kills from outside at random moments of the run, each on a fresh office:
// wherever they land (before the run, while it runs or after it), the
// restart finds the posting whole or absent. A kill that misses the
// posting's write is no failure.
struct RandomlyKilledPosting : CrashedProgram, ::testing::WithParamInterface<int> {};

TEST_P(RandomlyKilledPosting, IsPostedWholeOrNotAtAll) {
  std::mt19937 random(20261223 + static_cast<unsigned>(GetParam()));
  {
    PtySession p(RENTORMN_BINARY, dir.path(), env);
    start_posting(p);
    ASSERT_TRUE(p.answer({{"ENTER REPORT DATE", "\r"}}));
    p.drain(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 200)(random)));
  }  // the session ends with SIGKILL
  restart(journal_left(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(AtARandomMoment, RandomlyKilledPosting, ::testing::Range(0, 3));

}  // namespace
}  // namespace rentora
