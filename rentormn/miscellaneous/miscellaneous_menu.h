#pragma once
namespace rentora {
class Session;
// Main menu 6: the miscellaneous menu of searches, the year-end closing, the
// message listing and the mailing labels.
void miscellaneous_menu(Session& s);
}  // namespace rentora
