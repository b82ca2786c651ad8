#pragma once
namespace rentora {
class Session;
// Main menu 7: the inactive files.
void inactive_files(Session& s);
}  // namespace rentora
