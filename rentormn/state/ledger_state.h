#pragma once
// The working values of the ledger screen, shared by the ledger commands and
// the statement printed from the ledger.
#include <string>

namespace rentora {

// The chosen ledger code of an entry and the description it chose.
struct LedgerCodeChoice {
  float code = 0;
  std::string description;
};

struct LedgerState {
  int P = 0;                    // current property number
  long F = 0;                   // first record of the block, 100P - 99
  long L = 0;                   // LastLedgerRecord as read when the display starts
  float running_balance = 0;    // sum of Amount from line 1 to the current line
  int line_index = 0;           // 1 for record F, 2 for F+1, ...
  int lines_on_page = 0;        // count for the 12-line pages of the back mode
  int last_page_start = 0;      // number of lines before the last page
  int line_count_plus_one = 0;  // number of lines + 1
  int last_command_key = 0;     // last key at the command line; 'B' selects the back mode
  std::string correction_answer;
  std::string add_insert_answer;  // "I" while inserting
  LedgerCodeChoice chosen;
};

}  // namespace rentora
