#pragma once
// The ReportState: the report options and counters that the report routines,
// the shared report routines and their callers exchange for the whole run.
#include <string>

namespace rentora {

// The options of tenant statements (all text, upper case as entered).
struct StatementOptions {
  std::string CollectionTemplateFlag;  // "Y": the collection template at the bottom
  std::string SuppressFlag;            // "S": the short tenant block
  std::string StartDateInput;          // transaction date range as typed; empty = open
  std::string EndDateInput;
  std::string StartDate;  // working copies while one statement prints
  std::string EndDate;
  std::string InsertMessagesFlag;  // "M": the ledger messages as the notice
  std::string BalanceFilter;       // "A" all balances, "O" outstanding only
  std::string CommentLine1;        // the notice under the balance
  std::string CommentLine2;
};

struct ReportState {
  int ReportChoice = 0;  // key of the report menu that started the report; 0 from the ledger
  int SortType = 0;      // 1 property number, 2 address, 3 tenant name, 4 owner name, 5 exit
  int PageLineCount = 0;
  int ListedCount = 0;
  float TotalBalanceDue = 0;
  std::string ReportDate;  // "MM-DD-YY"
  int StartPropertyNumber = 0;
  int EndPropertyNumber = 0;
  std::string RangeStart;  // empty: from the first
  std::string RangeEnd;    // "zzzzz": to the last
  std::string InterruptAnswer;
  StatementOptions options;
  int StatementLineNumber = 0;
  float RunningBalance = 0;
};

}  // namespace rentora
