#pragma once
// Report menu key 5: the past due notices, one page per tenant behind with
// the rent, with the tenant's statement after each when asked for.
namespace rentora {

class Session;
struct NoticeRun;

void past_due_notices(Session& s);

// The notice page of the TenantRecord in the name buffer: 66 lines. The
// notice names no tenant; the "TO:" line is a blank filled in by hand.
void print_notice_page(Session& s, const NoticeRun& run);

}  // namespace rentora
