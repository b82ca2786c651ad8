#pragma once
// Report menu key 6: the rent invoices, one page per rented property asking
// the tenant to pay, with the tenant's statement after each when asked for.
namespace rentora {

class Session;
struct NoticeRun;

void rent_invoices(Session& s);

// The invoice page of the TenantRecord in the name buffer: always 66 lines,
// with or without the balance markers.
void print_invoice_page(Session& s, const NoticeRun& run);

}  // namespace rentora
