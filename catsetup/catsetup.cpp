/*
 * Edits record 1 of the Company channel through typed questions. run_catsetup chooses the screens,
 * and each one opens the channel, reads the record into a buffer, collects its answers in a local
 * array, and only then sets the fields, writes and closes. A screen left halfway therefore stores
 * none of its answers. The company screen completes its write before the ledger screen reads, so
 * the second works on the heading just stored.
 */
#include "catsetup/catsetup.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/console.h"
#include "common/layouts.h"
#include "common/number_format.h"
#include "common/record_files.h"
#include "common/text.h"

namespace rentora {
namespace {

// A Y/N question on a one-row window in the bar colours; asked again until
// the answer is "Y" or "N".
bool yes_no_on_row(Console& con, int row, const char* prompt) {
  for (;;) {
    con.set_window(row, row);
    con.bar();
    // The answer comes back trimmed, so " y " counts as Y, while an empty answer or "YES" matches
    // neither test and is asked again.
    const std::string answer = text::upper(con.question(prompt, true));
    con.normal();
    if (answer == "Y") return true;
    if (answer == "N") return false;
  }
}

struct CompanyField {
  Field field;
  const char* prompt;  // 38 characters: typing starts at column 39
};

constexpr std::array<CompanyField, 4> kCompanyFields = {{
    {company::CompanyName, "  ENTER COMPANY NAME UNDER ASTERICKS: "},
    {company::CompanyAddress, "        ENTER COMPANY STREET ADDRESS: "},
    {company::CompanyCityStZip, "                   ENTER CITY ST ZIP: "},
    {company::CompanyPhone, "ENTER PHONE NUMBER AS (###) ###-####: "},
}};

void company_information_screen(Console& con, RecordFiles& files) {
  // The Y/N question before this screen leaves its one-row window set, so the full screen has to
  // be restored first.
  con.whole_window();
  files.open(Channel::Company);
  files.read(Channel::Company, 1);
  Record& r = files.buffer(Channel::Company);
  con.bar();
  con.print_line("Type new entries or press `Enter' to keep current entry");
  con.normal();
  con.print_line();
  con.print_line();
  std::array<std::string, 4> entries;
  for (std::size_t i = 0; i < kCompanyFields.size(); ++i) {
    const CompanyField& f = kCompanyFields[i];
    const std::string current = r.text(f.field);
    for (;;) {
      con.at_column(39);
      con.print_line(std::string(f.field.width, '*'));
      // The label is 15 characters long, so from column 24 the current value starts at column 39,
      // level with the asterisks above and the typing below.
      con.at_column(24);
      con.print_line("CURRENT ENTRY: " + current);
      // No question mark here: "? " would push the typing two columns right of the asterisks.
      const std::string answer = con.question(f.prompt, false);
      if (answer.size() > f.field.width) continue;
      // An entry of spaces alone is trimmed to empty and also keeps the current text.
      entries[i] = answer.empty() ? current : answer;
      break;
    }
  }
  con.print_line();
  for (std::size_t i = 0; i < kCompanyFields.size(); ++i)
    r.set_text(kCompanyFields[i].field, entries[i]);
  // 25, unless the office already manages more properties: a capacity is
  // never lowered, which would put the higher properties out of range.
  r.set_integer(company::PropertyCapacity,
                std::max(r.integer(company::PropertyCapacity), kSetupCapacity));
  // Fields not set above go back as they were read. A stored capacity of 40 stays 40, while 10
  // becomes 25.
  files.write(Channel::Company, 1);
  files.close(Channel::Company);
}

// The nine categories of one side: income (descriptions 1-9) or expense (10-18).
void enter_categories(Console& con, Record& r, std::array<std::string, 19>& entries, bool income) {
  const int first = income ? 1 : 10;
  for (int n = 1; n <= 9; ++n) {
    const int k = first + n - 1;
    const std::string current = r.text(company::LedgerCodeDescription(k));
    for (;;) {
      con.at_column(52);
      con.print_line(std::string(20, '*'));
      con.print("(" + current + ")");
      // EXPENSE is one letter longer than INCOME, so starting one column earlier makes both
      // prompts end at column 45 and keeps the typing aligned.
      con.at_column(income ? 25 : 24);
      con.print(std::string(income ? "ENTER INCOME CATEGORY" : "ENTER EXPENSE CATEGORY") +
                list_number(static_cast<float>(n)) + ":");
      // The prompt is already on the row, so this adds only "? "; after a refused comma, "? "
      // alone is shown again.
      const std::string answer = con.question("", true);
      if (answer.size() > 20) continue;
      entries[static_cast<std::size_t>(k)] = answer.empty() ? current : answer;
      break;
    }
  }
}

void ledger_code_screen(Console& con, RecordFiles& files) {
  static constexpr const char* kExplanation[5] = {
      "  - You may enter up to 9 INCOME and 9 EXPENSE categories.               ",
      "  - INCOME category number 1 `MUST' be used.  EXPENSE category number 1  ",
      "    is tied to each Tenant's monthly rent amount, and is used to charge  ",
      "    rent automatically  -  use `RENT CHARGED' or a similar description.  ",
      "  - To keep the current entries, press `Enter' at each category prompt.  ",
  };
  con.whole_window();
  files.open(Channel::Company);
  files.read(Channel::Company, 1);
  Record& r = files.buffer(Channel::Company);
  con.clear();
  con.bar();
  for (const char* line : kExplanation) con.print_line(line);
  con.print_line();
  con.normal();
  // Five explanation lines and an empty one fill rows 1 to 6, so the categories are entered from
  // row 7 down.
  con.set_window(7, 24);
  std::array<std::string, 19> entries;
  enter_categories(con, r, entries, true);
  con.clear();
  enter_categories(con, r, entries, false);
  // Entry 0 has no description; the array has 19 places so that description numbers index it
  // directly.
  for (int k = 1; k <= 18; ++k) {
    r.set_text(company::LedgerCodeDescription(k), entries[static_cast<std::size_t>(k)]);
  }
  files.write(Channel::Company, 1);
  files.close(Channel::Company);
  con.print_line();
  con.print_line("LEDGER CODE information entered - Thank you ...");
}

}  // namespace

void run_catsetup(Console& con, RecordFiles& files) {
  con.whole_window();
  con.normal();
  con.clear();
  const bool codes_only = yes_no_on_row(
      con, 1, "Do you wish to skip COMPANY INFORMATION and edit LEDGER CODES only (Y/N)");
  // Y runs the ledger screen alone. After N the second question decides, and the heading is
  // already written by then, so a second N still keeps it.
  bool codes = codes_only;
  if (!codes_only) {
    company_information_screen(con, files);
    codes = yes_no_on_row(con, 20,
                          "COMPANY INFORMATION entered - Do you wish to enter LEDGER CODES (Y/N)");
  }
  if (codes) ledger_code_screen(con, files);
  con.whole_window();
  con.normal();
  con.clear();
  files.close_all();
}

}  // namespace rentora
