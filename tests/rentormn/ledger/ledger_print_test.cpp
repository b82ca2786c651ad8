/*
 * Drives the ledger print command with queued keystrokes and checks the printed bytes, the display
 * frames and the state left in the session. A shared setup brings the session to the ledger
 * screen, and the answers are queued before the command runs, in the order the questions come.
 * Five fixed answers come first, then one or two comment lines, then the reply to a printer
 * question if a send is made to fail. An answer too many or too few shifts every later one to the
 * wrong question.
 */
#include "rentormn/ledger/ledger_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::golden;
using testing::let_property;
using testing::short_ledger;
using testing::TestOffice;

// Property 3 shown on the ledger screen: its record in the name buffer, the
// ledger and message files open with its messages read, the command "P".
void on_ledger(TestOffice& o) {
  o.build.property(3, let_property(), short_ledger());
  o.build.message(1, 3, "RENT IS DUE ON THE FIRST", "CALL THE OFFICE");
  Session& s = o.s;
  s.files.open(Channel::Name);
  s.files.read(Channel::Name, 3);
  s.files.open(Channel::Ledger);
  s.files.open(Channel::Messages);
  s.files.read(Channel::Messages, 1);
  s.ledger.P = 3;
  // The command has to clear this key; a non-zero start is what makes the later checks for 0 mean
  // something.
  s.ledger.last_command_key = 'P';
  s.con.locate(1, 1);
  s.con.print("|JOHN SMITH");
  s.con.set_window(11, 24);
}

// Template, suppress, start and end dates, report date; then the comments.
void answers(TestOffice& o, const char* template_answer, const char* start = "",
             const char* end = "") {
  // The blank second answer continues without suppressing, and the blank last one is the report
  // date. Blank start and end dates select the whole ledger.
  o.keys.line(template_answer).line("").line(start).line(end).line("");
}

TEST(LedgerPrint, PrintsTheStatementWithTheMessagesAndEjectsThePage) {
  TestOffice o;
  on_ledger(o);
  o.s.report.ReportChoice = 3;
  o.s.report.SortType = 2;
  answers(o, "N");
  // Two comments use up the comment question, so no blank line follows them; where fewer are
  // typed, a blank ends it. The small m checks that either case inserts a message.
  o.keys.line("M1").line("m2");
  ASSERT_TRUE(o.run([&] { ledger_print_command(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("statement_ledger.prn"));
  EXPECT_EQ(o.s.ledger.last_command_key, 0);
  EXPECT_EQ(o.s.report.ReportChoice, 0);
  EXPECT_EQ(o.s.report.SortType, 0);
  EXPECT_TRUE(o.display.saw("MESSAGE 1: RENT IS DUE ON THE FIRST"));
}

// Each statement printed from the ledger screen is a print job of its own,
// ended (a PDF finished, a command run) before the ledger screen is back.
TEST(LedgerPrint, EachStatementIsAPrintJobOfItsOwn) {
  TestOffice o;
  on_ledger(o);
  o.s.printer.name_job("ledgers");
  // Both passes share one office, so a job left open by the first would swallow the second
  // statement. The template answer differs to cover both endings of the page.
  for (const char* template_answer : {"N", "Y"}) {
    answers(o, template_answer);
    o.keys.line("");
    ASSERT_TRUE(o.run([&] { ledger_print_command(o.s); }));
  }
  EXPECT_EQ(o.printer.job_names(), (std::vector<std::string>{"statement", "statement"}));
  // Joined together, the two jobs must give the whole output, so no byte may fall outside a job or
  // land in both.
  EXPECT_EQ(o.printer.jobs()[0] + o.printer.jobs()[1], o.printer.bytes());
}

TEST(LedgerPrint, QuestionsRunOnTheBottomRowBelowTheLedger) {
  TestOffice o;
  on_ledger(o);
  answers(o, "N");
  o.keys.line("");
  ASSERT_TRUE(o.run([&] { ledger_print_command(o.s); }));
  const std::vector<std::string> prompts = {
      "PRINT COLLECTION TEMPLATE AT BOTTOM OR REPORT (Y/N)? ",
      "PRESS `S' TO SUPPRESS OWNER INFORMATION AND COMMENT OR `ENTER' TO CONTINUE? ",
      "ENTER STARTING TRANSACTION DATE OR `ENTER' FOR FIRST ONE (MM-DD-YY): ",
      "ENTER ENDING TRANSACTION DATE OR `ENTER' FOR LAST ONE (MM-DD-YY): ",
      "12-23-26      ENTER REPORT DATE (MM-DD-YY) > "};
  for (const std::string& prompt : prompts) {
    SCOPED_TRACE(prompt);
    const std::vector<const Screen*> asked = o.display.frames_with(25, prompt);
    for (const Screen* f : asked) {
      // A result of 0 from rfind with start position 0 means the row begins with the tenant line,
      // so the ledger is still displayed above the question.
      EXPECT_EQ(f->row_utf8(1).rfind("|JOHN SMITH", 0), 0u);
      EXPECT_EQ(f->row_colours(25), std::string(80, 'b'));
    }
    // With no matching frame the loop above checks nothing and would pass, so a question that was
    // never asked has to fail here.
    EXPECT_FALSE(asked.empty());
  }
  // The comments are asked on the cleared screen in the normal colours.
  EXPECT_TRUE(o.display.saw("ENTER ANY COMMENTS TO PRINT OR `M#' TO INSERT MESSAGE"));
  EXPECT_EQ(o.colours(1), std::string(80, 'n'));
}

TEST(LedgerPrint, TemplateAnswerAndTheFormFeed) {
  struct Case {
    const char* answer;
    const char* flag;
  };
  // Only N, in either case, turns the template off; a blank or an unknown letter such as x counts
  // as Y.
  for (const Case c : {Case{"N", "N"}, Case{"n", "N"}, Case{"", "Y"}, Case{"x", "Y"}}) {
    SCOPED_TRACE(c.answer);
    TestOffice o;
    on_ledger(o);
    answers(o, c.answer);
    o.keys.line("");
    ASSERT_TRUE(o.run([&] { ledger_print_command(o.s); }));
    EXPECT_EQ(o.s.report.options.CollectionTemplateFlag, c.flag);
    const std::string out = o.printed();
    const bool with_template = std::string(c.flag) == "Y";
    EXPECT_EQ(out.find("TOTAL RECEIVED:") != std::string::npos, with_template);
    // Without the template the ledger screen ejects the page; the statement
    // itself does not fill it.
    const std::string end = with_template ? std::string(80, '-') + "\n\n\n"
                                          : std::string("BALANCE DUE:  -$150.00\n\f\n");
    // The sizes are unsigned: with output shorter than the expected ending, the subtraction below
    // would wrap round and substr would throw.
    ASSERT_GE(out.size(), end.size());
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
  }
}

TEST(LedgerPrint, DatesTypedWithSlashesAreAskedAgain) {
  TestOffice o;
  on_ledger(o);
  o.keys.line("N").line("");
  o.keys.line("12/02/26").line("12-02-26");
  // Both 12/31/26 and the incomplete 12-31 are asked again; the blank is then accepted as no end
  // date.
  o.keys.line("12/31/26").line("12-31").line("");
  o.keys.line("").line("");
  ASSERT_TRUE(o.run([&] { ledger_print_command(o.s); }));
  // Nine lines were queued for six questions, so an empty queue shows that exactly three dates
  // were refused.
  EXPECT_TRUE(o.keys.empty());
  EXPECT_EQ(o.s.report.options.StartDateInput, "12-02-26");
  EXPECT_EQ(o.s.report.options.EndDateInput, "");
  const std::string out = o.printed();
  EXPECT_EQ(out.find("STARTING BALANCE"), std::string::npos);
  // Lines are numbered as printed: with the starting balance left out by the start date, the
  // 12-05-26 payment becomes number 1.
  EXPECT_NE(out.find("  1  12-05-26"), std::string::npos);
}

TEST(LedgerPrint, MessageOptionOfAnEarlierRunDoesNotReplaceTheComments) {
  TestOffice o;
  on_ledger(o);
  // A leftover M must not make the command print stored messages in place of the comment typed
  // below.
  o.s.report.options.InsertMessagesFlag = "M";
  answers(o, "N");
  o.keys.line("SEE YOU SOON").line("");
  ASSERT_TRUE(o.run([&] { ledger_print_command(o.s); }));
  const std::string out = o.printed();
  EXPECT_NE(out.find("**** NOTICE: SEE YOU SOON"), std::string::npos);
  EXPECT_EQ(out.find("RENT IS DUE"), std::string::npos);
}

TEST(LedgerPrint, PrinterRetryRepeatsTheFailedLineAndGoesOn) {
  TestOffice o;
  on_ledger(o);
  answers(o, "N");
  o.keys.line("M1").line("M2");
  o.keys.line("");  // ENTER at the printer question
  o.printer.fail_at_send(14, error::kOutOfPaper);
  ASSERT_TRUE(o.run([&] { ledger_print_command(o.s); }));
  EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
  // The same golden file as the run without a failure: the line that failed is neither lost nor
  // printed twice.
  EXPECT_EQ(o.printer.bytes(), golden("statement_ledger.prn"));
}

TEST(LedgerPrint, QuitAtThePrinterQuestionClearsTheCommand) {
  TestOffice o;
  on_ledger(o);
  answers(o, "N");
  o.keys.line("");
  o.keys.line("Q");
  o.printer.fail_at_send(14, error::kOutOfPaper);
  bool to_main_menu = false;
  // The exception is caught inside the callable, so the run still ends normally and the state can
  // be checked afterwards.
  ASSERT_TRUE(o.run([&] {
    try {
      ledger_print_command(o.s);
    } catch (const ToMainMenu&) {
      to_main_menu = true;
    }
  }));
  EXPECT_TRUE(to_main_menu);
  // The command key must be cleared on this path too, although the exception skips the normal
  // return.
  EXPECT_EQ(o.s.ledger.last_command_key, 0);
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

}  // namespace
}  // namespace rentora
