#include "rentormn/rnreport/year_end_closing.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "rentormn/ledger/ledger_append.h"
#include "rentormn/rnreport/listing_support.h"
#include "rentormn/state/session.h"
#include "rentormn/subfilesu/company_heading.h"
#include "rentormn/subfilesu/printing_interrupt.h"
#include "rentormn/subfilesu/report_date.h"

namespace rentora {
namespace {

// A property whose block is being rewritten carries a mark in the unused
// tail of its TenantRecord, written before the block and removed with the
// new LastLedgerRecord: the mark and the new year's starting date. Removing
// it puts back what the tail held before, so that a closed TenantRecord
// differs from the one it was closed from in LastLedgerRecord alone.
constexpr Field kClosingMark{304, 8};
constexpr Field kClosingDate{312, 8};
constexpr Field kUnusedTail{304, 16};
constexpr const char* kClosingMarkText = "CLOSING:";

bool is_quit(const std::string& answer) {
  return text::upper(answer) == "Q";
}

// A date typed for the closing: asked until it is 8 characters with "-" as
// the 3rd and 6th.
std::string closing_date_entry(Session& s, const char* prompt) {
  for (;;) {
    s.con.print_line();
    std::string date = s.con.line(prompt);
    if (text::has_date_dashes(date)) return date;
  }
}

// A row in the bar colours from column `column` to the end of the screen.
void bar_row(Session& s, int column, const std::string& text) {
  Console& con = s.con;
  con.at_column(column);
  con.bar();
  con.print(text);
  const int left = 80 - (column - 1) - static_cast<int>(text.size());
  if (left > 0) con.print(std::string(static_cast<std::size_t>(left), ' '));
  con.normal();
  con.newline();
}

struct ClosingDates {
  std::string closeout;
  std::string new_year;
};

// The warning, the two dates and the printer question. False when the user quits.
bool closing_dialogue(Session& s, ClosingDates& dates) {
  static constexpr const char* kWarning[5] = {
      "WARNING! THIS ROUTINE WILL ERASE ALL TENANT LEDGERS -       ",
      "THE ENDING BALANCES WILL BE CARRIED FORWARD INTO THE        ",
      "NEW LEDGER - BEFORE RUNNING THIS PROGRAM, RUN A COPY        ",
      "OF ALL REPORTS ON ALL ACTIVE AND INACTIVE LEDGERS.          ",
      "ALSO, MAKE AT LEAST 2 COMPLETE BACKUPS TO DISKETTE:         "};
  Console& con = s.con;
  con.clear();
  for (const char* line : kWarning) {
    con.at_column(12);
    con.bar();
    con.print_line(line);
    con.normal();
  }
  con.print_line();
  con.print_line();
  con.at_column(14);
  con.bar();
  const std::string go_on = con.question(" PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT", true);
  con.normal();
  if (is_quit(go_on)) return false;

  dates.closeout = closing_date_entry(s, "ENTER YEAR CLOSEOUT DATE (MM-DD-YY) > ");
  dates.new_year = closing_date_entry(s, "ENTER NEW YEAR STARTING DATE (MM-DD-YY) > ");

  con.clear();
  con.print_line();
  bar_row(s, 5, "CAUTION: ALL CURRENT LEDGER TRANSACTIONS WILL BE ERASED!");
  bar_row(s, 14, "NEW STARTING BALANCES WILL BE POSTED AS OF " + dates.new_year);
  con.print_line();
  con.print_line("MAKE SURE YOUR PRINTER IS ON LINE AND READY TO PRINT");
  con.print_line();
  if (is_quit(con.line("PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT > "))) return false;
  report_date_entry(s);
  return true;
}

// Grows the tenant and ledger files to every record the closing writes,
// with zero bytes (what a record past the end reads as), so that the
// closing itself only overwrites space the files already hold.
void reserve_closing_space(Session& s, int capacity) {
  auto reserve = [&](Channel c, long records) {
    Record& buffer = s.files.buffer(c);
    for (long n = s.files.count(c) + 1; n <= records; ++n) {
      buffer.clear();
      s.files.write(c, n);
    }
  };
  reserve(Channel::Name, capacity);
  reserve(Channel::Ledger, last_ledger_record(capacity));
}

// Closes property `property`, its TenantRecord in the name buffer: the mark,
// the whole block, then LastLedgerRecord with `tail` back in place of the
// mark. Writing it again gives the same records, since nothing it reads is
// changed.
void close_property(Session& s, int property, const std::string& new_year,
                    const std::string& tail) {
  Record& t = s.name();
  t.set_text(kClosingMark, kClosingMarkText);
  t.set_text(kClosingDate, new_year);
  s.files.write(Channel::Name, property);

  Record& line = s.ledger_line();
  const long first = first_ledger_record(property);
  for (long record = first; record <= last_ledger_record(property); ++record) {
    const bool starting = record == first;
    line.set_number(ledger::Amount, starting ? t.number(tenant::CurrentBalance) : 0.0f);
    line.set_text(ledger::Description, starting ? "STARTING BALANCE" : "");
    line.set_text(ledger::TransactionDate, starting ? new_year : "");
    line.set_integer(ledger::LedgerPropertyNumber,
                     starting ? t.integer(tenant::PropertyNumber) : 0);
    line.set_text(ledger::Remark, "");
    s.files.write(Channel::Ledger, record);
  }

  t.set_number(tenant::LastLedgerRecord, static_cast<float>(first));
  t.set_text(kUnusedTail, tail);
  s.files.write(Channel::Name, property);
}

bool closing_begun(const Record& t) {
  return t.text(kClosingMark) == kClosingMarkText;
}

// Completes property `property` when it carries the mark, with the files
// opened for it if the error trap closed them, and closed again after.
void complete_begun_property(Session& s, int property, const std::string& new_year,
                             const std::string& tail) {
  const bool name_open = s.files.is_open(Channel::Name);
  const bool ledger_open = s.files.is_open(Channel::Ledger);
  open_report_file(s, Channel::Name);
  open_report_file(s, Channel::Ledger);
  s.files.read(Channel::Name, property);
  if (closing_begun(s.name())) close_property(s, property, new_year, tail);
  if (!name_open) s.files.close(Channel::Name);
  if (!ledger_open) s.files.close(Channel::Ledger);
}

// The line of a property on the screen and on the printer.
void show_property(Session& s) {
  const Record& t = s.name();
  const std::string head =
      "P#" + format_using(kMoneyFormat3, static_cast<float>(t.integer(tenant::PropertyNumber))) +
      " TENANT: " + t.text(tenant::TenantName) + t.text(tenant::TenantAddress);
  const std::string balance = format_using(kMoneyFormat1, t.number(tenant::CurrentBalance));
  s.con.print_line(head + balance);
  s.printer.print_line(head + " BAL: " + balance);
}

}  // namespace

void year_end_backup(Session&) {}

void year_end_closing(Session& s) {
  Printer& p = s.printer;
  ReportState& r = s.report;
  open_report_file(s, Channel::Name);
  open_report_file(s, Channel::Ledger);
  ClosingDates dates;
  if (!closing_dialogue(s, dates)) {
    s.files.close_all();
    return;
  }
  const int capacity = s.settings.MaxPropertyNumber;
  year_end_backup(s);
  reserve_closing_space(s, capacity);

  report_date_line(s);
  company_heading(s);
  p.at_column(15);
  p.print_line("********** YEAR END CLOSING FOR " + dates.closeout + " **********");
  p.print(std::string(80, '-'));
  p.newline();
  s.con.clear();
  r.ListedCount = 0;

  for (int property = 1; property <= capacity; ++property) {
    s.files.read(Channel::Name, property);
    const std::string tail = s.name().text(kUnusedTail);
    show_property(s);
    try {
      close_property(s, property, dates.new_year, tail);
    } catch (...) {
      // A block left half written is completed before anything else can
      // read it; when that fails too, the mark has it completed later.
      complete_begun_property(s, property, dates.new_year, tail);
      throw;
    }
    r.ListedCount += 1;
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return;
  }
  p.newline();
  p.print_line("TENANTS LISTED: " + list_number(static_cast<float>(r.ListedCount)));
  r.ListedCount = 0;
  p.form_feed();
  s.files.close_all();
}

void finish_interrupted_closing(Session& s) {
  const bool name_open = s.files.is_open(Channel::Name);
  const bool ledger_open = s.files.is_open(Channel::Ledger);
  open_report_file(s, Channel::Name);
  const long records = s.files.count(Channel::Name);
  const long last = records < s.settings.MaxPropertyNumber ? records : s.settings.MaxPropertyNumber;
  for (int property = 1; property <= last; ++property) {
    s.files.read(Channel::Name, property);
    if (!closing_begun(s.name())) continue;
    open_report_file(s, Channel::Ledger);
    // What the tail held before the mark is gone: it is left blank.
    close_property(s, property, s.name().text(kClosingDate), std::string());
  }
  if (!name_open) s.files.close(Channel::Name);
  if (!ledger_open) s.files.close(Channel::Ledger);
}

}  // namespace rentora
