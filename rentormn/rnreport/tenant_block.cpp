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
  p.print(t.text(tenant::TenantName));
  p.at_column(48);
  p.print_line("OWNER:" + t.text(tenant::OwnerName));
  p.at_column(6);
  p.print(t.text(tenant::TenantAddress));
  p.at_column(32);
  p.print("HP:" + t.text(tenant::HomePhone));
  p.at_column(54);
  p.print_line(t.text(tenant::OwnerAddress));
  p.at_column(6);
  p.print(t.text(tenant::TenantCityStZip));
  p.at_column(32);
  p.print("WP:" + t.text(tenant::WorkPhone));
  p.at_column(54);
  p.print_line(t.text(tenant::OwnerCityStZip));
  p.at_column(6);
  p.print("RENT:" + format_using(kMoneyFormat1, t.number(tenant::MonthlyRent)) + "  DEP:$" +
          t.text(tenant::Deposit));
  p.at_column(32);
  p.print("SS:" + t.text(tenant::TenantSSN));
  p.at_column(54);
  p.print_line("OWNER PHONE:" + t.text(tenant::OwnerPhone));
  p.at_column(6);
  p.print("DUE DATE:" + t.text(tenant::RentDueDay));
  p.at_column(22);
  p.print("EXP:" + t.text(tenant::LeaseExpiration));
  p.at_column(54);
  p.print_line("OWNER SS#  :" + t.text(tenant::OwnerSSN));
}

void print_short_block(Session& s, const Record& t) {
  Printer& p = s.printer;
  p.print(format_using(kMoneyFormat3, static_cast<float>(t.integer(tenant::PropertyNumber))));
  p.at_column(6);
  p.print("TENANT NAME: " + t.text(tenant::TenantName));
  p.at_column(54);
  p.print_line("SS:" + t.text(tenant::TenantSSN));
  p.at_column(6);
  p.print("ADDRESS    : " + t.text(tenant::TenantAddress));
  p.at_column(54);
  p.print_line("HP:" + t.text(tenant::HomePhone));
  p.at_column(6);
  p.print("CITY ST ZIP: " + t.text(tenant::TenantCityStZip));
  p.at_column(54);
  p.print_line("WP:" + t.text(tenant::WorkPhone));
  p.at_column(6);
  p.print("RENT:" + format_using(kMoneyFormat1, t.number(tenant::MonthlyRent)));
  p.at_column(54);
  p.print_line("DEP:$" + t.text(tenant::Deposit));
  p.at_column(6);
  p.print("DUE DATE:" + t.text(tenant::RentDueDay));
  p.at_column(54);
  p.print_line("EXP:" + t.text(tenant::LeaseExpiration));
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
    return 6;
  }
  print_tenant_and_owner_lines(s, t);
  p.at_column(6);
  p.print("COMMENT:" + t.text(tenant::Comment));
  p.at_column(65);
  p.print_line("M:" + t.text(tenant::MgmtFee) + "R:" + t.text(tenant::RentComm));
  p.print(std::string(80, '-'));
  return 7;
}

void print_listing_entry(Session& s) {
  print_listing_entry(s, s.name());
}

void print_listing_entry(Session& s, const Record& t) {
  print_tenant_and_owner_lines(s, t);
  s.printer.print(std::string(80, '-'));
  s.report.PageLineCount += 6;
  s.report.ListedCount += 1;
}

}  // namespace rentora
