#include "rentormn/report_common/page_break.h"

#include "common/printer.h"

namespace rentora {

void page_break(Printer& p, int top_margin, const Where& where) {
  p.fill_page(where);
  p.blank_lines(top_margin, where);
}

}  // namespace rentora
