/*
 * Prints the ledger codes and reads the one typed into a LedgerCodeChoice; both use the settings'
 * description table, where a code is its own index.
 */
#include "rentormn/ledger/ledger_code_entry.h"

#include <string>

#include "common/text.h"
#include "domain/ledger_codes.h"
#include "rentormn/state/session.h"

namespace rentora {

void show_ledger_code_table(Session& s) {
  Console& con = s.con;
  const auto& d = s.settings.LedgerCodeDescription;
  con.normal();
  con.at_column(13);
  con.bar();
  con.print("  INCOME  ");
  con.normal();
  con.at_column(48);
  con.bar();
  con.print("  EXPENSES  ");
  con.normal();
  con.newline();
  con.print_line();
  // Row 1 shows codes 1 and 10, row 9 shows 9 and 18.
  for (int k = 1; k <= 9; ++k) {
    con.at_column(10);
    con.print(std::to_string(k) + " " + d[static_cast<std::size_t>(k)]);
    con.at_column(45);
    con.print(std::to_string(k + 9) + " " + d[static_cast<std::size_t>(k + 9)]);
    con.newline();
  }
}

void ledger_code_entry(Session& s, std::string_view prompt, LedgerCodeChoice& choice) {
  const float code = text::value_of(s.con.question(prompt, false));
  choice.code = code;
  // Guards the index: typing 25 sets the code but keeps the earlier description, so callers must
  // check the code.
  if (is_ledger_code(code)) {
    choice.description = s.settings.LedgerCodeDescription[static_cast<std::size_t>(code)];
  }
}

}  // namespace rentora
