#include "rentormn/ledger/ledger_messages.h"

#include <algorithm>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "rentormn/state/session.h"
#include "rentormn/ledger/ledger_screen.h"

namespace rentora {

namespace {

constexpr std::size_t kMessageWidth = 60;

// The number of message records the index can hold: the configured maximum,
// never more than the index has entries.
long index_limit(const Session& s) {
  const long table = static_cast<long>(s.messages.entry.size()) - 1;
  return std::clamp(static_cast<long>(s.settings.MaxMessageRecords), 0L, table);
}

// The records of the message file that the index covers.
long indexed_records(const Session& s) {
  return std::clamp(s.messages.record_count, 0L, index_limit(s));
}

// The first record whose two messages are both absent, 0 when none is free.
long first_free_record(Session& s) {
  const Record& m = s.message();
  for (long r = 1; r <= indexed_records(s); ++r) {
    s.files.read(Channel::Messages, r);
    if (!message_present(m.text(message::Message1)) &&
        !message_present(m.text(message::Message2))) {
      return r;
    }
  }
  return 0;
}

// One message of the entry: the guide of 60 asterisks and the new text; an
// empty line asks whether the current message is kept or erased.
std::string ask_message(Console& con, std::string_view prompt, const std::string& current) {
  for (;;) {
    con.clear();
    con.at_column(16);
    con.print_line(std::string(kMessageWidth, '*'));
    std::string typed;
    do {
      typed = con.line(prompt);
    } while (typed.size() > kMessageWidth);
    if (!typed.empty()) return typed;
    con.print("(K)eep or (E)rase");
    const std::string answer = text::upper(con.question("", true));
    if (answer == "E") return std::string(kNoMessage);
    if (answer == "K") return current;
  }
}

}  // namespace

bool message_present(std::string_view message) {
  return !text::starts_with(message, kNoMessage);
}

void build_message_index(Session& s) {
  MessageIndex& index = s.messages;
  // The file may still be open from an earlier visit; it is opened afresh.
  s.files.close(Channel::Messages);
  s.files.open(Channel::Messages);
  index.entry.fill(0);
  index.current_record = 0;
  index.record_count = s.files.count(Channel::Messages);
  // Records past the index's 100 entries are never offered or shown.
  for (long r = 1; r <= indexed_records(s); ++r) {
    s.files.read(Channel::Messages, r);
    index.entry[static_cast<std::size_t>(r)] = s.message().integer(message::MessagePropertyNumber);
  }
}

long message_record_of(Session& s, int property) {
  for (long r = 1; r <= indexed_records(s); ++r) {
    if (s.messages.entry[static_cast<std::size_t>(r)] == property) return r;
  }
  return 0;
}

void show_messages(Session& s) {
  Console& con = s.con;
  MessageIndex& index = s.messages;
  index.current_record = message_record_of(s, s.ledger.P);
  if (index.current_record == 0) return;
  s.files.read(Channel::Messages, index.current_record);
  const std::string message1 = s.message().text(message::Message1);
  const std::string message2 = s.message().text(message::Message2);
  const bool present1 = message_present(message1);
  const bool present2 = message_present(message2);
  if (!present1 && !present2) return;

  // A last page of ten or more lines leaves no room: the messages go on a
  // fresh ledger window below the tenant information.
  const LedgerState& l = s.ledger;
  if (l.line_count_plus_one - l.last_page_start > 10 && l.last_command_key != 'B') {
    con.print_line();
    con.number("PRESS `ENTER' TO CONTINUE", true);
    ledger_screen_top(s);
  }
  if (present1) {
    con.print_line();
    con.print_line("MESSAGE 1: " + message1);
  }
  if (present2) {
    if (!present1) con.print_line();
    con.print_line("MESSAGE 2: " + message2);
  }
}

void enter_messages(Session& s) {
  Console& con = s.con;
  MessageIndex& index = s.messages;
  const int property = s.ledger.P;

  con.print_line();
  const std::string answer =
      text::upper(con.question("PRESS `ENTER' TO ENTER NEW MESSAGE OR `Q' TO QUIT", true));
  if (answer == "Q") {
    con.set_window(1, 24);
    return;
  }

  // The property's current messages, kept by "K"; absent without a record.
  // (The record the last display showed; it is looked up again so that the
  // entry never gives a property a second record.)
  long record = message_record_of(s, property);
  std::string current1(kNoMessage);
  std::string current2(kNoMessage);
  if (record != 0) {
    s.files.read(Channel::Messages, record);
    current1 = s.message().text(message::Message1);
    current2 = s.message().text(message::Message2);
  } else {
    record = first_free_record(s);
  }

  con.print_line();
  con.set_window(23, 25);
  const std::string message1 = ask_message(con, "NEW MESSAGE 1: ", current1);
  const std::string message2 = ask_message(con, "NEW MESSAGE 2: ", current2);

  if (index.record_count == 0) {
    record = 1;
  } else if (record == 0) {
    record = index.record_count + 1;
  }
  if (record > index_limit(s)) {
    con.print_line("MAXIMUM # OF MESSAGES IS" + list_number(static_cast<float>(index_limit(s))) +
                   "- PLEASE DELETE SOME");
    con.pause(4000);
  } else {
    Record& m = s.message();
    m.set_integer(message::MessagePropertyNumber, property);
    m.set_text(message::Message1, message1);
    m.set_text(message::Message2, message2);
    s.files.write(Channel::Messages, record);
    index.entry[static_cast<std::size_t>(record)] = property;
    index.record_count = s.files.count(Channel::Messages);
    index.current_record = record;
  }
  con.set_window(1, 24);
}

}  // namespace rentora
