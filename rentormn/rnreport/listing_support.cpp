/*
 * Small helpers for the report routines: a screen notice, opening files on demand and recognising
 * records without a tenant.
 */
#include "rentormn/rnreport/listing_support.h"

#include <string>

#include "common/text.h"
#include "rentormn/frame/session.h"

namespace rentora {

void show_printing_notice(Session& s) {
  s.con.clear();
  s.con.print_line("PRESS `Q' TO INTERRUPT PRINTING");
}

// Leaves an already open file alone.
void open_report_file(Session& s, Channel c) {
  if (!s.files.is_open(c)) s.files.open(c);
}

bool is_free_record_name(const std::string& name) {
  return text::starts_with(name, "EMPTY") || text::is_blank(name);
}

}  // namespace rentora
