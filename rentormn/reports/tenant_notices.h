#pragma once
// The run shared by the rent invoices and the past due notices: one page per
// rented property, for one property at a time (single) or for every property
// that meets a criterion (automatic), each page followed by the tenant's
// statement when asked for. What tells the two apart is a NoticeKind.
#include <string>

namespace rentora {

class Session;

// The answers of one run of invoices or notices.
struct NoticeRun {
  bool heading = false;       // the company heading at the top of every page
  bool rent_charged = false;  // invoices: this month's rent is on the ledgers already
  bool statements = true;     // a statement after every page
  bool automatic = false;     // "A": the whole office by the criterion; "S": one property
  std::string criterion;      // "F" full month due, "A" any amount due, "O" over the threshold
  float threshold = 0;
  int first = 0;  // property range of the pass
  int last = 0;
};

// What sets the invoices and the notices apart.
struct NoticeKind {
  bool asks_rent_charged;          // the rent-charged question on every pass
  const char* statement_question;  // "Do you want to print a statement ... (Y/N)"
  const char* mode_question;       // "(A)utomatic or (S)ingle ..."
  // The threshold of "O" as a line, asked again while it holds a comma; else a number entry.
  bool threshold_as_line;
  int report_choice;  // ReportChoice of the statements that follow the pages
  const char* document_kind;  // what a page and its statement are as a document
  // Prints the page of the TenantRecord in the name buffer.
  void (*print_page)(Session& s, const NoticeRun& run);
};

// Runs the invoices or notices from the heading question to the end of the
// last pass.
void tenant_notices(Session& s, const NoticeKind& kind);

// True when an automatic run prints the page of a tenant with this balance
// and rent (a negative balance is owed): "F" when a full month's rent or
// more is owed, "A" when anything is owed, "O" when more than the threshold
// is owed, and always for any other criterion. Amounts are compared to the
// cent, as they print.
bool meets_criterion(const NoticeRun& run, float balance, float monthly_rent);

// The top 16 lines of a page: two empty lines, the company heading and six
// empty lines, or 16 empty lines when the heading is left off, so that the
// body stands at the same height on letterhead.
void notice_page_top(Session& s, bool heading);

// The signature line that closes a page.
void notice_signature_line(Session& s);

}  // namespace rentora
