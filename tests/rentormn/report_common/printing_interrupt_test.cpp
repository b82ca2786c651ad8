#include "rentormn/report_common/printing_interrupt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/record_files.h"
#include "support/case_names.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TestOffice;

const char* const kQuestion =
    "*** PRINTING INTERRUPTED *** PRESS `Q' TO QUIT OR `ENTER' TO RESUME > ";

// A key pressed while a report prints (none, another key, or Q in either
// case), the answer to the interrupt question, and whether the report ends.
struct InterruptCase {
  const char* what;
  std::optional<int> pressed;
  const char* answer;  // nullptr: the question is not asked
  bool ends;
};

class PrintingInterruptCheck : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(PrintingInterruptCheck, OnlyQAnsweredWithQEndsTheReport) {
  const InterruptCase& c = GetParam();
  TestOffice o;
  o.s.files.open(Channel::Name);
  o.s.report.ListedCount = 7;
  o.s.report.InterruptAnswer = "Q";  // left from an earlier check: cleared at every check
  o.s.con.print_line("PRESS `Q' TO INTERRUPT PRINTING");
  o.s.printer.print_line("LINE");  // the report has printed part of its page
  if (c.pressed) o.keys.press_during_printing(*c.pressed);
  if (c.answer) o.keys.line(c.answer);
  ASSERT_TRUE(o.run([&] { printing_interrupt_check(o.s); })) << c.what;
  EXPECT_TRUE(o.keys.empty()) << c.what;
  EXPECT_EQ(printing_interrupted(o.s), c.ends) << c.what;
  EXPECT_EQ(o.s.report.InterruptAnswer, c.ends ? "Q" : "") << c.what;
  EXPECT_EQ(o.s.report.ListedCount, c.ends ? 0 : 7) << c.what;
  EXPECT_EQ(o.s.files.is_open(Channel::Name), !c.ends) << c.what;
  EXPECT_EQ(o.printed(), c.ends ? "LINE\n\f\n" : "LINE\n") << c.what;
  EXPECT_EQ(o.display.saw(std::string(kQuestion) + (c.answer ? c.answer : "")), c.answer != nullptr)
      << c.what;
  if (!c.answer) {
    EXPECT_EQ(o.row(1), "PRESS `Q' TO INTERRUPT PRINTING") << c.what;
  } else {
    EXPECT_EQ(o.row(1), c.ends ? "" : "PRINTING .....") << c.what;
    EXPECT_EQ(o.row(2), "") << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PrintingInterruptCheck,
    ::testing::Values(InterruptCase{"no key", std::nullopt, nullptr, false},
                      InterruptCase{"another key is taken and ignored", 'x', nullptr, false},
                      InterruptCase{"q, then ENTER resumes", 'q', "", false},
                      InterruptCase{"Q, then another answer resumes", 'Q', "N", false},
                      InterruptCase{"q answered with q quits", 'q', "q", true},
                      InterruptCase{"Q answered with Q quits", 'Q', "Q", true}),
    testing::named_by(&InterruptCase::what));

}  // namespace
}  // namespace rentora
