#include "domain/ledger_codes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace rentora {
namespace {

// A description as the ledger stores it: 20 characters.
std::string field(const std::string& text) {
  std::string f = text;
  f.resize(20, ' ');
  return f;
}

// A code table with one description on both sides and one twice on a side.
std::array<std::string, 19> code_table() {
  std::array<std::string, 19> d;
  for (int k = 1; k <= 18; ++k) d[static_cast<std::size_t>(k)] = field("CODE " + std::to_string(k));
  d[1] = field("RENT PAYMENT");
  d[4] = field("LATE FEE");
  d[6] = field("RENT PAYMENT");  // a second income code of the same text
  d[10] = field("RENT CHARGED");
  d[12] = field("LATE FEE");  // the same text on the expense side
  return d;
}

TEST(LedgerCodeOf, TheFirstCodeOfTheAmountsSideWithTheWholeDescription) {
  const auto d = code_table();
  const struct {
    float amount;
    const char* description;
    int code;
  } cases[] = {
      {450, "RENT PAYMENT", 1},                               // the first of the two income codes
      {-450, "RENT CHARGED", 10},   {0, "RENT CHARGED", 10},  // no amount counts as an expense
      {25, "LATE FEE", 4},          {-25, "LATE FEE", 12},
      {450, "RENT CHARGED", 0},  // an expense text on the income side
      {-450, "RENT PAYMENT", 0},    {450, "RENT PAYMENT.", 0},  // a character more
      {450, "STARTING BALANCE", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ledger_code_of(c.amount, field(c.description), d), c.code)
        << c.amount << " " << c.description;
  }
}

// Remembering each side's last match gives the same answer for every line
// of a long run of repeated, alike and unknown descriptions on both sides.
TEST(LedgerCodeMatcher, AnswersAsTheTableDoesLineByLine) {
  const auto d = code_table();
  std::vector<std::string> pool;
  for (int k = 1; k <= 18; ++k) pool.push_back(d[static_cast<std::size_t>(k)]);
  pool.push_back(field("RENT PAYMENT."));
  pool.push_back(field("RENT PAYMENS"));
  pool.push_back(field("STARTING BALANCE"));
  pool.push_back(std::string("RENT PAYMENT"));  // not the field's width
  std::mt19937 random(7);
  LedgerCodeMatcher matcher(d);
  for (int i = 0; i < 5000; ++i) {
    const std::string& description = pool[random() % pool.size()];
    const float amount = static_cast<float>(static_cast<int>(random() % 3) - 1) * 100;
    ASSERT_EQ(matcher.code_of(amount, description), ledger_code_of(amount, description, d))
        << i << " " << amount << " " << description;
  }
}

}  // namespace
}  // namespace rentora
