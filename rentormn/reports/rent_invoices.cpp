#include "rentormn/reports/rent_invoices.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "rentormn/reports/balance_marker.h"
#include "rentormn/report_common/tenant_documents.h"
#include "rentormn/reports/tenant_notices.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// A balance line of the invoice with its marker. The line is always ended
// here, marker or not, so that every invoice page keeps its 66 lines and the
// next invoice starts at the top of its form.
void balance_line(Printer& p, const char* label, float amount) {
  p.at_column(18);
  p.print(label + format_using(kInvoiceFormat, amount));
  if (shows_credit(amount)) p.print("  (CREDIT)");
  if (shows_debit(amount)) p.print("  (DEBIT)");
  p.newline();
}

}  // namespace

void print_invoice_page(Session& s, const NoticeRun& run) {
  Printer& p = s.printer;
  const Record& t = s.name();
  const auto& heading = s.settings.CompanyHeading;
  const float rent = t.number(tenant::MonthlyRent);
  // A rent already charged is taken out of the balance again: the invoice
  // shows the balance before this month's rent.
  const float balance = t.number(tenant::CurrentBalance);
  const float starting = run.rent_charged ? balance + rent : balance;

  notice_page_top(s, run.heading);
  p.at_column(10);
  p.print("TO:  " + t.text(tenant::TenantName));
  p.at_column(65);
  p.print_line("P#" + list_number(static_cast<float>(t.integer(tenant::PropertyNumber))));
  p.at_column(15);
  p.print_line(t.text(tenant::TenantAddress));
  p.at_column(15);
  p.print_line(t.text(tenant::TenantCityStZip));
  p.blank_lines(4);
  p.at_column(20);
  p.print_line("* * * *  R E N T   I N V O I C E  * * * *");
  p.blank_lines(2);
  for (const char* line : {"YOUR RENT IS NOW DUE. PLEASE PAY THE BALANCE INDICATED AT THE",
                           "ADDRESS BELOW.  PLEASE PUT YOUR FULL ADDRESS ON YOUR CHECK TO",
                           "INSURE PROPER CREDIT.  TIMELY PAYMENT OF RENT HELPS KEEP YOUR",
                           "CREDIT IN GOOD STANDING.  THANK YOU VERY MUCH.               "}) {
    p.at_column(10);
    p.print_line(line);
  }
  p.blank_lines(2);
  balance_line(p, "STARTING BALANCE    >", starting);
  p.blank_lines(1);
  p.at_column(18);
  p.print("MONTHLY RENT CHARGE >" + format_using(kInvoiceFormat, rent));
  p.at_column(51);
  p.print_line("< DUE DATE: " + t.text(tenant::RentDueDay));
  p.blank_lines(1);
  balance_line(p, "TOTAL AMOUNT DUE    >", starting - rent);
  p.document_balance(starting - rent);
  p.blank_lines(3);
  p.at_column(10);
  p.print_line("MAKE PAYMENT TO:");
  for (int k = 1; k <= 3; ++k) {
    p.at_column(10);
    p.print_line(heading[static_cast<std::size_t>(k)]);
  }
  p.blank_lines(2);
  notice_signature_line(s);
  p.blank_lines(19);
}

void rent_invoices(Session& s) {
  static constexpr NoticeKind kInvoices{
      .asks_rent_charged = true,
      .statement_question = "Do you want to print a statement after each invoice (Y/N)",
      .mode_question = "(A)utomatic or (S)ingle invoices",
      .threshold_as_line = true,
      .report_choice = 6,
      .document_kind = document_kind::kInvoice,
      .print_page = print_invoice_page,
  };
  tenant_notices(s, kInvoices);
}

}  // namespace rentora
