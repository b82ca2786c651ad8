#pragma once
namespace rentora {
class Session;
// Main menu 3: the Report Printing Menu.
void report_printing_menu(Session& s);
}  // namespace rentora
