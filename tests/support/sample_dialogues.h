#pragma once
// Dialogues on the sample office (make_sample_office) that the end-to-end
// tests of several programs' parts take in the same way.
#include <vector>

#include "support/pty_session.h"

namespace rentora::testing {

// From the main menu to MARY SMITH's ledger screen, then the print command
// with every question answered with ENTER (no collection template) up to the
// comment lines, whose first ENTER starts the statement.
inline std::vector<PtySession::Step> statement_from_mary_smiths_ledger() {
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
