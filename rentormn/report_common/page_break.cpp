/*
 * Feeds the empty lines between two pages, measured from the printer's actual position on the form
 * rather than from a counted total.
 */
#include "rentormn/report_common/page_break.h"

#include "common/page_position.h"
#include "common/printer.h"

namespace rentora {

void page_break(Printer& p, int lines, int top_margin, const Where& where) {
  const int to_form_end = p.page_line() == 0 ? 0 : PagePosition::kFormLines - p.page_line();
  if (to_form_end > lines) {
    p.blank_lines(lines, where);
    return;
  }
  p.blank_lines(to_form_end + top_margin, where);
}

}  // namespace rentora
