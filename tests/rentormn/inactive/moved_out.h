#pragma once
// An office whose former tenants were moved out through the tenant
// information edit of their ledgers, so that the inactive files hold exactly
// what vacating writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rentormn/ledger/ledger_messages.h"
#include "rentormn/ledger/tenant_information.h"
#include "rentormn/inactive/inactive_room.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora::testing {

// Moves the tenant of property p out: "VACANT" as the new name, confirmed.
inline void move_out(TestOffice& o, int p) {
  o.s.files.close_all();
  open_ledger(o, p);
  o.keys.line("VACANT").line("");
  ASSERT_TRUE(o.run([&] { edit_tenant_information(o.s); }));
  o.s.files.close_all();
}

inline TenantFields former_tenant(const std::string& name, const std::string& address,
                                  const std::string& owner) {
  TenantFields t = let_property();
  t.TenantName = name;
  t.TenantAddress = address;
  t.OwnerName = owner;
  return t;
}

// Three former tenants, moved out in this order:
//   R# 1  ANNA BELL of 3 OAK COURT, from property 3 (owner PAT OWNER): four
//         lines summing to -175.00; ledger records 1-4, its room 1-19.
//   R# 2  CARL DIXON of 12 PINE ROAD, from property 12 (owner PAT OWNER): a
//         starting balance of 0 and a payment of 25.00 (a credit);
//         records 20-21, room 20-36.
//   R# 3  EVE FOX of 7 ASH LANE, from property 7 (owner LEE LANDLORD), with
//         two messages: a starting balance of -50.00; record 37, room 37-52.
inline void three_moved_out(TestOffice& o) {
  o.build.property(3, former_tenant("ANNA BELL", "3 OAK COURT", "PAT OWNER"),
                   {starting_balance(-100, "11-30-26"),
                    {-450, "RENT CHARGED", "12-01-26", "DEC RENT"},
                    {400, "RENT PAYMENT", "12-05-26", "CK 1001"},
                    {-25, "LATE FEE CHARGED", "12-10-26", ""}});
  o.build.property(12, former_tenant("CARL DIXON", "12 PINE ROAD", "PAT OWNER"),
                   {starting_balance(0), {25, "RENT PAYMENT", "12-02-26", "CK 12"}});
  o.build.property(7, former_tenant("EVE FOX", "7 ASH LANE", "LEE LANDLORD"),
                   {starting_balance(-50, "12-01-26")});
  o.build.message(1, 7, "KEYS RETURNED", "DEPOSIT HELD");
  move_out(o, 3);
  move_out(o, 12);
  move_out(o, 7);
}

// The inactive ledgers as the search leaves them for inactive record r: the
// inactive files open, the inactive message index built, record r in the buffer.
inline void open_inactive(TestOffice& o, long r) {
  o.s.files.close_all();
  o.s.files.open(Channel::InactiveName);
  o.s.files.open(Channel::InactiveLedger);
  build_message_index(o.s, inactive_ledgers());
  o.s.files.read(Channel::InactiveName, r);
  o.s.ledger.P = static_cast<int>(r);
}

// Record n of RNNAMEOF.DAT and RNLDGROF.DAT.
inline Record inactive_tenant(const TestOffice& o, long n) {
  return o.record("RNNAMEOF.DAT", 320, n);
}
inline Record inactive_line(const TestOffice& o, long n) {
  return o.record("RNLDGROF.DAT", 50, n);
}

}  // namespace rentora::testing

#include <fstream>

namespace rentora::testing {

// Overwrites record n of a data file with `r` (damaging a record on purpose).
inline void write_record(const TestOffice& o, const std::string& file, long n, const Record& r) {
  std::fstream f(o.dir.file(file), std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>((n - 1) * static_cast<long>(r.length())));
  f.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.length()));
}

// Sets the first and last ledger records of inactive record n.
inline void set_inactive_pointers(const TestOffice& o, long n, float first, float last) {
  Record t = inactive_tenant(o, n);
  t.set_number(tenant::CurrentBalance, first);
  t.set_number(tenant::LastLedgerRecord, last);
  write_record(o, "RNNAMEOF.DAT", n, t);
}

}  // namespace rentora::testing
