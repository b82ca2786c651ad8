#pragma once
// Dialogues of the real program on the sample office, as steps for
// PtySession::answer.
#include <vector>

#include "support/pty_session.h"

namespace rentora::testing {

// From the main menu to the statement of MARY SMITH printed from her ledger
// screen: default dates and report date, no notice.
inline std::vector<PtySession::Step> print_statement_of_mary_smith() {
  return {{"Rentora Main Menu", "2"},
          {"Tenant Ledger Search Menu", "1"},
          {"ENTER ALL OR PART OF NAME TO SEARCH", "smith\r"},
          {"> MARY SMITH at 101 ELM STREET < CORRECT (Y/N/END)?", "y\r"},
          {"(M)essage or (P)rint", "P"},
          {"PRINT COLLECTION TEMPLATE AT BOTTOM OR REPORT (Y/N)?", "n\r"},
          {"TO SUPPRESS OWNER INFORMATION AND COMMENT", "\r"},
          {"ENTER STARTING TRANSACTION DATE", "\r"},
          {"ENTER ENDING TRANSACTION DATE", "\r"},
          {"ENTER REPORT DATE (MM-DD-YY) >", "\r"},
          {"LINE 1:", "\r"}};
}

}  // namespace rentora::testing
