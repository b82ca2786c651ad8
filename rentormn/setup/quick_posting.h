#pragma once
namespace rentora {
class Session;
// Main menu 5: quick transaction posting.
void quick_posting(Session& s);
}  // namespace rentora
