/*
 * Moves a tenant out in three stages: everything worth keeping is read into memory, that snapshot
 * is appended to the inactive files, and only then is the live record overwritten as vacant and
 * its ledger cleared. The snapshot links the stages, because the files are closed and reopened in
 * between and the record buffers are reused. If the inactive name file has no room, the live data
 * is left as it was and the files are still reopened for the ledger screen.
 */
#include "rentormn/ledger/vacate_tenant.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "rentormn/ledger/ledger_messages.h"
#include "rentormn/ledger/tenant_information.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

// Blank ledger records kept free after each tenant's lines in RNLDGROF.DAT
// for later additions in the inactive ledger.
constexpr int kInactiveRoom = 15;

// What the move-out keeps of the tenant, taken before anything is written.
struct SavedTenant {
  explicit SavedTenant(const Record& t) : record(t) {}
  Record record;  // every field of the TenantRecord
  // Kept apart from the record because the ledger is cleared after the live record's own value has
  // been set to 0.
  float last_ledger_record = 0;
  struct Line {
    float amount;
    std::string date;
    std::string description;
    std::string remark;
  };
  std::vector<Line> lines;  // lines 1 to n of the block
  bool has_messages = false;
  std::string message1;
  std::string message2;
};

void bar_line(Console& con, int column, const std::string& text) {
  con.at_column(column);
  con.bar();
  con.print(text);
  con.normal();
  con.newline();
}

// Only "Q" or "q" backs out; any other answer, including a bare ENTER, goes ahead with the
// move-out.
bool confirm_vacate(Session& s, int property) {
  Console& con = s.con;
  const Record& t = s.name();
  con.set_window(1, 24);
  con.clear();
  bar_line(con, 9, " THIS WILL ERASE CURRENT TENANT INFORMATION AND ALL LEDGER ");
  bar_line(con, 9, " TRANSACTIONS FOR THE FOLLOWING TENANT ******************* ");
  con.print_line();
  con.at_column(26);
  con.print_line(t.text(tenant::TenantName));
  con.at_column(26);
  con.print_line(t.text(tenant::TenantAddress));
  con.at_column(26);
  con.print_line("P#" + list_number(static_cast<float>(property)));
  con.print_line();
  bar_line(con, 9, " ALL INFORMATION WILL BE PLACED IN THE INACTIVE RENTORA ");
  con.at_column(15);
  const std::string answer =
      text::upper(con.question("PRESS `ENTER' TO MAKE `VACANT' OR `Q' TO QUIT", true));
  return answer != "Q";
}

// Expects the tenant's record in the name buffer. Each ledger read refills the same buffer that
// `l` refers to, so the fields are copied into `lines` before the next read.
SavedTenant save_tenant(Session& s, int property) {
  SavedTenant saved(s.name());
  saved.last_ledger_record = saved.record.number(tenant::LastLedgerRecord);
  // Only lines inside the property's own block are taken.
  const int n = ledger_line_count(property, saved.last_ledger_record);
  const long first = first_ledger_record(property);
  const Record& l = s.ledger_line();
  for (int i = 0; i < n; ++i) {
    s.files.read(Channel::Ledger, first + i);
    saved.lines.push_back({l.number(ledger::Amount), l.text(ledger::TransactionDate),
                           l.text(ledger::Description), l.text(ledger::Remark)});
  }
  // A message record of 0 means the property has none, and the message file is then not touched.
  const long message_record = message_record_of(s, property);
  if (message_record != 0) {
    if (!s.files.is_open(Channel::Messages)) s.files.open(Channel::Messages);
    s.files.read(Channel::Messages, message_record);
    const Record& m = s.message();
    // The record must still carry this property's number; otherwise its texts belong elsewhere and
    // has_messages stays false.
    if (m.integer(message::MessagePropertyNumber) == property) {
      saved.has_messages = true;
      saved.message1 = m.text(message::Message1);
      saved.message2 = m.text(message::Message2);
    }
  }
  return saved;
}

// The files the ledger screen works with, open again, and the property's
// record in the name buffer.
void reopen_ledger_files(Session& s, int property) {
  build_message_index(s);
  s.files.open(Channel::Name);
  s.files.open(Channel::Ledger);
  s.files.read(Channel::Name, property);
}

// Writes the saved lines and then the blank room as one unbroken run of records. With `first` 101
// and three lines, the lines take 101 to 103 and the blanks 104 to 118, so the next tenant moved
// out starts at 119.
void write_inactive_ledger(Session& s, long first, const SavedTenant& saved) {
  Record& l = s.files.buffer(Channel::InactiveLedger);
  long r = first;
  for (const SavedTenant::Line& line : saved.lines) {
    l.set_number(ledger::Amount, line.amount);
    l.set_text(ledger::Description, line.description);
    l.set_text(ledger::TransactionDate, line.date);
    // The lines carry no property number; the inactive name record locates them by its first and
    // last record numbers.
    l.set_integer(ledger::LedgerPropertyNumber, 0);
    l.set_text(ledger::Remark, line.remark);
    s.files.write(Channel::InactiveLedger, r++);
  }
  for (int i = 0; i < kInactiveRoom; ++i) {
    l.set_number(ledger::Amount, 0);
    l.set_text(ledger::Description, "");
    l.set_text(ledger::TransactionDate, "");
    l.set_integer(ledger::LedgerPropertyNumber, 0);
    l.set_text(ledger::Remark, "");
    s.files.write(Channel::InactiveLedger, r++);
  }
}

// The messages go to the first free record of RNMESGOF.DAT, else to a new one.
void write_inactive_messages(Session& s, long inactive_record, const SavedTenant& saved) {
  s.files.close(Channel::InactiveMessages);
  s.files.open(Channel::InactiveMessages);
  Record& m = s.files.buffer(Channel::InactiveMessages);
  const long count = s.files.count(Channel::InactiveMessages);
  // Used when the search below finds no free record; an empty file gives record 1.
  long target = count + 1;
  for (long r = 1; r <= count; ++r) {
    s.files.read(Channel::InactiveMessages, r);
    if (!message_present(m.text(message::Message1)) &&
        !message_present(m.text(message::Message2))) {
      target = r;
      break;
    }
  }
  // The fields are set only after the search, since each read in it overwrites this buffer. The
  // number stored is that of the inactive name record, not the old property, which ties the
  // messages to the archived tenant.
  m.set_integer(message::MessagePropertyNumber, static_cast<int>(inactive_record));
  m.set_text(message::Message1, saved.message1);
  m.set_text(message::Message2, saved.message2);
  s.files.write(Channel::InactiveMessages, target);
}

// Copies the saved tenant to the inactive files; false when RNNAMEOF.DAT is
// full (nothing is written then).
bool copy_to_inactive_files(Session& s, int property, const SavedTenant& saved) {
  Console& con = s.con;
  s.files.close(Channel::InactiveName);
  s.files.close(Channel::InactiveLedger);
  s.files.open(Channel::InactiveName);
  s.files.open(Channel::InactiveLedger);
  const long inactive_count = s.files.count(Channel::InactiveName);
  const int capacity = s.settings.max_property_number;
  // Checked before the first write so that a refusal leaves nothing half copied. With a capacity
  // of 200, a count of 199 still allows record 200, while a count of 200 is refused.
  if (inactive_count >= capacity) {
    con.clear();
    con.print_line("MAXIMUM NUMBER OF INACTIVE RECORDS IS" +
                   list_number(static_cast<float>(capacity)));
    con.print_line("PLEASE REFER TO YOUR DOCUMENTATION TO START A NEW INACTIVE FILE");
    con.number("PRESS `ENTER' TO CONTINUE", true);
    return false;
  }
  const long inactive_record = inactive_count + 1;
  // Taken before any line is written, because the writes make the count grow.
  const long first_line = s.files.count(Channel::InactiveLedger) + 1;
  const auto n = static_cast<long>(saved.lines.size());

  Record& t = s.files.buffer(Channel::InactiveName);
  // Starts from the complete old record, so fields not replaced below, such as the phones and the
  // deposit, are archived unchanged.
  t = saved.record;
  t.set_integer(tenant::PropertyNumber, static_cast<int>(inactive_record));
  t.set_text(tenant::OwnerName,
             inactive_owner_name(saved.record.text(tenant::OwnerName), property));
  // In an inactive record CurrentBalance holds the record number of the first ledger line, not an
  // amount. With 100 records already in the file and three lines saved, it becomes 101 and
  // LastLedgerRecord 103; with no lines saved, LastLedgerRecord is one below the first.
  t.set_number(tenant::CurrentBalance, static_cast<float>(first_line));
  t.set_number(tenant::LastLedgerRecord, static_cast<float>(first_line + n - 1));
  s.files.write(Channel::InactiveName, inactive_record);

  write_inactive_ledger(s, first_line, saved);
  if (saved.has_messages) write_inactive_messages(s, inactive_record, saved);
  return true;
}

}  // namespace

// The min keeps the unsigned start position from wrapping below zero: " 7" has only two characters
// and is taken whole. A longer number loses its leading digits, so 1234 leaves "234".
std::string inactive_owner_name(const std::string& owner_name, int property) {
  const std::string number = " " + std::to_string(property);
  const std::string tail = number.substr(number.size() - std::min<std::size_t>(3, number.size()));
  return text::fit(text::fit(owner_name, 22) + tail, 25);
}

void vacate_tenant(Session& s, int property) {
  Console& con = s.con;
  if (!confirm_vacate(s, property)) return;

  // The copies in the inactive files, the vacant record and the cleared
  // ledger are one operation, across the closing and reopening of the files.
  RecordFiles::Operation move_out(s.files);
  // Must come before the copying and the reopening, while the name buffer still holds the
  // departing tenant.
  const SavedTenant saved = save_tenant(s, property);
  con.print_line();
  con.print_line("PLEASE WAIT ...");
  con.show();
  const bool copied = copy_to_inactive_files(s, property, saved);
  // Done whether or not the copy succeeded, so that the caller gets its working files back in both
  // cases.
  s.files.close_all();
  reopen_ledger_files(s, property);
  if (!copied) return;

  // The property stays set up, without a tenant, for its owner.
  Record& t = s.name();
  // The buffer was just read again from the live file, so fields not set here, the owner's name
  // among them, keep their stored values.
  t.set_text(tenant::TenantName, "VACANT");
  t.set_text(tenant::TenantAddress, saved.record.text(tenant::TenantAddress));
  t.set_text(tenant::TenantCityStZip, saved.record.text(tenant::TenantCityStZip));
  t.set_text(tenant::HomePhone, "");
  t.set_text(tenant::WorkPhone, "");
  t.set_text(tenant::LeaseExpiration, "");
  t.set_text(tenant::Deposit, "");
  t.set_text(tenant::RentDueDay, "");
  t.set_text(tenant::TenantSSN, "");
  t.set_number(tenant::MonthlyRent, 0);
  t.set_number(tenant::CurrentBalance, 0);
  t.set_number(tenant::LastLedgerRecord, 0);
  t.set_integer(tenant::PropertyNumber, property);
  s.files.write(Channel::Name, property);

  // Needs the saved value, since the record's own LastLedgerRecord is now 0 and no longer tells
  // how far the old lines reached.
  clear_ledger(s, property, saved.last_ledger_record);
}

}  // namespace rentora
