#include "rentormn/rnreport/statement.h"

#include "rentormn/frame/session.h"

namespace rentora {

// Not available yet.
void comment_lines_entry(Session&) {}
void print_single_statement(Session&) {}

}  // namespace rentora
