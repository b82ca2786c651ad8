/*
 * Turns plain field structs into records of the office's data files. Each writer opens its channel
 * if it is closed, clears and fills that channel's buffer, writes it at a given record number, and
 * closes the channel again unless the builder is holding files open. property() sits on top of
 * ledger_line() and tenant(), and works out the totals that tie a tenant record to its ledger
 * lines.
 */
#include "tools/office_builder.h"

#include "common/layouts.h"

namespace rentora {

void OfficeBuilder::company(const CompanyFields& c) {
  use(Channel::Company);
  Record& r = files_.buffer(Channel::Company);
  // The buffer belongs to the channel, so clearing it keeps values from an earlier record out of
  // this one.
  r.clear();
  r.set_text(company::CompanyName, c.CompanyName);
  r.set_text(company::CompanyAddress, c.CompanyAddress);
  r.set_text(company::CompanyCityStZip, c.CompanyCityStZip);
  r.set_text(company::CompanyPhone, c.CompanyPhone);
  // Codes run from 1 to 18 and index the array directly; its element 0 is not written.
  for (int k = 1; k <= 18; ++k) {
    r.set_text(company::LedgerCodeDescription(k),
               c.LedgerCodeDescription[static_cast<std::size_t>(k)]);
  }
  r.set_integer(company::PropertyCapacity, c.PropertyCapacity);
  files_.write(Channel::Company, 1);
  done(Channel::Company);
}

// The record's position and the property number stored in it are independent here; tenant() passes
// the same value for both.
void OfficeBuilder::tenant_record(Channel channel, long record, int property_number,
                                  const TenantFields& t) {
  use(channel);
  Record& r = files_.buffer(channel);
  r.clear();
  r.set_text(tenant::TenantName, t.TenantName);
  r.set_text(tenant::TenantAddress, t.TenantAddress);
  r.set_text(tenant::TenantCityStZip, t.TenantCityStZip);
  r.set_integer(tenant::PropertyNumber, property_number);
  r.set_text(tenant::HomePhone, t.HomePhone);
  r.set_text(tenant::WorkPhone, t.WorkPhone);
  r.set_text(tenant::LeaseExpiration, t.LeaseExpiration);
  r.set_number(tenant::CurrentBalance, t.CurrentBalance);
  r.set_number(tenant::MonthlyRent, t.MonthlyRent);
  r.set_text(tenant::RentDueDay, t.RentDueDay);
  r.set_text(tenant::Deposit, t.Deposit);
  r.set_text(tenant::TenantSSN, t.TenantSSN);
  r.set_text(tenant::OwnerName, t.OwnerName);
  r.set_text(tenant::OwnerAddress, t.OwnerAddress);
  r.set_text(tenant::OwnerCityStZip, t.OwnerCityStZip);
  r.set_text(tenant::OwnerSSN, t.OwnerSSN);
  r.set_text(tenant::MgmtFee, t.MgmtFee);
  r.set_text(tenant::RentComm, t.RentComm);
  r.set_text(tenant::OwnerPhone, t.OwnerPhone);
  r.set_number(tenant::LastLedgerRecord, t.LastLedgerRecord);
  r.set_text(tenant::Comment, t.Comment);
  files_.write(channel, record);
  done(channel);
}

void OfficeBuilder::tenant(int property, const TenantFields& t) {
  tenant_record(Channel::Name, property, property, t);
}

void OfficeBuilder::ledger_line(long record, int property, const LineFields& line,
                                Channel channel) {
  use(channel);
  Record& r = files_.buffer(channel);
  r.clear();
  r.set_number(ledger::Amount, line.Amount);
  r.set_text(ledger::Description, line.Description);
  r.set_text(ledger::TransactionDate, line.TransactionDate);
  r.set_integer(ledger::LedgerPropertyNumber, property);
  r.set_text(ledger::Remark, line.Remark);
  files_.write(channel, record);
  done(channel);
}

// Takes its own copy of the tenant fields because the last ledger record and balance are replaced,
// whatever the caller put there.
void OfficeBuilder::property(int property, TenantFields t, const std::vector<LineFields>& lines) {
  // Each property owns 100 consecutive ledger records: property 1 starts at 1, property 2 at 101.
  // More than 100 lines would run into the next property's records.
  const long first = 100L * property - 99;
  float balance = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ledger_line(first + static_cast<long>(i), property, lines[i]);
    balance += lines[i].Amount;
  }
  // Three lines for property 2 give 101 + 3 - 1 = 103, and 0 stands for no lines. A float holds
  // whole numbers exactly up to 16777216, well above the 3276700 that property 32767 can reach.
  t.LastLedgerRecord =
      lines.empty() ? 0.0f : static_cast<float>(first + static_cast<long>(lines.size()) - 1);
  t.CurrentBalance = balance;
  // Comes after the loop because the tenant record carries the totals gathered there.
  tenant(property, t);
}

// The caller picks the record number; unlike ledger lines, it is not derived from the property.
void OfficeBuilder::message(long record, int property, const std::string& message1,
                            const std::string& message2, Channel channel) {
  use(channel);
  Record& r = files_.buffer(channel);
  r.clear();
  r.set_integer(message::MessagePropertyNumber, property);
  r.set_text(message::Message1, message1);
  r.set_text(message::Message2, message2);
  files_.write(channel, record);
  done(channel);
}

}  // namespace rentora
