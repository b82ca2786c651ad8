#include "rentormn/reports/year_end_closing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/text.h"
#include "domain/backup.h"
#include "domain/ledger_append.h"
#include "domain/starting_balance.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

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

// Properties closed in one group of writes.
constexpr int kPropertiesPerGroup = 100;

// Closes property `property`, its TenantRecord in the name buffer: the
// whole block, then LastLedgerRecord; the rest of the TenantRecord is
// written back as read. Both reach the files whole or not at all, and
// writing them again gives the same records, since nothing the closing
// reads is changed.
void close_property(Session& s, int property, const std::string& new_year) {
  RecordFiles::Operation closing_of_property(s.files);
  Record& t = s.name();
  Record& line = s.ledger_line();
  const long first = first_ledger_record(property);
  for (long record = first; record <= last_ledger_record(property); ++record) {
    if (record == first) {
      set_starting_balance_line(line, t.number(tenant::CurrentBalance), new_year,
                                t.integer(tenant::PropertyNumber));
    } else {
      set_blank_line(line);
    }
    s.files.write(Channel::Ledger, record);
  }
  t.set_number(tenant::LastLedgerRecord, static_cast<float>(first));
  s.files.write(Channel::Name, property);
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

void year_end_backup(Session& s) {
  // A journal a copy of the program left when it was cut off is undone
  // first, as the closing's first operation would undo it, so that the
  // backup holds a whole office.
  s.files.recover();
  // The files the closing holds open are read through its own open files.
  std::vector<tool::HeldFile> held;
  for (Channel c : tool::kAllFiles) {
    if (DataFile* f = s.files.open_file(c)) held.push_back({c, f});
  }
  for (;;) {
    int code = 0;
    try {
      backup_office(s.platform.files, tool::moment_of(s.platform.clock), held);
      return;
    } catch (const tool::ToolError& e) {
      code = backup_error_code(e);
    }
    s.traps.raise(code, Where::current());
  }
}

void year_end_closing(Session& s) {
  Printer& p = s.printer;
  ReportState& r = s.report;
  // The printout runs on over the forms; its end is its own form feed.
  p.leave_form_at_end();
  open_report_file(s, Channel::Name);
  open_report_file(s, Channel::Ledger);
  ClosingDates dates;
  if (!closing_dialogue(s, dates)) {
    s.files.close_all();
    return;
  }
  const int capacity = s.settings.max_property_number;
  year_end_backup(s);

  report_date_line(s);
  company_heading(s);
  p.at_column(15);
  p.print_line("********** YEAR END CLOSING FOR " + dates.closeout + " **********");
  p.rule();
  p.newline();
  s.con.clear();
  r.ListedCount = 0;

  // The properties are written in groups: each group reaches the files as
  // one whole (a crash undoes at most the group it cut off), and a group
  // costs the few syncs of one operation.
  for (int first = 1; first <= capacity; first += kPropertiesPerGroup) {
    RecordFiles::Run group(s.files);
    const int last = std::min(capacity, first + kPropertiesPerGroup - 1);
    for (int property = first; property <= last; ++property) {
      s.files.read(Channel::Name, property);
      // Its line is printed after its writes, so that a run given up at a
      // failed line keeps only the properties whose lines printed.
      close_property(s, property, dates.new_year);
      show_property(s);
      r.ListedCount += 1;
      printing_interrupt_check(s);
      if (printing_interrupted(s)) return;
    }
  }
  p.newline();
  p.print_line("TENANTS LISTED: " + list_number(static_cast<float>(r.ListedCount)));
  r.ListedCount = 0;
  p.form_feed();
  s.files.close_all();
}

}  // namespace rentora
