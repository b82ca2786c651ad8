#pragma once
namespace rentora {
class Session;

// Report menu key 4: the account summary report. Classifies the income and
// expense postings of a range of properties between two dates by ledger code
// (by description text), prints an individual statement per property unless
// the summary sheet alone is asked for, and ends with the summary sheet of
// the 18 codes. The caller shows the main menu afterwards.
void account_summary_report(Session& s);

}  // namespace rentora
