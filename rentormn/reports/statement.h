#pragma once
// Tenant statements: the printed ledger of one property with its running
// balance, balance line, notice and collection template, and the ways of
// starting them (report menu key 3, the ledger screen, notices and invoices).
#include <string>
#include <string_view>

#include "rentormn/state/ledger_book.h"

namespace rentora {
class Session;

// A transaction date of the statement's date range, as typed: empty, or 8
// characters with "-" in positions 3 and 6 (a "/" is not turned into "-");
// anything else asks the same prompt again.
std::string transaction_date_entry(Session& s, std::string_view prompt);

// The comment-lines entry before a statement: CommentLine1 and CommentLine2,
// with "M1"/"M2" standing for the property's messages when they are shown.
void comment_lines_entry(Session& s);

// Prints the statement of the TenantRecord in the name buffer with the
// statement options of the ReportState (the single-statement routine).
// The caller has RNLDGRFL.DAT open (and RNMESGFL.DAT when messages are
// inserted) and has set StatementLineNumber 1, RunningBalance 0, its
// PageLineCount and ReportChoice.
void print_single_statement(Session& s);

// How an inactive statement ends: in a run it fills its page; a single
// statement leaves the page to its caller (the ledger's form feed, or the
// dialogue's question).
enum class InactiveStatementEnd { Run, Single };

// Prints the statement of the inactive TenantRecord in the buffer of
// RNNAMEOF.DAT from its ledger lines `room` in RNLDGROF.DAT (open): the
// inactive report heading and "R#", the starting date only, a page of 58
// counted lines, "BALANCE DUE: " with the running balance between the
// printer's control bytes 27 31 and 27 32, never the messages as comment
// lines. TotalBalanceDue grows by the running balance.
void print_inactive_statement(Session& s, const LedgerRoom& room, InactiveStatementEnd end);

// The printer control bytes around the balance line of an inactive statement.
inline constexpr std::string_view kBalanceLineStart = "\x1b\x1f";
inline constexpr std::string_view kBalanceLineEnd = "\x1b\x20";

// Report menu key 3: the statement options, the sort type, the report date
// and the run over a property range or in sort order.
void tenant_statements(Session& s);

// The statement options screens of key 3, in their order; ends with the
// comment-lines entry unless the messages are inserted.
void statement_options_entry(Session& s);

// Key 3 with sort type 1: the statements of StartPropertyNumber to
// EndPropertyNumber, closed by the count of tenants listed.
void statement_range_run(Session& s);

// When InsertMessagesFlag is "M": the property's two ledger messages become
// CommentLine1 and CommentLine2 (empty when it has none).
void load_messages_as_comments(Session& s);

// The options of the statements printed after past due notices and rent
// invoices: no collection template, the short block, the whole ledger, no
// message insertion and no notice. Options set for earlier statement runs
// are not carried over; single notices and invoices then ask their comment
// lines with comment_lines_entry.
void statement_options_after_notices(Session& s);

}  // namespace rentora
