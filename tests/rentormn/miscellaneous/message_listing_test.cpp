/*
 * Runs the message listing against small offices built in memory of the test and checks what
 * reaches the printer and the screen. Each test stores its records and queues its answers before
 * `run`, since the listing reads both while it runs. The output is then searched for entries, the
 * closing count and the form feed.
 */
#include "rentormn/miscellaneous/message_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "common/layouts.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::golden;
using testing::let_property;
using testing::tenant_named;
using testing::TestOffice;

void messages_of_three(TestOffice& o) {
  o.build.tenant(1, let_property());
  o.build.tenant(2, tenant_named("MARK GREEN", "102 ELM STREET"));
  o.build.tenant(3, tenant_named("ANN WHITE", "103 ELM STREET"));
  o.build.message(1, 1, "CALL BEFORE VISITING", "EMP");
  o.build.message(2, 2, "EMP", "EMPTY");  // freed
  // This text begins with the same three letters that fill the freed record's first line, so the
  // two records differ only beyond that prefix.
  o.build.message(3, 3, "EMPLOYER WILL PAY IN JANUARY", "SPARE KEY WITH NEIGHBOUR");
}

TEST(MessageListing, ListsEveryRecordWithAMessageAndCountsThem) {
  TestOffice o(3);
  messages_of_three(o);
  o.keys.line("");
  o.s.files.open(Channel::Name);
  ASSERT_TRUE(o.run([&] { message_listing(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("message_listing.prn"));
  EXPECT_EQ(o.row(1), "PRESS `Q' TO INTERRUPT PRINTING");
  EXPECT_FALSE(o.s.files.is_open(Channel::Messages));
}

TEST(MessageListing, AnEmptyMessageFileListsNone) {
  TestOffice o(3);
  o.keys.line("");
  ASSERT_TRUE(o.run([&] { message_listing(o.s); }));
  const std::string out = o.printed();
  // The heading's end, the rule and the count are matched as one string, so an entry printed
  // between them would fail the test.
  EXPECT_NE(
      out.find("**********\n" + std::string(80, '-') + "\n\n\n\nLEDGERS WITH MESSAGES:  0 \n\f\n"),
      std::string::npos);
}

// The listing's own form feed follows the interrupt's; it finds a fresh
// form and sends nothing, so no blank page comes out.
TEST(MessageListing, QuittingPrintsNoCountAndEjectsThePageOnce) {
  TestOffice o(3);
  messages_of_three(o);
  o.keys.line("");
  // The key interrupts the printing; the line queued after it answers the question that follows.
  o.keys.press_during_printing('Q', 1).line("Q");
  ASSERT_TRUE(o.run([&] { message_listing(o.s); }));
  const std::string out = o.printed();
  EXPECT_NE(out.find("CALL BEFORE VISITING"), std::string::npos);
  EXPECT_EQ(out.find("LEDGERS WITH MESSAGES"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "\n\f\n");
  // With the check above, this makes the closing form feed the only one.
  EXPECT_EQ(testing::count_of(out, "\f"), 1);
}

// A message record of no property names no tenant; it is listed without one.
TEST(MessageListing, ARecordWithoutAPropertyNumberIsListedWithoutATenant) {
  TestOffice o(3);
  o.build.message(1, 0, "LOST NOTE", "EMP");
  o.keys.line("");
  ASSERT_TRUE(o.run([&] { message_listing(o.s); }));
  // Record 1 shows property 0 with nothing filled in for it, and still counts as 1 below.
  EXPECT_NE(o.printed().find(" 1  P#  0  - "), std::string::npos);
  EXPECT_NE(o.printed().find("LEDGERS WITH MESSAGES:  1 "), std::string::npos);
}

}  // namespace
}  // namespace rentora
