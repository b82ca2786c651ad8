/*
 * Lays out one tenant record on the printer as a short block, a full block or a listing entry,
 * each closed by a rule of 80 dashes. The full block and the listing entry share their first five
 * lines. Block printing returns the number of lines used and leaves the report counters alone,
 * whereas a listing entry adds to them itself. The overloads without a record print whatever the
 * name buffer holds, so the wanted record must be read first.
 */
#include "rentormn/rnreport/tenant_block.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// The first five lines of the full block and of the listing entry.
void print_tenant_and_owner_lines(Session& s, const Record& t) {
  Printer& p = s.printer;
  p.print(format_using(kMoneyFormat3, static_cast<float>(t.integer(tenant::PropertyNumber))));
  p.at_column(6);
  p.print(t.view(tenant::TenantName));
  // The six characters of "OWNER:" fill columns 48 to 53, so the name starts at 54, in line with
  // the owner's details below.
  p.at_column(48);
  p.print("OWNER:");
  p.print_line(t.view(tenant::OwnerName));
  p.at_column(6);
  p.print(t.view(tenant::TenantAddress));
  p.at_column(32);
  p.print("HP:");
  p.print(t.view(tenant::HomePhone));
  p.at_column(54);
  p.print_line(t.view(tenant::OwnerAddress));
  p.at_column(6);
  p.print(t.view(tenant::TenantCityStZip));
  p.at_column(32);
  p.print("WP:");
  p.print(t.view(tenant::WorkPhone));
  p.at_column(54);
  p.print_line(t.view(tenant::OwnerCityStZip));
  p.at_column(6);
  p.print("RENT:");
  // Rent is a number and needs formatting; the deposit is text and prints as stored.
  p.print(format_using(kMoneyFormat1, t.number(tenant::MonthlyRent)));
  p.print("  DEP:$");
  p.print(t.view(tenant::Deposit));
  p.at_column(32);
  p.print("SS:");
  p.print(t.view(tenant::TenantSSN));
  p.at_column(54);
  p.print("OWNER PHONE:");
  p.print_line(t.view(tenant::OwnerPhone));
  p.at_column(6);
  p.print("DUE DATE:");
  p.print(t.view(tenant::RentDueDay));
  p.at_column(22);
  p.print("EXP:");
  p.print(t.view(tenant::LeaseExpiration));
  p.at_column(54);
  p.print("OWNER SS#  :");
  p.print_line(t.view(tenant::OwnerSSN));
}

void print_short_block(Session& s, const Record& t) {
  Printer& p = s.printer;
  p.print(format_using(kMoneyFormat3, static_cast<float>(t.integer(tenant::PropertyNumber))));
  p.at_column(6);
  p.print("TENANT NAME: ");
  p.print(t.view(tenant::TenantName));
  p.at_column(54);
  p.print("SS:");
  p.print_line(t.view(tenant::TenantSSN));
  p.at_column(6);
  p.print("ADDRESS    : ");
  p.print(t.view(tenant::TenantAddress));
  p.at_column(54);
  p.print("HP:");
  p.print_line(t.view(tenant::HomePhone));
  p.at_column(6);
  p.print("CITY ST ZIP: ");
  p.print(t.view(tenant::TenantCityStZip));
  p.at_column(54);
  p.print("WP:");
  p.print_line(t.view(tenant::WorkPhone));
  p.at_column(6);
  p.print("RENT:");
  p.print(format_using(kMoneyFormat1, t.number(tenant::MonthlyRent)));
  p.at_column(54);
  p.print("DEP:$");
  p.print_line(t.view(tenant::Deposit));
  p.at_column(6);
  p.print("DUE DATE:");
  p.print(t.view(tenant::RentDueDay));
  p.at_column(54);
  p.print("EXP:");
  p.print_line(t.view(tenant::LeaseExpiration));
}

}  // namespace

int print_tenant_block(Session& s, TenantBlock kind) {
  return print_tenant_block(s, s.name(), kind);
}

int print_tenant_block(Session& s, const Record& t, TenantBlock kind) {
  Printer& p = s.printer;
  if (kind == TenantBlock::Short) {
    print_short_block(s, t);
    p.print(std::string(80, '-'));
    // Five lines plus the rule, which counts although it is sent without a line end.
    return 6;
  }
  print_tenant_and_owner_lines(s, t);
  p.at_column(6);
  p.print("COMMENT:");
  p.print(t.view(tenant::Comment));
  // A 50-character comment starting at column 14 ends at 63, just clear of the fees.
  p.at_column(65);
  p.print("M:");
  p.print(t.view(tenant::MgmtFee));
  p.print("R:");
  p.print_line(t.view(tenant::RentComm));
  p.print(std::string(80, '-'));
  // Five shared lines, the comment line and the rule.
  return 7;
}

void print_listing_entry(Session& s) {
  print_listing_entry(s, s.name());
}

void print_listing_entry(Session& s, const Record& t) {
  print_tenant_and_owner_lines(s, t);
  s.printer.print(std::string(80, '-'));
  // Must match what was just printed: five shared lines and the rule.
  s.report.PageLineCount += 6;
  s.report.ListedCount += 1;
}

}  // namespace rentora
