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
constexpr int kListingTopMargin = 3;

// Empty lines to the end of the form, then `top_margin` empty lines at the top
// of the next one: the break's lines as the layout gives them. A page that
// printed more lines than it counted (an entry with an overflowing amount)
// still leaves the next page at its line on the next form.
void page_break(Printer& p, int top_margin, const Where& where = Where::current());

}  // namespace rentora
