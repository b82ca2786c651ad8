/*
 * Supplies sample tenants and ledger lines, the exact bytes expected of stored records, and the
 * steps that bring a test office to an open ledger. The stored_ helpers build on each other, so a
 * change to the integer or line layout reaches all the expected records made from them.
 */
#include "support/fixtures.h"

#include "common/text.h"
#include "rentormn/ledger/ledger_messages.h"
#include "rentormn/ledger/ledger_screen.h"

namespace rentora::testing {

TenantFields tenant_named(const std::string& name, const std::string& address, float rent) {
  TenantFields t;
  t.TenantName = name;
  t.TenantAddress = address;
  t.MonthlyRent = rent;
  return t;
}

TenantFields let_property() {
  TenantFields t = tenant_named("JOHN SMITH", "101 ELM STREET", 450);
  t.TenantCityStZip = "SPRINGFIELD IL 62701";
  t.HomePhone = "555-1234";
  t.WorkPhone = "555-9876";
  t.LeaseExpiration = "06-30-27";
  t.RentDueDay = "1";
  t.Deposit = "450";
  t.TenantSSN = "123-45-6789";
  t.OwnerName = "MARY JONES";
  t.OwnerAddress = "22 OAK AVENUE";
  t.OwnerCityStZip = "SPRINGFIELD IL 62702";
  t.OwnerSSN = "987-65-4321";
  t.MgmtFee = "10%";
  t.RentComm = "50%";
  t.OwnerPhone = "555-4444";
  t.Comment = "PAYS BY CHECK";
  return t;
}

LineFields starting_balance(float amount, const std::string& date) {
  return {amount, "STARTING BALANCE", date, ""};
}

// Charges are negative and payments positive: -100, -450 and +400 leave a balance of -150.
std::vector<LineFields> short_ledger() {
  return {starting_balance(-100, "11-30-26"),
          {-450, "RENT CHARGED", "12-01-26", "DEC RENT"},
          {400, "RENT PAYMENT", "12-05-26", "CK 1001"}};
}

std::string bytes_of(const Record& r) {
  return bytes_of(r.bytes());
}

std::string bytes_of(const std::vector<std::uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

// Low byte first, then high byte, then a blank: 258 gives 2, 1 and the blank. Higher bits are
// dropped.
std::string stored_integer(int n) {
  return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF), ' '};
}

std::string stored_ledger_line(const std::string& mbf, const std::string& description,
                               const std::string& date, int property, const std::string& remark) {
  // With a four-byte amount the line is 4 + 4 + 20 + 8 + 3 + 11 = 50 bytes long.
  return mbf + "    " + text::fit(description, 20) + text::fit(date, 8) + stored_integer(property) +
         text::fit(remark, 11);
}

std::string stored_starting_line(int property) {
  // The zero bytes are made by count, since a literal of them would convert to an empty string.
  return stored_ledger_line(std::string(4, '\0'), "STARTING BALANCE", "00-00-00", property, "");
}

std::string stored_blank_line() {
  return stored_ledger_line(std::string(4, '\0'), "", "", 0, "");
}

std::string stored_message(int property, const std::string& message1, const std::string& message2) {
  return stored_integer(property) + text::fit(message1, 60) + text::fit(message2, 60);
}

// Both files must be open before the message index is built and the tenant's record read. P then
// tells the ledger which property it is on.
void open_ledger(TestOffice& o, int p) {
  o.s.files.open(Channel::Name);
  o.s.files.open(Channel::Ledger);
  build_message_index(o.s);
  o.s.files.read(Channel::Name, p);
  o.s.ledger.P = p;
}

bool show_ledger_of(TestOffice& o, int p) {
  open_ledger(o, p);
  return o.run([&] { show_ledger(o.s); });
}

}  // namespace rentora::testing
