#pragma once
// The reports on the inactive files: the tenant listing in record-number,
// address, tenant-name or owner-name order, and the statements of former
// tenants, one at a time or for a range or sorted selection of records.
namespace rentora {
class Session;

// Inactive main menu 2: the inactive reports menu. Every path ends with all
// files closed, for the inactive main menu.
void inactive_reports_menu(Session& s);

// Reads a key without waiting between statements: a "Q" offers to quit,
// and quitting prints the count of tenants listed, closes all files, ejects
// the page and abandons the report for the inactive main menu.
void inactive_interrupt_check(Session& s);

// Thrown by the inactive printing-interrupt check when the user quits: the
// report is abandoned and the inactive main menu shown.
struct InactiveReportAbandoned {};

}  // namespace rentora
