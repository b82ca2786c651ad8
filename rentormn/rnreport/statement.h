#pragma once
namespace rentora {
class Session;

// The comment-lines entry before a statement: CommentLine1 and CommentLine2,
// with "M1"/"M2" standing for the property's messages when they are shown.
void comment_lines_entry(Session& s);

// Prints the statement of the TenantRecord in the name buffer with the
// statement options of the ReportState (the single-statement routine).
void print_single_statement(Session& s);

}  // namespace rentora
