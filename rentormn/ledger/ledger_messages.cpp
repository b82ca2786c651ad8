#include "rentormn/ledger/ledger_messages.h"

#include <algorithm>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "rentormn/ledger/ledger_screen.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

constexpr std::size_t kMessageWidth = 60;

// The number of message records the index can hold: the configured maximum
// (for the inactive file its capacity), never more than the index has entries.
long index_limit(Session& s, const LedgerBook& book) {
  const long table = static_cast<long>(message_index(s, book).entry.size()) - 1;
  const int maximum = book.inactive() ? s.settings.max_property_number : s.settings.max_message_records;
  return std::clamp(static_cast<long>(maximum), 0L, table);
}

// The records of the message file that the index covers.
long indexed_records(Session& s, const LedgerBook& book) {
  return std::clamp(message_index(s, book).record_count, 0L, index_limit(s, book));
}

// The first record whose two messages are both absent, 0 when none is free.
long first_free_record(Session& s, const LedgerBook& book) {
  const Record& m = s.files.buffer(book.messages);
  for (long r = 1; r <= indexed_records(s, book); ++r) {
    s.files.read(book.messages, r);
    if (!message_present(m.text(message::Message1)) &&
        !message_present(m.text(message::Message2))) {
      return r;
    }
  }
  return 0;
}

// One message of the entry: the guide of 60 asterisks and the new text; an
// empty line asks whether the current message is kept or erased. Another
// answer there asks for the message again, or on the inactive ledgers
// (`keep_or_erase_again`) asks "(K)eep or (E)rase" again.
std::string ask_message(Console& con, std::string_view prompt, const std::string& current,
                        bool keep_or_erase_again) {
  for (;;) {
    con.clear();
    con.at_column(16);
    con.print_line(std::string(kMessageWidth, '*'));
    std::string typed;
    do {
      typed = con.line(prompt);
    } while (typed.size() > kMessageWidth);
    if (!typed.empty()) return typed;
    do {
      con.print("(K)eep or (E)rase");
      const std::string answer = text::upper(con.question("", true));
      if (answer == "E") return std::string(kNoMessage);
      if (answer == "K") return current;
    } while (keep_or_erase_again);
  }
}

}  // namespace

bool message_present(std::string_view message) {
  return !text::starts_with(message, kNoMessage);
}

void build_message_index(Session& s, const LedgerBook& book) {
  MessageIndex& index = message_index(s, book);
  // The file may still be open from an earlier visit; it is opened afresh.
  s.files.close(book.messages);
  s.files.open(book.messages);
  index.entry.fill(0);
  index.current_record = 0;
  index.record_count = s.files.count(book.messages);
  // Records past the index's 100 entries are never offered or shown.
  const Record& m = s.files.buffer(book.messages);
  for (long r = 1; r <= indexed_records(s, book); ++r) {
    s.files.read(book.messages, r);
    index.entry[static_cast<std::size_t>(r)] = m.integer(message::MessagePropertyNumber);
  }
}

long message_record_of(Session& s, int property, const LedgerBook& book) {
  const MessageIndex& index = message_index(s, book);
  for (long r = 1; r <= indexed_records(s, book); ++r) {
    if (index.entry[static_cast<std::size_t>(r)] == property) return r;
  }
  return 0;
}

void show_messages(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  MessageIndex& index = message_index(s, book);
  index.current_record = message_record_of(s, s.ledger.P, book);
  if (index.current_record == 0) return;
  s.files.read(book.messages, index.current_record);
  const Record& m = s.files.buffer(book.messages);
  const std::string message1 = m.text(message::Message1);
  const std::string message2 = m.text(message::Message2);
  const bool present1 = message_present(message1);
  const bool present2 = message_present(message2);
  if (!present1 && !present2) return;

  // A last page of ten or more lines leaves no room: the messages go on a
  // fresh ledger window below the tenant information (on the inactive
  // ledgers after the back mode too).
  const LedgerState& l = s.ledger;
  if (l.line_count_plus_one - l.last_page_start > 10 &&
      (book.inactive() || l.last_command_key != 'B')) {
    con.print_line();
    con.number("PRESS `ENTER' TO CONTINUE", true);
    ledger_screen_top(s, book);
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

namespace {

// The text area of the ledger screen again: the ledger window, or the whole
// screen of the inactive ledgers.
void ledger_text_area(Session& s, const LedgerBook& book) {
  if (book.inactive()) {
    s.con.whole_window();
  } else {
    s.con.set_window(1, 24);
  }
}

}  // namespace

void enter_messages(Session& s, const LedgerBook& book) {
  Console& con = s.con;
  MessageIndex& index = message_index(s, book);
  const int property = s.ledger.P;

  con.print_line();
  const std::string answer =
      text::upper(con.question("PRESS `ENTER' TO ENTER NEW MESSAGE OR `Q' TO QUIT", true));
  if (answer == "Q") {
    ledger_text_area(s, book);
    return;
  }

  // The property's current messages, kept by "K"; absent without a record.
  // (The record the last display showed; it is looked up again so that the
  // entry never gives a property a second record.)
  Record& m = s.files.buffer(book.messages);
  long record = message_record_of(s, property, book);
  std::string current1(kNoMessage);
  std::string current2(kNoMessage);
  if (record != 0) {
    s.files.read(book.messages, record);
    current1 = m.text(message::Message1);
    current2 = m.text(message::Message2);
  } else {
    record = first_free_record(s, book);
  }

  con.print_line();
  con.set_window(23, 25);
  const std::string message1 = ask_message(con, "NEW MESSAGE 1: ", current1, book.inactive());
  const std::string message2 = ask_message(con, "NEW MESSAGE 2: ", current2, book.inactive());

  if (index.record_count == 0) {
    record = 1;
  } else if (record == 0) {
    record = index.record_count + 1;
  }
  const long limit = index_limit(s, book);
  if (record > limit) {
    con.print_line("MAXIMUM # OF MESSAGES IS" + list_number(static_cast<float>(limit)) +
                   "- PLEASE DELETE SOME");
    con.pause(4000);
  } else {
    m.set_integer(message::MessagePropertyNumber, property);
    m.set_text(message::Message1, message1);
    m.set_text(message::Message2, message2);
    s.files.write(book.messages, record);
    index.entry[static_cast<std::size_t>(record)] = property;
    index.record_count = s.files.count(book.messages);
    index.current_record = record;
  }
  ledger_text_area(s, book);
}

}  // namespace rentora
