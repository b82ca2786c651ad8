/*
 * Prints the tenant ledger messages by walking the message file from record 1, skipping records
 * whose two messages are both marked empty, and looking up the tenant of each remaining one by
 * property number. The message and name buffers are filled in the loop and then read by the print
 * routine, so both must be current before it is called.
 */
#include "rentormn/miscellaneous/message_listing.h"

#include <algorithm>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/state/session.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"

namespace rentora {
namespace {

// Tests the first three letters only, so whatever follows them in the stored field does not
// matter.
bool no_message(const std::string& m) {
  return text::starts_with(m, "EMP");
}

// The message record in the message buffer, with the TenantRecord of its
// property in the name buffer.
void print_messages(Session& s, int count) {
  // `count` is the number of entries already printed, so the first entry is numbered 1. Message 1
  // is printed even when it is marked empty, while an empty message 2 is left out.
  Printer& p = s.printer;
  const Record& m = s.message();
  const Record& t = s.name();
  p.print_line(list_number(static_cast<float>(count + 1)) + " P# " +
               list_number(static_cast<float>(m.integer(message::MessagePropertyNumber))) + " - " +
               t.text(tenant::TenantAddress) + " - " + t.text(tenant::TenantName));
  p.at_column(8);
  p.print_line("MESSAGE 1: " + m.text(message::Message1));
  const std::string second = m.text(message::Message2);
  if (!no_message(second)) {
    p.at_column(8);
    p.print_line("MESSAGE 2: " + second);
  }
  p.newline();
}

}  // namespace

void message_listing(Session& s) {
  Printer& p = s.printer;
  s.con.clear();
  int count = 0;
  open_report_file(s, Channel::Name);
  report_date_entry(s);
  report_date_line(s);
  company_heading(s);
  p.at_column(20);
  p.print_line("********** TENANT LEDGER MESSAGES **********");
  p.rule();
  p.newline();
  show_printing_notice(s);
  open_report_file(s, Channel::Messages);
  // The message file holds at most its limit of records; none past it is read.
  const long records =
      std::min<long>(s.files.count(Channel::Messages), s.settings.max_message_records);

  bool quit = false;
  for (long i = 1; i <= records && !quit; ++i) {
    printing_interrupt_check(s);
    quit = printing_interrupted(s);
    if (quit) break;
    s.files.read(Channel::Messages, i);
    const Record& m = s.message();
    if (no_message(m.text(message::Message1)) && no_message(m.text(message::Message2))) continue;
    const int property = m.integer(message::MessagePropertyNumber);
    // A record of no property number names no tenant.
    if (property >= 1) {
      s.files.read(Channel::Name, property);
    } else {
      // Without this the entry would show the address and name left in the buffer by an earlier
      // read.
      s.name().clear();
    }
    print_messages(s, count);
    ++count;
  }
  // An interrupted listing prints no total, as its count would be partial, but the page is still
  // ejected and the files closed.
  if (!quit) {
    p.blank_lines(2);
    p.print_line("LEDGERS WITH MESSAGES: " + list_number(static_cast<float>(count)));
  }
  p.form_feed();
  s.files.close_all();
}

}  // namespace rentora
