#include "rentormn/reports/mailing_labels.h"

#include <cmath>
#include <string>

#include "common/layouts.h"
#include "common/tenant_markers.h"
#include "common/text.h"
#include "rentormn/reports/listing_support.h"
#include "rentormn/state/session.h"

namespace rentora {
namespace {

bool is_quit_key(int key) {
  return key == 'Q' || key == 'q';
}

// Three lines at column 4, then three empty lines.
void print_label(Session& s, const std::string& line1, const std::string& line2,
                 const std::string& line3) {
  Printer& p = s.printer;
  for (const std::string* line : {&line1, &line2, &line3}) {
    p.at_column(4);
    p.print_line(*line);
  }
  p.blank_lines(3);
}

// The alignment labels, as many as the user asks for.
void alignment(Session& s) {
  Console& con = s.con;
  for (;;) {
    con.clear();
    for (int i = 0; i < 4; ++i) con.print_line();
    con.at_column(17);
    con.bar();
    con.print(" PUT LABELS IN PRINTER AND ALIGN TOP ");
    con.normal();
    con.newline();
    con.print_line();
    con.at_column(15);
    con.bar();
    const std::string answer =
        text::upper(con.question_after(" DO YOU WISH TO PRINT A TEST LABEL (Y/N)"));
    con.normal();
    if (answer != "Y") return;
    print_label(s, "LINE 1: NAME PRINTED HERE", "LINE 2: STREET ADDRESS HERE",
                "LINE 3: CITY ST ZIP HERE");
  }
}

char label_type_entry(Session& s) {
  Console& con = s.con;
  for (;;) {
    con.clear();
    con.bar();
    const std::string type =
        text::upper(con.question("LABEL TYPE: (T)enant, (O)wner, (C)ompany > ", false));
    con.normal();
    if (type == "T" || type == "O" || type == "C") return type[0];
  }
}

// Typed numbers far outside any capacity stay outside it.
int whole(float n) {
  if (n < -1.0f) return -1;
  if (n > 40000.0f) return 40000;
  return static_cast<int>(std::nearbyint(n));
}

// The label type and the range. A starting number outside the capacity asks
// the label type again.
bool label_run_entry(Session& s, char& type, int& first, int& last) {
  Console& con = s.con;
  const int capacity = s.settings.max_property_number;
  for (;;) {
    type = label_type_entry(s);
    con.print_line();
    // A typed fraction stands for its nearest property number.
    const int start = whole(con.number("ENTER STARTING P# OR `ENTER' FOR FIRST ONE", true));
    if (start < 0 || start > capacity) continue;
    first = start == 0 ? 1 : start;
    // Without a capacity there is no property to label.
    if (capacity < 1) return false;
    for (;;) {
      con.print_line();
      const int end = whole(con.number("ENTER ENDING P# OR `ENTER' FOR LAST ONE", true));
      if (end < 0 || end > capacity) continue;
      last = end == 0 ? capacity : end;
      if (last >= first) return true;
      con.print_line("ENDING # TOO LOW!-TRY AGAIN..");
    }
  }
}

// Prints the labels of the range; a Q typed after a label stops at once.
void print_labels(Session& s, char type, int first, int last) {
  const Record& t = s.name();
  const auto& company = s.settings.CompanyHeading;
  for (int property = first; property <= last; ++property) {
    s.files.read(Channel::Name, property);
    if (!tenant::holds_property(t, property)) continue;
    if (!tenant::is_let_name(t.text(tenant::TenantName))) continue;
    if (type == 'T') {
      print_label(s, t.text(tenant::TenantName), t.text(tenant::TenantAddress),
                  t.text(tenant::TenantCityStZip));
    } else if (type == 'O') {
      // Of a run of consecutive properties of one owner only the last gets a label.
      const std::string owner = t.text(tenant::OwnerName);
      s.files.read(Channel::Name, property + 1);
      if (t.text(tenant::OwnerName) == owner) continue;
      s.files.read(Channel::Name, property);
      print_label(s, t.text(tenant::OwnerName), t.text(tenant::OwnerAddress),
                  t.text(tenant::OwnerCityStZip));
    } else {
      print_label(s, company[1], company[2], company[3]);
    }
    const auto key = s.con.poll();
    if (key && is_quit_key(*key)) return;
  }
}

}  // namespace

void mailing_labels(Session& s) {
  Console& con = s.con;
  ReportState& r = s.report;
  open_report_file(s, Channel::Name);
  // Labels on continuous stock: no form feed, not even at the job's end.
  s.printer.leave_form_at_end();
  alignment(s);
  for (;;) {
    char type = 'T';
    int first = 1;
    int last = 0;
    if (label_run_entry(s, type, first, last)) {
      r.StartPropertyNumber = first;
      show_printing_notice(s);
      print_labels(s, type, first, last);
    }
    con.print_line();
    if (text::upper(con.question("DO YOU WISH TO PRINT MORE LABELS (Y/N)", true)) != "Y") break;
  }
  s.files.close_all();
}

}  // namespace rentora
