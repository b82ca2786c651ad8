#pragma once
// The printed blocks of a tenant's details: the short and full TenantBlock
// of statements and the six-line listing entry, which shares the full
// block's first five lines.
namespace rentora {

class Session;
class Record;

enum class TenantBlock { Short, Full };

// Prints the block of the TenantRecord in the name buffer and returns the
// lines it counts (6 short, 7 full). Counters are the caller's.
int print_tenant_block(Session& s, TenantBlock kind);
// The same for the TenantRecord `t` (an inactive record, for example).
int print_tenant_block(Session& s, const Record& t, TenantBlock kind);

// Prints the listing entry of the TenantRecord in the name buffer:
// PageLineCount + 6, ListedCount + 1.
void print_listing_entry(Session& s);
void print_listing_entry(Session& s, const Record& t);

}  // namespace rentora
