#pragma once
// The automatic posting dialogue of the real program, from the main menu to
// the start of the run: rent (code 10, choice 2) dated 12-01-26, no remark.
// The report date is asked next.
#include <vector>

#include "support/pty_session.h"

namespace rentora::testing {

inline std::vector<PtySession::Step> automatic_posting_steps() {
  return {{"Rentora Main Menu", "4"},
          {"PRESS `ENTER' TO CONTINUE OR `Q' TO QUIT", "\r"},
          {"ENTER DATE TO BE USED FOR ALL POSTINGS", "12-01-26\r"},
          {"ENTER LEDGER CODE TO USE >", "10\r"},
          {"SELECT ONE NUMBER >", "2\r"},
          {"ENTER REMARK IF DESIRED >", "\r"},
          {"PRESS `ENTER' TO BEGIN OR `Q' TO QUIT", "\r"}};
}

}  // namespace rentora::testing
