/*
 * Prints past due notices by handing the shared tenant_notices run a fixed description of the
 * document. The description carries the prompts and a pointer to print_notice_page, which lays out
 * one page. The page takes its tenant from the name buffer, so the record must be read before the
 * call.
 */
#include "rentormn/reports/past_due_notices.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "rentormn/report_common/tenant_documents.h"
#include "rentormn/reports/tenant_notices.h"
#include "rentormn/state/session.h"

namespace rentora {

void print_notice_page(Session& s, const NoticeRun& run) {
  Printer& p = s.printer;
  const Record& t = s.name();
  notice_page_top(s, run.heading);
  p.at_column(10);
  p.print("TO:  " + std::string(33, '_'));
  p.at_column(68);
  p.print_line("P#" + list_number(static_cast<float>(t.integer(tenant::PropertyNumber))));
  p.at_column(15);
  p.print_line(t.text(tenant::TenantAddress));
  p.at_column(15);
  p.print_line(t.text(tenant::TenantCityStZip));
  p.at_column(15);
  p.print_line("MONTHLY RENT: $" + list_number(t.number(tenant::MonthlyRent)) +
               " DUE DATE: " + t.text(tenant::RentDueDay));
  p.blank_lines(3);
  p.at_column(28);
  p.print_line("**** PAST DUE NOTICE ****");
  p.blank_lines(2);
  for (const char* line : {"YOUR ACCOUNT WITH US IS SERIOUSLY PAST DUE.   THIS IS THE FINAL",
                           "NOTICE YOU WILL RECEIVE BEFORE EVICTION PROCEEDINGS BEGIN.   IN",
                           "ADDITION TO THE FULL PAST DUE AMOUNT PLUS LATE CHARGES, YOU MAY",
                           "ALSO BE LIABLE FOR ALL LEGAL COSTS AND OTHER EXPENSES INCURRED."}) {
    p.at_column(10);
    p.print_line(line);
  }
  p.blank_lines(2);
  p.at_column(10);
  p.print_line(s.settings.CompanyHeading[1]);
  p.blank_lines(3);
  notice_signature_line(s);
  // The lines printed directly here come to 49, these 29 included; notice_page_top and
  // notice_signature_line make up the rest of the 66. A line added above must come off these 29.
  p.blank_lines(29);
}

void past_due_notices(Session& s) {
  // The notice page uses only the heading of the run, while the invoice page also needs the rent
  // charged answer for its starting balance.
  static constexpr NoticeKind kNotices{
      .asks_rent_charged = false,
      .statement_question = "Do you want to print a statement after the notice (Y/N)",
      .mode_question = "(A)utomatic or (S)ingle notices",
      .threshold_as_line = false,
      .report_choice = 5,
      .document_kind = document_kind::kPastDueNotice,
      .print_page = print_notice_page,
  };
  tenant_notices(s, kNotices);
}

}  // namespace rentora
