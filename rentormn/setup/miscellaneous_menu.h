#pragma once
namespace rentora {
class Session;
// Main menu 6: the miscellaneous menu.
void miscellaneous_menu(Session& s);
}  // namespace rentora
