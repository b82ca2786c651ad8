#include "rentormn/reports/sorted_run.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/page_break.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/reports/sort_table.h"
#include "rentormn/reports/sorted_run_reader.h"
#include "rentormn/reports/statement.h"
#include "rentormn/report_common/surname_key.h"
#include "rentormn/reports/tenant_block.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

constexpr int kByAddress = 2;
constexpr int kByTenantName = 3;
constexpr int kByOwnerName = 4;
constexpr int kStatementRun = 3;  // ReportChoice of the tenant statements

// The SortKey of the TenantRecord `t`, or nothing (an empty key, a free
// slot) when the record is left out of the run.
std::string sort_key(Session& s, const SortedRunFiles& files, int sort_type, RecordView t) {
  const ReportState& r = s.report;
  if (files.inactive && sort_type != kByTenantName) {
    // The whole address, or the whole owner name ending in the old property
    // number, so that one owner's former tenants follow that number.
    const std::string key(
        t.view(sort_type == kByAddress ? tenant::TenantAddress : tenant::OwnerName));
    if (text::less(key, r.RangeStart) || text::less(r.RangeEnd, key)) return {};
    return key;
  }
  if (sort_type == kByAddress) {
    const std::string key = text::left(t.view(tenant::TenantAddress), 10);
    if (text::less(key, text::left(r.RangeStart, 10)) ||
        text::less(text::left(r.RangeEnd, 10), key)) {
      return {};
    }
    return key;
  }
  const std::string_view name =
      t.view(sort_type == kByOwnerName ? tenant::OwnerName : tenant::TenantName);
  if (sort_type == kByOwnerName && text::is_blank(name)) return {};
  std::string key;
  {
    // The surname key belongs to the shared-routine group.
    ErrorTraps::SharedRoutine group(s.traps);
    key = surname_key(name);
  }
  if (text::less(key, r.RangeStart) || text::less(r.RangeEnd, key)) return {};
  return key;
}

// Fills the table: every record that the run selects takes the next slot,
// which keeps its key and record number when the record lies in the range.
void select_properties(Session& s, const SortedRunFiles& files, SortTable& table) {
  const ReportState& r = s.report;
  int slot = 0;
  for (int record = 1; record <= table.slots(); ++record) {
    const RecordView t = s.files.peek(files.names, record);
    if (tenant::is_unused_name(t.view(tenant::TenantName))) continue;
    // An inactive record keeps no balance to filter on.
    if (!files.inactive && files.statements && r.options.BalanceFilter == "O" &&
        t.number(tenant::CurrentBalance) == 0) {
      continue;
    }
    ++slot;
    std::string key = sort_key(s, files, r.SortType, t);
    if (key.empty()) continue;
    const auto at = static_cast<std::size_t>(slot);
    table.keys[at] = std::move(key);
    // The record number is the property number of every set-up property; a
    // damaged PropertyNumber must not send the run to another record.
    table.numbers[at] = record;
  }
}

const char* sorting_notice(int sort_type) {
  switch (sort_type) {
    case kByAddress:
      return "SORTING BY PROPERTY ADDRESS - PLEASE WAIT";
    case kByTenantName:
      return "SORTING BY TENANT NAME - PLEASE WAIT";
    default:
      return "SORTING BY OWNER NAME - PLEASE WAIT";
  }
}

const char* listing_title(int sort_type) {
  switch (sort_type) {
    case kByAddress:
      return "********** TENANTS LISTED BY ADDRESS **********";
    case kByTenantName:
      return "********** TENANTS LISTED BY TENANT NAME **********";
    default:
      return "********** TENANTS LISTED BY OWNER NAME **********";
  }
}

void print_active_statement(Session& s, long) {
  print_single_statement(s);
}

}  // namespace

void sorted_run(Session& s) {
  SortedRunFiles files;
  files.statements = s.report.ReportChoice == kStatementRun;
  files.statement = print_active_statement;
  sorted_run(s, files);
}

void sorted_run(Session& s, const SortedRunFiles& files) {
  ReportState& r = s.report;
  if (r.SortType < kByAddress || r.SortType > kByOwnerName) return;
  Printer& p = s.printer;
  const bool statements = files.statements;
  open_report_file(s, files.names);

  const long slots = files.inactive ? s.files.count(files.names) : s.settings.max_property_number;
  SortTable table(static_cast<int>(slots));
  s.con.clear();
  if (files.inactive) {
    s.con.print_line("PRESS `Q' TO INTERRUPT PRINTING");
    s.con.print_line();
  }
  s.con.print_line(sorting_notice(r.SortType));
  s.con.show();  // the notice stands while the records are read and sorted
  r.ListedCount = 0;
  r.TotalBalanceDue = 0;
  select_properties(s, files, table);
  sort_slots(table);

  if (!files.inactive) show_printing_notice(s);
  if (!statements) {
    if (files.inactive) {
      inactive_report_heading(s);
    } else {
      report_date_line(s);
    }
    company_heading(s);
    p.at_column(17);
    p.print_line(listing_title(r.SortType));
    p.rule();
    p.newline();
    r.PageLineCount += 3;
  }

  // The records are read again, in sorted order, to print.
  SortedRunReader records(s.files, files.names, table);
  for (int slot = 1; slot <= table.slots(); ++slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (table.keys[at].empty()) continue;
    records.read(slot);
    printing_interrupt_check(s);
    if (printing_interrupted(s)) {
      r.RangeStart.clear();
      return;
    }
    if (statements) {
      files.statement(s, table.numbers[at]);
    } else {
      print_listing_entry(s, s.files.buffer(files.names));
      if (r.PageLineCount >= 56) {
        page_break(p, kListingBreakLines, kListingTopMargin);
        r.PageLineCount = 0;
      }
    }
    table.keys[at].clear();
    table.numbers[at] = 0;
  }

  p.newline();
  p.print_line("TENANTS LISTED: " + list_number(static_cast<float>(r.ListedCount)));
  r.ListedCount = 0;
  if (statements) {
    p.print_line("TOTAL BALANCE DUE: " + format_using(kMoneyFormat2, r.TotalBalanceDue));
    r.TotalBalanceDue = 0;
  }
  p.form_feed();
  r.RangeStart.clear();
}

}  // namespace rentora
