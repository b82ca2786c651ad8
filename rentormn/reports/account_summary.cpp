#include "rentormn/reports/account_summary.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/ledger_codes.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/range_entry.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/reports/tenant_block.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

constexpr int kCodes = 18;

// What the dialogue asked, and the totals the run gathers.
struct SummaryRun {
  std::string start_date;  // "MM-DD"
  std::string end_date;
  int first = 0;  // property range
  int last = 0;
  std::string mode;                             // "S": the summary sheet only
  std::array<float, kCodes + 1> grand_total{};  // per code 1-18, over all properties

  bool individual() const { return mode != "S"; }
};

// A ledger line of a code list, as it was read when classified: the list
// prints from it, reading nothing twice.
struct Posting {
  std::array<std::uint8_t, ledger::kLength> bytes;
  float amount;
  std::string_view field(Field f) const { return RecordView(bytes.data()).view(f); }
};

// One side of a property's classification: the ledger lines of each code,
// in ledger order.
using CodeLists = std::array<std::vector<Posting>, kCodes + 1>;

// The five characters of a month and day ("MM-DD") at `p` as a number in
// the order of their text.
std::uint64_t month_day_order(const char* p) {
  return static_cast<std::uint64_t>(text::words::ordered_4(p)) << 8 |
         static_cast<unsigned char>(p[4]);
}

bool is_quit(const std::string& answer) {
  return text::upper(answer) == "Q";
}

// The date entry of the dialogue: the default shown, then "MM-DD" typed (with
// "/" accepted for "-") or ENTER for the default.
std::string month_day_entry(Session& s, const std::string& fallback, const char* prompt) {
  Console& con = s.con;
  for (;;) {
    con.print(fallback);
    std::string answer = con.line(prompt);
    if (answer.empty()) return fallback;
    if (answer.size() != 5) continue;
    answer = text::replace_all(answer, '/', '-');
    if (answer[2] == '-') return answer;
  }
}

// Screens 1-9. False when the user quits at one of the prompts.
bool summary_dialogue(Session& s, SummaryRun& run) {
  Console& con = s.con;
  ReportState& r = s.report;
  con.clear();
  r.ReportChoice = 0;
  r.ListedCount = 0;
  r.PageLineCount = 0;
  con.bar();
  con.print_line(" THIS MENU WILL PRINT A REPORT THAT CATEGORIZES INCOME AND EXPENSE POSTINGS  ");
  con.print_line(" FOR ALL PROPERTES OR A RANGE OF PROPERTIES BETWEEN TWO USER ENTERED DATES - ");
  con.normal();
  con.print_line();
  con.print_line();
  if (is_quit(con.line("PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT > "))) return false;

  report_date_entry(s);

  con.print_line();
  run.start_date = month_day_entry(s, "01-01", "  ENTER SEARCH START DATE (MM-DD): ");
  con.print_line();
  const std::string report_month_day = text::left(r.ReportDate, 5);
  for (;;) {
    run.end_date = month_day_entry(s, report_month_day, "  ENTER SEARCH ENDING DATE (MM-DD): ");
    if (!text::less(run.end_date, run.start_date)) break;
    con.print_line("ENDING DATE TOO LOW!-TRY AGAIN");
  }

  con.print_line();
  for (;;) {
    const std::string answer =
        text::upper(con.question("Search (A)ll records or (S)pecific range", true));
    if (answer == "A") {
      run.first = 1;
      run.last = s.settings.max_property_number;
      break;
    }
    if (answer == "S") {
      if (s.settings.max_property_number < 1) {
        // Without a capacity no property number can be accepted: nothing to search.
        run.first = 1;
        run.last = 0;
        break;
      }
      con.print_line();
      run.first = property_number_entry(s, "ENTER STARTING P# > ", 1);
      con.print_line();
      run.last = property_number_entry(s, "ENTER ENDING P#   > ", run.first,
                                       "ENDING # TOO LOW!-TRY AGAIN..");
      break;
    }
  }
  r.StartPropertyNumber = run.first;

  con.clear();
  con.bar();
  con.print_line(" SEARCH PROPERTIES " + list_number(static_cast<float>(run.first)) + " THROUGH " +
                 list_number(static_cast<float>(run.last)) + " BETWEEN      ");
  con.print_line(run.start_date + " AND " + run.end_date + " FOR INCOME AND EXPENSE POSTINGS ");
  con.normal();
  con.print_line();
  run.mode = text::upper(
      con.question("DO YOU WISH TO PRINT INDIVIDUAL STATEMENTS OR SUMMARY SHEET ONLY (I/S)", true));
  con.print_line();
  return !is_quit(con.line("PRESS `ENTER' TO START OR `Q' TO QUIT > "));
}

// This report's own check before each property. True when the user quits:
// the count of statements so far is printed and the page ejected.
bool summary_interrupted(Session& s) {
  const auto k = s.con.poll();
  if (!k || (*k != 'Q' && *k != 'q')) return false;
  Console& con = s.con;
  con.clear();
  const std::string answer = text::upper(
      con.question("PRINTING INTERRUPTED...PRESS `Q' TO QUIT OR `ENTER' TO RESUME", true));
  if (answer != "Q") {
    con.clear();
    con.print_line("PRINTING ...");
    con.show();
    return false;
  }
  Printer& p = s.printer;
  p.blank_lines(2);
  p.print_line("TENANTS LISTED: " + list_number(static_cast<float>(s.report.ListedCount)));
  s.report.ListedCount = 0;
  p.form_feed();
  return true;
}

// The head of an individual statement, for the TenantRecord in the name buffer.
void print_statement_header(Session& s) {
  Printer& p = s.printer;
  ReportState& r = s.report;
  report_date_line(s);
  p.at_column(70);
  p.print_line("P#" + list_number(static_cast<float>(s.name().integer(tenant::PropertyNumber))));
  company_heading(s);
  p.at_column(20);
  p.print_line("********** ACCOUNT SUMMARY REPORT **********");
  p.rule();
  r.PageLineCount += print_tenant_block(s, TenantBlock::Full);
  r.ListedCount += 1;
  p.newline();
  r.PageLineCount += 5;
}

// Sorts the property's ledger lines dated within the run's dates into the
// code lists: a positive amount to the first income code with its exact
// description, any other amount to the first such expense code. Lines that
// match no code of their side are left out.
void classify(Session& s, const SummaryRun& run, long first, long last, CodeLists& lists,
              LedgerCodeMatcher& codes) {
  for (auto& list : lists) list.clear();
  // Dates of five characters, as the dialogue gives them, compare as numbers
  // in their text order.
  constexpr std::size_t kMonthDay = 5;
  const bool five = run.start_date.size() == kMonthDay && run.end_date.size() == kMonthDay;
  const std::uint64_t start = five ? month_day_order(run.start_date.data()) : 0;
  const std::uint64_t end = five ? month_day_order(run.end_date.data()) : 0;
  for (long record = first; record <= last; ++record) {
    const RecordView line = s.files.peek(Channel::Ledger, record);
    const std::string_view month_day = line.view(ledger::TransactionDate).substr(0, kMonthDay);
    if (five) {
      const std::uint64_t date = month_day_order(month_day.data());
      if (date < start || end < date) continue;
    } else if (text::less(month_day, run.start_date) || text::less(run.end_date, month_day)) {
      continue;
    }
    const float amount = line.number(ledger::Amount);
    const int k = codes.code_of(amount, line.view(ledger::Description));
    if (k == 0) continue;
    Posting& posting = lists[static_cast<std::size_t>(k)].emplace_back();
    std::memcpy(posting.bytes.data(), line.data(), ledger::kLength);
    posting.amount = amount;
  }
}

// An individual statement longer than its form goes on to the next one,
// under the tenant again, as the tenant statements do: before an element of
// `lines` lines that would leave no room for "(CONTINUED ON NEXT PAGE)"
// (no room is needed after the `last` element).
void continue_on_next_form(Session& s);

void keep_on_form(Session& s, int lines, bool last = false) {
  if (s.printer.page_line() + lines + (last ? 0 : 2) <= PagePosition::kFormLines) return;
  continue_on_next_form(s);
}

// The statement goes on to the next form (kept out of the lines' way).
[[gnu::noinline]] void continue_on_next_form(Session& s) {
  Printer& p = s.printer;
  p.newline();
  p.at_column(30);
  p.print_line("(CONTINUED ON NEXT PAGE)");
  p.fill_page();
  p.blank_lines(4);
  p.at_column(30);
  p.print_line("CONTINUED:");
  p.blank_lines(2);
  print_tenant_block(s, TenantBlock::Full);
  p.newline();
}

struct Section {
  int first_code;
  int last_code;
  const char* nothing;  // when no code of the side has a posting
  const char* header;   // before the dates
  const char* closing;  // after the side's total
  bool income;          // subtotal lines for positive (else negative) subtotals
};

constexpr Section kIncome{.first_code = 1,
                          .last_code = 9,
                          .nothing = "NO INCOME THIS PERIOD",
                          .header = "INCOME ",
                          .closing = " < *** TOTAL INCOME ***",
                          .income = true};
constexpr Section kExpenses{.first_code = 10,
                            .last_code = 18,
                            .nothing = "NO EXPENSES THIS PERIOD",
                            .header = "EXPENSES ",
                            .closing = " < *** TOTAL EXPENSES ***",
                            .income = false};

// Totals one side's postings into the grand totals and, on an individual
// statement, prints them code by code.
void print_section(Session& s, SummaryRun& run, const CodeLists& lists, const Section& side) {
  Printer& p = s.printer;
  ReportState& r = s.report;
  const bool individual = run.individual();
  bool any = false;
  for (int k = side.first_code; k <= side.last_code; ++k) {
    if (!lists[static_cast<std::size_t>(k)].empty()) any = true;
  }
  if (individual) {
    if (!any) {
      keep_on_form(s, 1);
      p.print_line(side.nothing);
      r.PageLineCount += 1;
      return;
    }
    keep_on_form(s, 2);
    p.newline();
    p.print_line(side.header + run.start_date + " TO " + run.end_date);
    r.PageLineCount += 2;
  }
  float side_total = 0;
  for (int k = side.first_code; k <= side.last_code; ++k) {
    const auto& list = lists[static_cast<std::size_t>(k)];
    if (list.empty()) continue;
    float subtotal = 0;
    for (const Posting& posting : list) {
      const float amount = posting.amount;
      run.grand_total[static_cast<std::size_t>(k)] += amount;
      if (!individual) continue;
      keep_on_form(s, 1);
      p.print_line_of({
          {8, posting.field(ledger::TransactionDate)},
          {17, FormattedNumber(kMoneyFormat1, amount)},
          {27, posting.field(ledger::Description)},
          {48, posting.field(ledger::Remark)},
      });
      r.PageLineCount += 1;
      subtotal += amount;
    }
    if (!individual) continue;
    if (list.size() >= 2 && (side.income ? subtotal > 0 : subtotal < 0)) {
      keep_on_form(s, 2);
      p.at_column(18);
      p.print_line("--------");
      p.at_column(17);
      p.print(format_using(kMoneyFormat1, subtotal));
      p.at_column(27);
      p.print_line("< TOTAL");
      r.PageLineCount += 2;
    }
    keep_on_form(s, 1);
    p.newline();
    r.PageLineCount += 1;
    side_total += subtotal;
  }
  if (individual) {
    keep_on_form(s, 2);
    p.at_column(15);
    p.print_line(format_using(kMoneyFormat2, side_total) + side.closing);
    p.newline();
    r.PageLineCount += 2;
  }
}

// One property of the range: skipped when vacant, free or without ledger
// lines; otherwise classified, totalled and, in individual mode, printed on
// a page of its own.
void summarise_property(Session& s, SummaryRun& run, int property, CodeLists& lists,
                        LedgerCodeMatcher& codes) {
  Printer& p = s.printer;
  ReportState& r = s.report;
  s.files.read(Channel::Name, property);
  const std::string name = s.name().text(tenant::TenantName);
  if (!tenant::is_let_name(name)) return;
  // A LastLedgerRecord outside the property's own block counts as no lines:
  // the report never reads another property's ledger.
  const int lines = ledger_line_count(property, s.name().number(tenant::LastLedgerRecord));
  if (lines == 0) return;
  const long first = first_ledger_record(property);
  const long last = first + lines - 1;

  if (run.individual()) print_statement_header(s);
  classify(s, run, first, last, lists, codes);
  print_section(s, run, lists, kIncome);
  print_section(s, run, lists, kExpenses);
  if (!run.individual()) return;

  s.files.read(Channel::Ledger, first);
  keep_on_form(s, 4, true);
  p.newline();
  p.print_line("STARTING BALANCE: " +
               format_using(kMoneyFormat1, s.ledger_line().number(ledger::Amount)));
  p.newline();
  p.print_line("CURRENT BALANCE : " +
               format_using(kMoneyFormat1, s.name().number(tenant::CurrentBalance)));
  r.PageLineCount += 4;
  // The statement's last form is completed to its end; a statement that ended
  // on the form's last line leaves no empty form behind.
  p.fill_page();
  r.PageLineCount = 0;
}

void print_summary_sheet(Session& s, const SummaryRun& run) {
  Printer& p = s.printer;
  const auto& descriptions = s.settings.LedgerCodeDescription;
  report_date_line(s);
  company_heading(s);
  p.print_line("SUMMARY OF INCOME/EXPENSES");
  p.rule();
  p.newline();
  p.blank_lines(2);
  p.print_line("PROPERTIES" + list_number(static_cast<float>(run.first)) + "THROUGH" +
               list_number(static_cast<float>(run.last)) + "AND DATES " + run.start_date +
               " THROUGH " + run.end_date);
  p.blank_lines(2);

  auto code_line = [&](int k, const std::string& number) {
    const auto at = static_cast<std::size_t>(k);
    p.print_line(number + text::fit(descriptions[at], 20) +
                 format_using(kMoneyFormat2, run.grand_total[at]));
  };
  float income = 0;
  for (int k = 1; k <= 9; ++k) {
    code_line(k, std::to_string(k) + "  ");
    income += run.grand_total[static_cast<std::size_t>(k)];
  }
  p.at_column(25);
  p.print_line("==========");
  p.print_line("TOTAL INCOME LISTED:   " + format_using(kMoneyFormat2, income));
  p.newline();

  float expenses = 0;
  for (int k = 10; k <= kCodes; ++k) {
    code_line(k, std::to_string(k) + " ");
    expenses += run.grand_total[static_cast<std::size_t>(k)];
  }
  p.at_column(25);
  p.print_line("==========");
  p.print_line("TOTAL EXPENSES LISTED: " + format_using(kMoneyFormat2, expenses));
  p.newline();

  p.print_line("DIFFERENCE: " + format_using(kMoneyFormat2, income + expenses));
  p.form_feed();
}

}  // namespace

void account_summary_report(Session& s) {
  ReportState& r = s.report;
  open_report_file(s, Channel::Name);
  SummaryRun run;
  if (summary_dialogue(s, run)) {
    show_printing_notice(s);
    open_report_file(s, Channel::Ledger);
    r.PageLineCount = 0;
    CodeLists lists;
    LedgerCodeMatcher codes(s.settings.LedgerCodeDescription);
    bool quit = false;
    for (int property = run.first; property <= run.last && !quit; ++property) {
      quit = summary_interrupted(s);
      if (!quit) summarise_property(s, run, property, lists, codes);
    }
    if (!quit) print_summary_sheet(s, run);
  }
  // The dates, range and mode end with the report.
  r.StartPropertyNumber = 0;
  s.files.close_all();
}

}  // namespace rentora
