#include "rentormn/ledger/automatic_posting.h"

#include <cmath>
#include <string>
#include <string_view>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "domain/ledger_append.h"
#include "domain/ledger_codes.h"
#include "rentormn/ledger/ledger_code_entry.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/page_break.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// What the run posts to every active ledger.
enum class PostingChoice {
  SetAmount = 1,
  RentAmount = 2,
  PercentOfRent = 3,
  PercentOfBalanceDue = 4
};

struct PostingParameters {
  std::string date;  // "MM-DD-YY"
  LedgerCodeChoice code;
  PostingChoice choice = PostingChoice::SetAmount;
  float set_amount = 0;
  float fraction = 0;  // the typed percent x 0.01
  std::string remark;  // at most 11 characters, possibly empty
};

// The report's page: a page holds 60 counted lines; the line that goes past
// them ends the page with 10 empty lines and the next page counts from 5. The
// first page (a heading that prints 15 lines and counts 13, then 48 postings)
// has 63 lines then, so 3 of the 10 end the form and 7 are the next form's top
// margin; a later page's 56 postings end 3 lines short of its form again.
constexpr int kPageLines = 60;
constexpr int kNextPageStart = 5;
constexpr int kBreakLines = 10;
constexpr int kTopMargin = 7;

// Step 1: the warning. False when the user quits.
bool warning_screen(Session& s) {
  Console& con = s.con;
  con.clear();
  con.at_column(29);
  con.bar();
  con.print(" *** WARNING *** ");
  con.normal();
  con.newline();
  con.print_line();
  con.print_line();
  for (const char* row : {"THIS WILL MAKE A POSTING TO EACH PROPERTY SPECIFIED - YOU MAY POST",
                          "A FLAT AMOUNT, OR CHARGE THE MONTHLY PAYMENT AMOUNT SET UP IN EACH",
                          "LEDGER. BE SURE ALL PAYMENT AMOUNTS ARE CORRECT BEFORE STARTING -"}) {
    con.at_column(8);
    con.print_line(row);
  }
  con.print_line();
  con.at_column(18);
  con.bar();
  const std::string answer =
      text::upper(con.question(" PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT ", true));
  con.normal();
  return answer != "Q";
}

// Step 2: the date of every posting of the run, exactly 8 characters.
std::string posting_date(Session& s) {
  Console& con = s.con;
  std::string date;
  do {
    con.clear();
    date = con.line("ENTER DATE TO BE USED FOR ALL POSTINGS (MM-DD-YY) > ");
  } while (date.size() != 8);
  return text::replace_all(date, '/', '-');
}

// Step 3: the ledger code, under the code table. False for a code outside 1-18.
bool choose_ledger_code(Session& s, PostingParameters& run) {
  Console& con = s.con;
  con.locate(1, 53);
  con.print_line(run.date);
  con.print_line();
  show_ledger_code_table(s);
  con.print_line();
  ledger_code_entry(s, "ENTER LEDGER CODE TO USE > ", run.code);
  return is_ledger_code(run.code.code);
}

// Step 4: what to post, and its amount or percentage, on the one-row window.
void choose_posting(Session& s, PostingParameters& run) {
  Console& con = s.con;
  for (;;) {
    con.print_line();
    con.print_line("1  -  POST SET AMOUNT");
    con.print_line("2  -  POST RENT AMOUNT");
    con.print_line("3  -  POST % OF RENT AMOUNT");
    con.print_line("4  -  POST % OF CURRENT BALANCE DUE");
    con.set_window(25, 25);
    con.print_line();
    const std::string answer = con.question("SELECT ONE NUMBER > ", false);
    if (answer == "1") {
      run.choice = PostingChoice::SetAmount;
      run.set_amount = con.number("ENTER AMOUNT TO POST > $", false);
      return;
    }
    if (answer == "2") {
      run.choice = PostingChoice::RentAmount;
      return;
    }
    if (answer == "3") {
      run.choice = PostingChoice::PercentOfRent;
      run.fraction = con.number("ENTER % OF RENT TO USE > %", false) * 0.01f;
      return;
    }
    if (answer == "4") {
      run.choice = PostingChoice::PercentOfBalanceDue;
      run.fraction = con.number("ENTER % OF BALANCE DUE > %", false) * 0.01f;
      return;
    }
    con.bell();
  }
}

// Step 5: the remark of every posting, typed over the 11-asterisk guide.
std::string posting_remark(Session& s) {
  Console& con = s.con;
  con.whole_window();
  std::string remark;
  do {
    con.locate(25, 1);
    con.print("ENTER REMARK IF DESIRED > ***********");
    con.locate(25, 27);
    remark = con.line("");
  } while (remark.size() > 11);
  return remark;
}

// Step 6: the last word before anything is written. False when the user quits.
bool caution_screen(Session& s, const PostingParameters& run) {
  Console& con = s.con;
  con.clear();
  con.bar();
  con.print_line(
      " CAUTION: YOU ARE ABOUT TO MAKE AN AUTOMATIC POSTING TO EACH ACTIVE LEDGER      ");
  con.print_line(
      " DATE : " + run.date + "      DESCRIPTION: " + text::fit(run.code.description, 20) +
      "      REMARK: " + (run.remark.empty() ? "(NO REMARK)" : text::fit(run.remark, 11)));
  con.normal();
  const std::string answer =
      text::upper(con.question("PRESS `ENTER' TO BEGIN OR `Q' TO QUIT", true));
  if (text::starts_with(answer, "Q")) {
    con.whole_window();
    return false;
  }
  return true;
}

// The amount for the tenant record in the name buffer, signed by the code:
// an expense code always charges, an income code keeps the computed sign.
// Computed and kept in single precision, never rounded.
float posting_amount(Session& s, const PostingParameters& run) {
  const Record& t = s.name();
  float amount = 0;
  switch (run.choice) {
    case PostingChoice::SetAmount:
      amount = run.set_amount;
      break;
    case PostingChoice::RentAmount:
      amount = t.number(tenant::MonthlyRent);
      break;
    case PostingChoice::PercentOfRent: {
      const float rent = t.number(tenant::MonthlyRent);
      amount = rent != 0 ? rent * run.fraction : 0.0f;
      break;
    }
    case PostingChoice::PercentOfBalanceDue: {
      const float balance = t.number(tenant::CurrentBalance);
      amount = balance < 0 ? balance * run.fraction : 0.0f;
      break;
    }
  }
  if (is_expense_code(run.code.code)) amount = -std::fabs(amount);
  return amount;
}

// True for a set-up property with a tenant: record r holds property r, and
// its name is neither "EMPTY" nor "VACANT".
bool active_ledger(const Record& t, int r) {
  return tenant::holds_property(t, r) && tenant::is_let_name(t.view(tenant::TenantName));
}

void print_report_heading(Session& s) {
  Printer& p = s.printer;
  report_date_entry(s);
  report_date_line(s);
  company_heading(s);
  p.at_column(15);
  p.print_line("********** AUTO POSTING REPORT **********");
  p.print(std::string(80, '-'));
  p.newline();
  s.report.PageLineCount += 3;
}

// `what` is the line's end, the same on every line of the run: the code's
// description and the remark.
void print_report_line(Session& s, const PostingParameters& run, std::string_view what, int r,
                       float amount) {
  Printer& p = s.printer;
  p.print(format_using(kMoneyFormat3, static_cast<float>(r)));
  p.at_column(6);
  p.print(run.date);
  p.at_column(16);
  p.print(format_using(kMoneyFormat1, amount));
  p.at_column(27);
  p.print(what);
  p.newline();
  if (++s.report.PageLineCount > kPageLines) {
    page_break(p, kBreakLines, kTopMargin);
    s.report.PageLineCount = kNextPageStart;
  }
}

// The postings to every property, adding each to `total`; false when the
// user interrupts the run. Each posting is complete (ledger line, then
// LastLedgerRecord and CurrentBalance) before the next property is read, so a
// run given up part way keeps every posting made so far. The run is one
// operation on the files: a crash undoes the whole run, so that it is either
// posted or to be made again.
bool post_every_property(Session& s, const PostingParameters& run, float& total) {
  Console& con = s.con;
  RecordFiles::Run postings(s.files);
  NewLedgerLine posting{0, text::fit(run.code.description, 20), run.date, run.remark};
  const std::string report_what = posting.description + "  " + run.remark;
  for (int r = 1; r <= s.settings.max_property_number; ++r) {
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return false;
    s.files.read(Channel::Name, r);
    Record& t = s.name();
    if (!active_ledger(t, r)) continue;
    con.clear();
    const float amount = posting_amount(s, run);
    if (amount == 0) continue;
    con.print("POSTING TO TENANT: ");
    con.locate(1, 20);
    con.print(t.view(tenant::TenantName));
    con.print(" AMOUNT POSTED: $");
    con.print_line(list_number(amount));
    posting.amount = amount;
    if (!append_ledger_line(s.files, r, posting, BalanceUpdate::AddAmount)) {
      con.print_line("LEDGER IS FULL");
      con.pause(2000);
      continue;
    }
    total += amount;
    ++s.report.ListedCount;
    print_report_line(s, run, report_what, r, amount);
  }
  return true;
}

void post_to_every_ledger(Session& s, const PostingParameters& run) {
  Console& con = s.con;
  Printer& p = s.printer;
  s.files.open(Channel::Name);
  s.files.open(Channel::Ledger);
  s.report.PageLineCount = 0;
  s.report.ListedCount = 0;
  float total = 0;
  print_report_heading(s);
  if (!post_every_property(s, run, total)) {
    // The check has closed the files and ejected the page; no total.
    con.whole_window();
    return;
  }
  p.newline();
  p.print_line("TOTAL AMOUNT POSTED: " + format_using(kMoneyFormat1, total));
  con.clear();
  con.print("ALL LEDGERS POSTED");
  con.pause(2000);
  p.form_feed();
  con.whole_window();
  s.files.close_all();
}

}  // namespace

void automatic_posting(Session& s) {
  if (!warning_screen(s)) return;
  PostingParameters run;
  run.date = posting_date(s);
  if (!choose_ledger_code(s, run)) return;
  choose_posting(s, run);
  run.remark = posting_remark(s);
  if (!caution_screen(s, run)) return;
  post_to_every_ledger(s, run);
}

}  // namespace rentora
