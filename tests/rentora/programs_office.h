#pragma once
// An office written by the programs' own dialogues, for the rentora tests:
// three properties set up through new property setup (names with commas,
// quotes and accented letters), lines added on the ledger screen (one with a
// date that is no calendar date), the rent posted automatically, a payment
// by quick posting, and property 3 vacated into the inactive
// files.
#include <gtest/gtest.h>

#include <string>

#include "common/record_files.h"
#include "rentormn/ledger/automatic_posting.h"
#include "rentormn/ledger/ledger_screen.h"
#include "rentormn/ledger/tenant_information.h"
#include "rentormn/setup/new_property_setup.h"
#include "rentormn/setup/quick_posting.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora::testing {

// Tenant names as typed, in code page 437: \x82 is e acute, \x81 u umlaut,
// \xA4 n tilde.
inline const std::string kCommaName = "SMITH, JOHN \"JACK\"";
inline const std::string kAccentName = "RENE CAF\x82";
inline const std::string kOwnerName = "M\x81LLER, ANNA";
inline const std::string kLeavingName =
    "PE\xA4"
    "A, ROSA";

// Items 2-19 of new property setup for one property.
inline void type_setup(TestOffice& o, const std::string& property, const std::string& name,
                       const std::string& address, const std::string& rent, bool another) {
  o.keys.line(property);
  o.keys.line(name).line(address).line("SPRINGFIELD, IL 62701");
  o.keys.line("555/123/4567").line("555-987-6543").line("06/30/27");
  o.keys.line(rent).line("1").line("500").line("123/45/6789");
  o.keys.line(kOwnerName).line("Y");  // taken as the owner's only property
  o.keys.line("9 OAK AVE").line("CHAMPAIGN IL 61820").line("987/65/4321");
  o.keys.line("10%").line("50%").line("555/222/3333").line("QUIET, \"NO PETS\"");
  o.keys.line("");                   // all entries correct
  o.keys.line(another ? "Y" : "N");  // enter another
}

// Runs one dialogue to its end and closes what it left open.
inline void run_dialogue(TestOffice& o, const std::function<void()>& dialogue) {
  const bool ended = o.run(dialogue);
  ASSERT_TRUE(ended) << o.screen();
  ASSERT_TRUE(o.keys.empty()) << o.keys.remaining() << " keys left\n" << o.screen();
  o.s.files.close_all();
}

inline void add_line(TestOffice& o, const std::string& date, const std::string& code,
                     const std::string& amount, const std::string& remark) {
  o.keys.type("A").line("").line(date).line(code).line(amount).line(remark);
}

inline void write_office_by_programs(TestOffice& o) {
  type_setup(o, "1", kCommaName, "12 ELM ST, APT 3", "650", true);
  type_setup(o, "2", kAccentName, "14 ELM ST", "525.50", true);
  type_setup(o, "3", kLeavingName, "16 ELM ST", "700", false);
  run_dialogue(o, [&] { new_property_setup(o.s); });

  // Property 1 on its ledger screen: an opening charge, a payment, a late
  // fee dated on a day that does not exist, and a refund under an income code.
  add_line(o, "11-01-26", "10", "650", "NOV");
  add_line(o, "11/03/26", "1", "600", "CK 1001");
  add_line(o, "02-30-26", "11", "25", "LATE, \"2\"");
  add_line(o, "11-20-26", "1", "-40", "REFUND");
  o.keys.type("E");
  open_ledger(o, 1);
  run_dialogue(o, [&] { show_ledger(o.s); });

  add_line(o, "11-02-26", "3", "500", "DEPOSIT");
  o.keys.type("E");
  open_ledger(o, 3);
  run_dialogue(o, [&] { show_ledger(o.s); });

  // December's rent on every ledger, then a payment by quick posting.
  o.keys.line("").line("12-01-26").line("10").line("2").line("DEC RENT").line("").line("");
  run_dialogue(o, [&] { automatic_posting(o.s); });
  o.keys.line("N").line("");
  o.keys.line("2").line("12/05/26").line("525.50").line("1").line("CK 77").line("");
  o.keys.line("");
  run_dialogue(o, [&] { quick_posting(o.s); });

  // Property 3 moves out.
  open_ledger(o, 3);
  o.s.ledger.last_command_key = 'C';
  o.s.ledger.correction_answer = "I";
  o.keys.line("VACANT").line("");
  run_dialogue(o, [&] { edit_tenant_information(o.s); });
}

}  // namespace rentora::testing
