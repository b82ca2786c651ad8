// Questions whose text is printed first and then asked with an empty prompt
// (the text, then "? " on the same row): a comma in the answer shows "Redo
// from start" and the question is asked again with "? " alone, the text
// standing once where it was printed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/layouts.h"
#include "rentormn/ledger/ledger_search.h"
#include "rentormn/miscellaneous/outstanding_balances.h"
#include "rentormn/miscellaneous/owner_search.h"
#include "rentormn/reports/expired_leases.h"
#include "rentormn/reports/mailing_labels.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::let_property;
using testing::tenant_named;
using testing::TestOffice;

struct RedoCase {
  const char* name;
  std::function<void(TestOffice&)> office;  // records and keys
  void (*dialogue)(Session&);
  std::string text;  // the question's text
  int asked_again;   // the row of the "? " asked again
};

class RedoFromStart : public ::testing::TestWithParam<RedoCase> {};

TEST_P(RedoFromStart, AsksAgainWithTheQuestionMarkAlone) {
  const RedoCase& c = GetParam();
  TestOffice o(3);
  c.office(o);
  ASSERT_TRUE(o.run([&] { c.dialogue(o.s); }));
  EXPECT_TRUE(o.display.saw(c.text + "? A,B"));
  EXPECT_TRUE(o.display.saw_row(c.asked_again, "?"));
  for (const Screen& frame : o.display.frames()) {
    EXPECT_LE(count_of(frame.dump(), c.text), 1) << frame.dump();
  }
}

TenantFields owned(const std::string& owner) {
  TenantFields t = let_property();
  t.OwnerName = owner;
  return t;
}

const RedoCase kCases[] = {
    {"OutstandingAmountsPair",
     [](TestOffice& o) {
       o.keys.line("A,B");
       for (int i = 0; i < 9; ++i) o.keys.line("N");
       o.keys.line("").line("X");
     },
     outstanding_balance_search, "LIST OUTSTANDING AMOUNTS FOR RENT CHARGED         (Y/N)", 3},
    {"OwnerConfirmation",
     [](TestOffice& o) {
       o.build.tenant(1, owned("SMITH REALTY"));
       o.s.files.open(Channel::Name);
       o.keys.line("smi").line("A,B").line("END").line("N");
     },
     owner_search, "IS SMITH REALTY              THE CORRECT NAME (Y/N/END)", 6},
    {"TestLabel",
     [](TestOffice& o) { o.keys.line("A,B").line("N").line("T").line("").line("").line("N"); },
     mailing_labels, " DO YOU WISH TO PRINT A TEST LABEL (Y/N)", 9},
    {"ExpiredLeasesPrinter",
     [](TestOffice& o) {
       o.s.files.open(Channel::Name);
       o.keys.line("").line("A,B").line("Q");
     },
     expired_leases_search, "MAKE SURE PRINTER IS READY- PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT",
     9},
    {"LedgerMatch",
     [](TestOffice& o) {
       o.build.property(2, tenant_named("John Smith", "12 ELM STREET"), {});
       o.keys.type("1").line("smith").line("A,B").line("END").type("4");
     },
     tenant_ledgers, "> John Smith at 12 ELM STREET < CORRECT (Y/N/END)", 25},
};

INSTANTIATE_TEST_SUITE_P(Questions, RedoFromStart, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RedoCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace rentora
