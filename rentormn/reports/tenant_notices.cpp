#include "rentormn/reports/tenant_notices.h"

#include <cmath>
#include <string>

#include "common/layouts.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/reports/balance_marker.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/reports/statement.h"
#include "rentormn/state/session.h"
#include "rentormn/report_common/company_heading.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/report_common/tenant_documents.h"

namespace rentora {
namespace {

std::string answer_to(Session& s, const char* question) {
  return text::upper(s.con.question(question, true));
}

// The property of a single page: a number from 1 to the capacity, or 0 when
// the user quits with "Q". Anything else (ENTER, 0, text, a number above the
// capacity) asks again.
int single_property_entry(Session& s) {
  const float max = static_cast<float>(s.settings.max_property_number);
  for (;;) {
    const std::string answer = answer_to(s, "ENTER P# OR `Q' TO QUIT");
    if (answer == "Q") return 0;
    // Property numbers are whole: a typed fraction stands for its nearest number.
    const float n = std::nearbyint(text::value_of(answer));
    if (n >= 1 && n <= max) return static_cast<int>(n);
  }
}

// The threshold of criterion "O".
float threshold_entry(Session& s, const NoticeKind& kind) {
  if (!kind.threshold_as_line) return s.con.number("Enter amount: $", false);
  for (;;) {
    const std::string typed = s.con.line("Enter amount: $");
    if (typed.find(',') == std::string::npos) return text::value_of(typed);
  }
}

// The questions of one pass. False when the user quits at the property number.
bool pass_questions(Session& s, const NoticeKind& kind, NoticeRun& run) {
  if (kind.asks_rent_charged) {
    run.rent_charged =
        answer_to(s, "Has the rent for this month been charged to the tenant(s) yet") == "Y";
  }
  run.statements = answer_to(s, kind.statement_question) != "N";
  open_report_file(s, Channel::Ledger);
  std::string mode;
  do {
    mode = answer_to(s, kind.mode_question);
  } while (mode != "A" && mode != "S");
  run.automatic = mode == "A";
  if (!run.automatic) {
    run.first = run.last = single_property_entry(s);
    return run.first != 0;
  }
  run.criterion =
      answer_to(s, "Criteria to use: (F)ull month due, (A)ny amount due, (O)ver specified amount");
  if (run.criterion == "O") run.threshold = threshold_entry(s, kind);
  run.first = 1;
  run.last = s.settings.max_property_number;
  return true;
}

// A record that takes a page: a set-up property with a tenant and a rent.
bool takes_page(const Record& t, int property) {
  return tenant::is_let_name(t.text(tenant::TenantName)) && t.number(tenant::MonthlyRent) != 0 &&
         tenant::holds_property(t, property);
}

// The tenant's statement after the page, on a page of its own that begins
// with ten empty lines. A single page first asks its comment lines.
void statement_after_page(Session& s, const NoticeKind& kind, const NoticeRun& run) {
  ReportState& r = s.report;
  statement_options_after_notices(s);
  r.ReportChoice = kind.report_choice;
  if (!run.automatic) comment_lines_entry(s);
  r.PageLineCount = 0;
  s.printer.blank_lines(10);
  r.PageLineCount = 10;
  r.StatementLineNumber = 1;
  r.RunningBalance = 0;
  print_single_statement(s);
  r.StatementLineNumber = 0;
  r.PageLineCount = 0;
}

// The pages of one pass. False when the user quits at the printing interrupt.
bool print_pass(Session& s, const NoticeKind& kind, const NoticeRun& run) {
  const Record& t = s.name();
  for (int property = run.first; property <= run.last; ++property) {
    s.files.read(Channel::Name, property);
    if (!takes_page(t, property)) continue;
    if (run.automatic &&
        !meets_criterion(run, t.number(tenant::CurrentBalance), t.number(tenant::MonthlyRent))) {
      continue;
    }
    // The page and its statement are one document of the tenant's.
    PrintedDocument document(s, tenant_document(s, t, kind.document_kind));
    kind.print_page(s, run);
    if (run.statements) statement_after_page(s, kind, run);
    document.end();
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return false;
  }
  return true;
}

}  // namespace

bool meets_criterion(const NoticeRun& run, float balance, float monthly_rent) {
  const double owed = -printed_cents(balance);
  if (run.criterion == "F") return owed >= printed_cents(monthly_rent);
  if (run.criterion == "A") return owed > 0;
  if (run.criterion == "O") return owed > printed_cents(run.threshold);
  return true;
}

void notice_page_top(Session& s, bool heading) {
  Printer& p = s.printer;
  if (!heading) {
    p.blank_lines(16);
    return;
  }
  p.blank_lines(2);
  company_heading(s);
  p.blank_lines(6);
}

void notice_signature_line(Session& s) {
  Printer& p = s.printer;
  p.at_column(10);
  p.print("BY:__________________________");
  p.at_column(50);
  // The date is written in by hand; the century is printed.
  p.print_line("________________20____");
}

void tenant_notices(Session& s, const NoticeKind& kind) {
  Console& con = s.con;
  s.report.ListedCount = 0;
  s.report.ReportChoice = kind.report_choice;
  open_report_file(s, Channel::Name);
  NoticeRun run;
  con.clear();
  run.heading =
      answer_to(s, "Do you want to print your company heading at top of report (Y/N)") == "Y";
  for (;;) {
    if (!pass_questions(s, kind, run)) return;
    report_date_entry(s);
    show_printing_notice(s);
    if (!print_pass(s, kind, run)) return;
    if (run.automatic) return;
    con.print_line();
    if (answer_to(s, "DO YOU WISH TO PRINT ANOTHER (Y/N)") != "Y") return;
    con.clear();
  }
}

}  // namespace rentora
