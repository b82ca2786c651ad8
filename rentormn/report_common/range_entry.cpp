/*
 * Asks for the limits of a report and repeats each question until the answer is usable. The two
 * range entries leave their result in the report state, while the single number entry returns it
 * to its caller. Numbers are tested against the capacity as typed and rounded only afterwards.
 */
#include "rentormn/report_common/range_entry.h"

#include <cmath>
#include <string>

#include "common/text.h"
#include "rentormn/state/session.h"

namespace rentora {

void property_range_entry(Session& s) {
  ErrorTraps::SharedRoutine group(s.traps);
  Console& con = s.con;
  const int max = s.settings.max_property_number;
  if (max < 1) {
    // Without a capacity no property number can be accepted: the range is empty.
    s.report.StartPropertyNumber = 1;
    s.report.EndPropertyNumber = 0;
    return;
  }
  auto in_range = [max](float n) { return n >= 1 && n <= static_cast<float>(max); };
  for (;;) {
    float start = 0;
    do {
      con.print_line();
      start = con.number("ENTER STARTING P# OR `ENTER' FOR FIRST ONE", true);
      // A 0 stands for ENTER, so typing 0 also picks the first property.
      if (start == 0) start = 1;
    } while (!in_range(start));
    float end = 0;
    do {
      con.print_line();
      end = con.number("ENTER ENDING P# OR `ENTER' FOR LAST ONE", true);
      if (end == 0) end = static_cast<float>(max);
    } while (!in_range(end));
    // Compared before rounding: 5.4 to 5.2 is refused although both would become 5. Both questions
    // are then asked again.
    if (end < start) {
      con.print_line("NUMBERS ARE REVERSED");
      continue;
    }
    // Property numbers are whole: a typed fraction stands for its nearest number.
    s.report.StartPropertyNumber = static_cast<int>(std::nearbyint(start));
    s.report.EndPropertyNumber = static_cast<int>(std::nearbyint(end));
    return;
  }
}

int property_number_entry(Session& s, std::string_view prompt, int lowest,
                          std::string_view too_low_notice, EmptyRow empty_row, TooLowCheck check) {
  const int max = s.settings.max_property_number;
  auto too_low = [&] {
    if (!too_low_notice.empty()) s.con.print_line(too_low_notice);
  };
  for (;;) {
    if (empty_row == EmptyRow::EveryAsk) s.con.print_line();
    const float n = s.con.number(prompt, false);
    if (n < 1 || n > static_cast<float>(max)) {
      // With `lowest` 5, an entry of 0 shows the notice here only under BeforeRange; an entry of 3
      // passes the range test and gets it below in either mode.
      if (check == TooLowCheck::BeforeRange && n < static_cast<float>(lowest)) too_low();
      continue;
    }
    const int number = static_cast<int>(std::nearbyint(n));
    // Tested after rounding: with `lowest` 5, an entry of 4.6 becomes 5 and is accepted, while 4.4
    // becomes 4 and is refused.
    if (number < lowest) {
      too_low();
      continue;
    }
    return number;
  }
}

void address_or_name_range_entry(Session& s, int sort_type) {
  // RangeStart and RangeEnd keep their former values here.
  if (sort_type < 2 || sort_type > 4) return;
  ErrorTraps::SharedRoutine group(s.traps);
  Console& con = s.con;
  const bool address = sort_type == 2;
  for (;;) {
    con.print_line();
    const std::string start =
        con.line(address ? "ENTER STARTING ADDRESS OR `ENTER' FOR FIRST ONE > "
                         : "ENTER STARTING NAME OR `ENTER' FOR FIRST ONE > ");
    con.print_line();
    std::string end = con.line(address ? "ENTER ENDING ADDRESS OR `ENTER' FOR LAST ONE    > "
                                       : "ENTER ENDING NAME OR `ENTER' FOR LAST ONE    > ");
    if (end.empty()) end = "zzzzz";
    if (text::less(end, start)) {
      con.print_line(address ? "ADDRESS NUMBERS ARE REVERSED" : "NAMES ARE REVERSED");
      continue;
    }
    s.report.RangeStart = start;
    s.report.RangeEnd = end;
    return;
  }
}

}  // namespace rentora
