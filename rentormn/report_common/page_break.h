#pragma once
// The page break of the listings that run over many pages (the tenant
// listing, the sorted listing, the vacancy listing, the automatic posting
// report). Their first page prints a few lines more than its heading counts,
// so the empty lines of the first break run past the end of the form: those
// lines are the next form's top margin, and every later page (exactly one
// form long) keeps it.
#include "common/errors.h"

namespace rentora {

class Printer;

// The tenant, sorted and vacancy listings break a page with 6 empty lines.
// Their first page (a heading that prints 15 lines and counts 13, then the
// entries) has 63 lines when it breaks, so 3 of the 6 end the form and 3 are
// the next form's top margin; a later page's 60 lines then end 3 lines short
// of its form again.
constexpr int kListingBreakLines = 6;
constexpr int kListingTopMargin = 3;

// The break's `lines` empty lines as the layout gives them, those past the
// end of the form being the next form's `top_margin`: the lines to the end
// of the form, then the margin. A page that printed more lines than it
// counted (an entry whose number overflows its column takes a row more)
// still leaves the next page `top_margin` lines down its form. A page that
// ran onto the next form already gets the `lines` alone: filling that form
// would leave it blank but for the page's last lines.
void page_break(Printer& p, int lines, int top_margin, const Where& where = Where::current());

}  // namespace rentora
