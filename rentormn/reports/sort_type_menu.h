#pragma once
namespace rentora {
class Session;
// The SortTypeMenu of the tenant listing and the tenant statements: waits
// for a key 1-5 (other keys are ignored) and keeps it as SortType.
// The inactive reports' menu offers "1 Record Number" with its own bars.
void sort_type_menu(Session& s, bool inactive = false);
}  // namespace rentora
