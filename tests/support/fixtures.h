#pragma once
// Fixture records shared by the tests: tenants to write with the office
// builder, ledger lines, the bytes of records as the files store them, and
// the ledger state the ledger screen leaves for its commands.
#include <string>
#include <vector>

#include "support/harness.h"
#include "tools/office_builder.h"

namespace rentora::testing {

// ---- Tenant records -----------------------------------------------------------

// A tenant record holding only a name, and an address and monthly rent where
// given: "VACANT" and "EMPTY" records too.
TenantFields tenant_named(const std::string& name, const std::string& address = "", float rent = 0);

// A let property with every field filled: JOHN SMITH of 101 ELM STREET,
// SPRINGFIELD IL 62701, phones 555-1234 and 555-9876, lease to 06-30-27,
// $450 due on the 1st, deposit 450, SS# 123-45-6789; owned by MARY JONES of
// 22 OAK AVENUE, SPRINGFIELD IL 62702, SS# 987-65-4321, phone 555-4444,
// management fee 10%, rent commission 50%; comment "PAYS BY CHECK".
TenantFields let_property();

// ---- Ledger lines -------------------------------------------------------------

// The first line of a ledger: its starting balance, dated 00-00-00 as a
// restarted ledger's is unless another date is given.
LineFields starting_balance(float amount, const std::string& date = "00-00-00");

// The let property's short ledger: a starting balance of -100.00 on 11-30-26,
// December's rent of 450.00 charged and a payment of 400.00 ("CK 1001"); the
// balance due is 150.00.
std::vector<LineFields> short_ledger();

// ---- Records as stored --------------------------------------------------------

// A record's bytes as text, for comparisons that show the bytes on failure.
std::string bytes_of(const Record& r);
std::string bytes_of(const std::vector<std::uint8_t>& b);

// A 3-byte integer field: the 16-bit number, low byte first, and a space.
std::string stored_integer(int n);

// A ledger record: the 4 MBF bytes of the amount and four spaces, the
// description and date padded, the property number and the remark padded.
std::string stored_ledger_line(const std::string& mbf, const std::string& description,
                               const std::string& date, int property, const std::string& remark);
// The starting-balance line a cleared ledger block begins with (0.00 on
// 00-00-00), and the blank records after it (property number 0).
std::string stored_starting_line(int property);
std::string stored_blank_line();

// A message record: the property number, then both messages padded to 60.
std::string stored_message(int property, const std::string& message1, const std::string& message2);

// ---- The ledger screen ----------------------------------------------------------

// The ledger of property p as the ledger search opens it: the tenant and
// ledger files open, the message index built, the TenantRecord of p in the
// buffer and P set.
void open_ledger(TestOffice& o, int p);

// Opens the ledger of p as above and shows it until it returns (true) or the
// keys run out (false).
bool show_ledger_of(TestOffice& o, int p);

}  // namespace rentora::testing
