#include "rentormn/miscellaneous/outstanding_balances.h"

#include <array>
#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/range_entry.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

constexpr int kPairs = 9;  // income code k pairs with expense code k + 9

struct OutstandingRun {
  std::array<bool, kPairs + 1> selected{};  // per pair 1-9
  int first = 0;
  int last = 0;
  int listed = 0;
};

const std::string& description(Session& s, int code) {
  return s.settings.LedgerCodeDescription[static_cast<std::size_t>(code)];
}

// The questions before printing. False when the user leaves without a report.
bool outstanding_dialogue(Session& s, OutstandingRun& run) {
  Console& con = s.con;
  con.clear();
  for (int code = 10; code <= 18; ++code) {
    const std::string question =
        "LIST OUTSTANDING AMOUNTS FOR " + text::fit(description(s, code), 20) + " (Y/N)";
    for (;;) {
      const std::string answer = text::upper(con.question_after(question));
      if (answer == "Y" || answer == "N") {
        run.selected[static_cast<std::size_t>(code - kPairs)] = answer == "Y";
        break;
      }
    }
  }

  report_date_entry(s);

  con.print_line();
  const std::string scope =
      text::upper(con.question("Search (A)ll records or (S)pecific range", true));
  if (scope == "A") {
    run.first = 1;
    run.last = s.settings.max_property_number;
  } else if (scope == "S") {
    if (s.settings.max_property_number < 1) {
      // Without a capacity no property number can be accepted: nothing to search.
      run.first = 1;
      run.last = 0;
    } else {
      // Every ask, a refused number's too, begins with an empty row; an ending
      // number outside the capacity (ENTER, 0, a negative) is asked again
      // silently before it is held against the start.
      run.first = property_number_entry(s, "ENTER STARTING P# > ", 1, {}, EmptyRow::EveryAsk);
      run.last = property_number_entry(s, "ENTER ENDING P#   > ", run.first,
                                       "ENDING # TOO LOW!-TRY AGAIN...", EmptyRow::EveryAsk,
                                       TooLowCheck::AfterRange);
    }
  } else {
    return false;
  }

  con.print_line();
  return text::upper(con.question("PRESS `ENTER' TO START OR `Q' TO QUIT > ", false)) != "Q";
}

// The eighteen code sums of one ledger: a positive amount to the first income
// code of its exact description, any other amount to the first such expense
// code. Lines matching no code of their side (the starting balance) count
// nowhere.
std::array<float, 19> code_sums(Session& s, long first, long last) {
  std::array<float, 19> sums{};
  for (long record = first; record <= last; ++record) {
    s.files.read(Channel::Ledger, record);
    const Record& line = s.ledger_line();
    const float amount = line.number(ledger::Amount);
    const std::string text = line.text(ledger::Description);
    const int from = amount > 0 ? 1 : 10;
    for (int code = from; code < from + kPairs; ++code) {
      if (description(s, code) == text) {
        sums[static_cast<std::size_t>(code)] += amount;
        break;
      }
    }
  }
  return sums;
}

// One property of the range, its TenantRecord in the name buffer.
void list_property(Session& s, OutstandingRun& run, int property) {
  Printer& p = s.printer;
  const Record& t = s.name();
  if (!tenant::holds_property(t, property)) return;
  if (!tenant::is_let_name(t.text(tenant::TenantName))) return;
  const float balance = t.number(tenant::CurrentBalance);
  if (balance == 0) return;
  // A damaged LastLedgerRecord counts as no lines.
  const int lines = ledger_line_count(property, t.number(tenant::LastLedgerRecord));
  if (lines == 0) return;
  const long first = first_ledger_record(property);
  const auto sums = code_sums(s, first, first + lines - 1);

  float total = 0;
  bool printed = false;
  for (int k = 1; k <= kPairs; ++k) {
    if (!run.selected[static_cast<std::size_t>(k)]) continue;
    const float charged = sums[static_cast<std::size_t>(k + kPairs)];
    const float received = sums[static_cast<std::size_t>(k)];
    const float due = charged + received;
    if (due == 0) continue;
    p.print(description(s, k + kPairs) + format_using(kMoneyFormat1, charged));
    p.at_column(31);
    p.print(description(s, k) + format_using(kMoneyFormat1, received));
    p.at_column(63);
    p.print("AMT DUE:");
    p.at_column(71);
    p.print_line(format_using(kMoneyFormat1, due));
    total += due;
    printed = true;
  }
  if (!printed) return;

  s.files.read(Channel::Ledger, first);
  const float starting = s.ledger_line().number(ledger::Amount);
  p.at_column(71);
  p.print_line("---------");
  p.at_column(71);
  p.print_line(format_using(kMoneyFormat1, total));
  p.newline();
  p.print(list_number(static_cast<float>(t.integer(tenant::PropertyNumber))));
  p.at_column(6);
  p.print(t.text(tenant::TenantAddress) +
          " RENT:" + format_using(kMoneyFormat1, t.number(tenant::MonthlyRent)));
  p.at_column(49);
  p.print_line("STARTING BALANCE:" + format_using(kMoneyFormat1, starting));
  p.at_column(6);
  p.print(t.text(tenant::TenantName) + " DUE:" + t.text(tenant::RentDueDay) + " DEP:$" +
          t.text(tenant::Deposit));
  p.at_column(49);
  p.print_line("CURRENT BALANCE :" + format_using(kMoneyFormat1, balance) +
               (balance < 0 ? " (db)" : " (cr)"));
  p.rule();
  run.listed += 1;
}

}  // namespace

void outstanding_balance_search(Session& s) {
  OutstandingRun run;
  if (!outstanding_dialogue(s, run)) {
    s.files.close_all();
    return;
  }
  open_report_file(s, Channel::Name);
  open_report_file(s, Channel::Ledger);
  Printer& p = s.printer;
  report_date_line(s);
  company_heading(s);
  show_printing_notice(s);
  p.at_column(21);
  p.print("********** OUTSTANDING BALANCES **********");
  p.at_column(69);
  p.print_line("AMOUNT DUE");
  p.rule();

  for (int property = run.first; property <= run.last; ++property) {
    s.files.read(Channel::Name, property);
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return;
    list_property(s, run, property);
  }
  p.print_line("OUTSTANDING BALANCES: " + list_number(static_cast<float>(run.listed)));
  p.form_feed();
  s.files.close_all();
}

}  // namespace rentora
