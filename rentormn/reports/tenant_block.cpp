/*
 * Prints a tenant record in fixed columns, as a short block, a full block or a listing entry. The
 * full block and the listing entry share their first five lines, while the short block has its own
 * layout and leaves the owner out. The block functions return their line count and touch no
 * counter; the listing entry adds to the session's counters itself. The overloads without a record
 * pass on the name buffer, so the wanted record must have been read into it first.
 */
#include "rentormn/reports/tenant_block.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

// Given in place of a column, it sets a piece right behind the one before it, so that a value
// stays next to its label.
constexpr int kThen = Printer::kFollowOn;

// The first five lines of the full block and of the listing entry.
void print_tenant_and_owner_lines(Session& s, const Record& t) {
  Printer& p = s.printer;
  using namespace tenant;
  p.print_line_of(
      {{1, FormattedNumber(kMoneyFormat3, static_cast<float>(t.integer(PropertyNumber)))},
       {6, t.view(TenantName)},
       {48, "OWNER:"},
       {kThen, t.view(OwnerName)}});
  p.print_line_of({{6, t.view(TenantAddress)},
                   {32, "HP:"},
                   {kThen, t.view(HomePhone)},
                   {54, t.view(OwnerAddress)}});
  p.print_line_of({{6, t.view(TenantCityStZip)},
                   {32, "WP:"},
                   {kThen, t.view(WorkPhone)},
                   {54, t.view(OwnerCityStZip)}});
  // The rent is read as a number and needs a format; the deposit is taken as the text the record
  // holds.
  p.print_line_of({{6, "RENT:"},
                   {kThen, FormattedNumber(kMoneyFormat1, t.number(MonthlyRent))},
                   {kThen, "  DEP:$"},
                   {kThen, t.view(Deposit)},
                   {32, "SS:"},
                   {kThen, t.view(TenantSSN)},
                   {54, "OWNER PHONE:"},
                   {kThen, t.view(OwnerPhone)}});
  // "OWNER SS#  :" is padded to the 12 characters of "OWNER PHONE:" above, so both values start at
  // column 66 (54 + 12).
  p.print_line_of({{6, "DUE DATE:"},
                   {kThen, t.view(RentDueDay)},
                   {22, "EXP:"},
                   {kThen, t.view(LeaseExpiration)},
                   {54, "OWNER SS#  :"},
                   {kThen, t.view(OwnerSSN)}});
}

// Prints five lines; the closing rule is left to print_tenant_block, which counts it.
void print_short_block(Session& s, const Record& t) {
  Printer& p = s.printer;
  using namespace tenant;
  // The labels of the first three lines are 13 characters long, so name, address and city all
  // start at column 19 (6 + 13).
  p.print_line_of(
      {{1, FormattedNumber(kMoneyFormat3, static_cast<float>(t.integer(PropertyNumber)))},
       {6, "TENANT NAME: "},
       {kThen, t.view(TenantName)},
       {54, "SS:"},
       {kThen, t.view(TenantSSN)}});
  p.print_line_of({{6, "ADDRESS    : "},
                   {kThen, t.view(TenantAddress)},
                   {54, "HP:"},
                   {kThen, t.view(HomePhone)}});
  p.print_line_of({{6, "CITY ST ZIP: "},
                   {kThen, t.view(TenantCityStZip)},
                   {54, "WP:"},
                   {kThen, t.view(WorkPhone)}});
  p.print_line_of({{6, "RENT:"},
                   {kThen, FormattedNumber(kMoneyFormat1, t.number(MonthlyRent))},
                   {54, "DEP:$"},
                   {kThen, t.view(Deposit)}});
  p.print_line_of({{6, "DUE DATE:"},
                   {kThen, t.view(RentDueDay)},
                   {54, "EXP:"},
                   {kThen, t.view(LeaseExpiration)}});
}

}  // namespace

int print_tenant_block(Session& s, TenantBlock kind) {
  return print_tenant_block(s, s.name(), kind);
}

int print_tenant_block(Session& s, const Record& t, TenantBlock kind) {
  Printer& p = s.printer;
  if (kind == TenantBlock::Short) {
    print_short_block(s, t);
    p.rule();
    return 6;
  }
  print_tenant_and_owner_lines(s, t);
  p.print_line_of({{6, "COMMENT:"},
                   {kThen, t.view(tenant::Comment)},
                   {65, "M:"},
                   {kThen, t.view(tenant::MgmtFee)},
                   {kThen, "R:"},
                   {kThen, t.view(tenant::RentComm)}});
  p.rule();
  // Five shared lines, the comment line and the rule. A line added to the shared part changes this
  // number and the 6 in print_listing_entry.
  return 7;
}

void print_listing_entry(Session& s) {
  print_listing_entry(s, s.name());
}

void print_listing_entry(Session& s, const Record& t) {
  print_tenant_and_owner_lines(s, t);
  s.printer.rule();
  // Five shared lines and the rule; listing_in_number_order breaks its pages on this count, so it
  // must match what was printed.
  s.report.PageLineCount += 6;
  s.report.ListedCount += 1;
}

}  // namespace rentora
