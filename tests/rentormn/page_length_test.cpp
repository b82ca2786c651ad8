// Every report printed over offices that reach each of its page rules, cut
// into the office's 66-line forms: each page of the report must start its
// own form at the line its layout puts first, no form may be wholly blank,
// and the print job must leave the paper at the top of a form. Where a page
// break's empty lines run past the end of a form they are the next form's top
// margin: the listings' later pages start on line 4, as their first does.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/layouts.h"
#include "rentormn/ledger/automatic_posting.h"
#include "rentormn/reports/account_summary.h"
#include "rentormn/reports/past_due_notices.h"
#include "rentormn/reports/rent_invoices.h"
#include "rentormn/reports/report_menu.h"
#include "rentormn/reports/tenant_listing.h"
#include "rentormn/reports/vacancy_report.h"
#include "support/fixtures.h"
#include "support/forms.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::Form;
using testing::forms_of;
using testing::let_property;
using testing::starting_balance;
using testing::tenant_named;
using testing::TestOffice;

constexpr const char* kDate = "12-23-26  10:30:15";
const std::string kContinued = std::string(29, ' ') + "CONTINUED:";

// The first text of a form: its line and how that line begins ("" = any).
struct Head {
  int line;
  std::string begins;
};

struct PageCase {
  const char* name;
  int capacity;
  std::function<void(TestOffice&)> office;  // records and answers
  void (*report)(Session&);
  std::vector<Head> forms;
};

std::vector<LineFields> payments(int n, const std::string& date = "12-01-26") {
  return std::vector<LineFields>(static_cast<std::size_t>(n),
                                 LineFields{1, "RENT PAYMENT", date, ""});
}

void tenants(TestOffice& o, int n, const std::string& name) {
  for (int p = 1; p <= n; ++p) o.build.tenant(p, tenant_named(name + " " + std::to_string(p)));
}

// A listing entry of 7 lines: the rent overflows its format, so the deposit
// runs past the column of "SS:", which goes to a row of its own.
TenantFields long_entry(int p) {
  TenantFields t = tenant_named("TENANT " + std::to_string(p));
  t.MonthlyRent = 123456;
  t.Deposit = "5000";
  return t;
}

TenantFields owing(int p) {
  TenantFields t = let_property();
  t.TenantName = "TENANT " + std::to_string(p);
  t.MonthlyRent = 450;
  return t;
}

// Key 3 of the report menu with the option answers, sort type, today's date
// and every property (or every name).
void statement_run_keys(TestOffice& o, const char* template_flag, const char* end_date,
                        const char* sort_type) {
  o.keys.type("3");
  o.keys.line(template_flag).line("S").line("").line(end_date).line("").line("").line("A");
  o.keys.type(sort_type);
  o.keys.line("").line("").line("");
  o.keys.type("7");
}

std::string describe(const std::vector<Form>& forms) {
  std::ostringstream out;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    out << "form " << i + 1 << ": " << forms[i].lines.size() << " lines"
        << (forms[i].fed ? " + form feed" : "") << ", first text on line "
        << forms[i].first_text_line() << ": \"" << forms[i].first_text() << "\"\n";
  }
  return out.str();
}

class ReportPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(ReportPages, EveryPageStartsItsOwnForm) {
  const PageCase& c = GetParam();
  TestOffice o(c.capacity);
  c.office(o);
  ASSERT_TRUE(o.run([&] { c.report(o.s); }));
  o.s.printer.end_job();
  const std::string out = o.printed();
  const std::vector<Form> forms = forms_of(out);
  SCOPED_TRACE(describe(forms));
  ASSERT_EQ(forms.size(), c.forms.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    SCOPED_TRACE("form " + std::to_string(i + 1));
    EXPECT_EQ(forms[i].first_text_line(), c.forms[i].line);
    EXPECT_EQ(forms[i].first_text().rfind(c.forms[i].begins, 0), 0u) << forms[i].first_text();
  }
  EXPECT_EQ(testing::form_line_at_end(out), 0);
}

const PageCase kCases[] = {
    // 8 entries on the first page (its heading counts 2 lines fewer than it
    // prints, so 3 of the break's 6 empty lines reach the next form), then 10
    // a page.
    {"listing_by_property_number",
     20,
     [](TestOffice& o) {
       tenants(o, 20, "TENANT");
       o.keys.type("1\r\r\r");
     },
     tenant_listing,
     {{4, kDate}, {4, "  9  TENANT 9 "}, {4, " 19  TENANT 19 "}}},
    // Three entries of 7 lines fill the first form exactly: the next page
    // still starts on line 4 of its form.
    {"listing_with_longer_entries",
     20,
     [](TestOffice& o) {
       tenants(o, 20, "TENANT");
       for (int p = 1; p <= 3; ++p) o.build.tenant(p, long_entry(p));
       o.keys.type("1\r\r\r");
     },
     tenant_listing,
     {{4, kDate}, {4, "  9  TENANT 9 "}, {4, " 19  TENANT 19 "}}},
    {"listing_by_tenant_name",
     20,
     [](TestOffice& o) {
       tenants(o, 20, "TENANT");
       o.keys.type("3\r").line("").line("");
     },
     tenant_listing,
     {{4, kDate}, {4, ""}, {4, ""}}},
    // 16 vacant properties on the first page, 20 on the next ones.
    {"vacancy_listing",
     20,
     [](TestOffice& o) {
       for (int p = 1; p <= 20; ++p) o.build.tenant(p, tenant_named("VACANT", "1 ELM"));
       o.keys.type("L").line("");
     },
     vacancy_report,
     {{4, kDate}, {4, "P# 17 "}}},
    // A one-page statement, one that continues at count 54, then the count.
    {"statement_range_run",
     2,
     [](TestOffice& o) {
       o.build.property(1, owing(1), payments(3));
       o.build.property(2, owing(2), payments(60));
       statement_run_keys(o, "N", "", "1");
     },
     report_printing_menu,
     {{4, kDate}, {4, kDate}, {5, kContinued}, {3, "TENANTS LISTED"}}},
    // The template moves to a new page when the last line reaches count 42,
    // also when the last record is hidden by the ending date.
    {"statement_template_pages",
     2,
     [](TestOffice& o) {
       o.build.property(1, owing(1), payments(25));
       std::vector<LineFields> hidden_last = payments(24);
       hidden_last.push_back(LineFields{1, "RENT PAYMENT", "12-20-26", ""});
       o.build.property(2, owing(2), hidden_last);
       statement_run_keys(o, "Y", "12-10-26", "1");
     },
     report_printing_menu,
     {{4, kDate}, {4, kDate}, {4, kDate}, {4, kDate}, {3, "TENANTS LISTED"}}},
    {"statement_sorted_run",
     2,
     [](TestOffice& o) {
       o.build.property(1, owing(1), payments(60));
       o.build.property(2, owing(2), payments(2));
       statement_run_keys(o, "N", "", "3");
     },
     report_printing_menu,
     {{4, kDate}, {5, kContinued}, {4, kDate}, {2, "TENANTS LISTED"}}},
    // A statement whose count ends at 64, one longer than its form, and the
    // summary sheet.
    {"account_summary_individual",
     2,
     [](TestOffice& o) {
       std::vector<LineFields> ends_at_64 = {starting_balance(0)};
       for (int i = 0; i < 30; ++i) ends_at_64.push_back({1, "RENT PAYMENT", "01-02-26", ""});
       o.build.property(1, tenant_named("MARY SMITH"), ends_at_64);
       std::vector<LineFields> long_one = {starting_balance(0)};
       for (int i = 0; i < 70; ++i) long_one.push_back({1, "RENT PAYMENT", "01-02-26", ""});
       o.build.property(2, tenant_named("JOE BLACK"), long_one);
       o.keys.line("").line("").line("").line("").line("A").line("I").line("");
     },
     account_summary_report,
     {{4, kDate}, {4, kDate}, {5, kContinued}, {4, kDate}}},
    // Invoices with a statement after each: the statement continues at 54.
    {"rent_invoices_with_statements",
     2,
     [](TestOffice& o) {
       TenantFields t = owing(1);
       o.build.property(1, t, payments(60, "12-01-26"));
       o.build.property(2, owing(2), {starting_balance(-450)});
       o.keys.line("N").line("N").line("Y").line("A").line("X").line("");
     },
     rent_invoices,
     {{17, "         TO:  TENANT 1"},
      {14, kDate},
      {5, kContinued},
      {17, "         TO:  TENANT 2"},
      {14, kDate}}},
    // Notices with a statement after each: 29 empty lines at count 54.
    {"past_due_notices_with_statements",
     2,
     [](TestOffice& o) {
       o.build.property(1, owing(1), payments(100));
       o.build.property(2, owing(2), {starting_balance(-450)});
       o.keys.line("N").line("Y").line("A").line("X").line("");
     },
     past_due_notices,
     {{17, "         TO:  ___"},
      {14, kDate},
      {20, ""},
      {14, ""},
      {8, ""},
      {17, "         TO:  ___"},
      {14, kDate}}},
    // 48 postings on the first page, 56 on the next ones; 7 of the first
    // break's 10 empty lines reach the next form.
    {"automatic_posting_report",
     110,
     [](TestOffice& o) {
       for (int p = 1; p <= 110; ++p) o.build.property(p, tenant_named("TENANT", "", 10), {});
       o.keys.line("").line("12-01-26").line("10").line("2").line("").line("").line("");
     },
     automatic_posting,
     {{4, kDate}, {8, " 49"}, {8, "105"}}},
};

INSTANTIATE_TEST_SUITE_P(Reports, ReportPages, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PageCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace rentora
