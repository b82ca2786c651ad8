#pragma once
// Start-up of the main program: the company file loader, the title screen,
// the main menu loop, and the program entry that starts the run afresh when
// the shared-routine trap restarts it.
namespace rentora {

class Session;
struct UntrustedJournal;

// Before any file is opened: rolls back an operation that a crash cut off,
// and tells the user so in one line held for the short pause.
void undo_interrupted_operation(Session& s);
// Before any file is opened: warns, until a key is pressed, when others may
// write the data folder or a data file.
void warn_of_open_files(Session& s);
// The notice of a journal that was not undone, until a key is pressed; the
// program then ends without writing anything.
void refuse_journal(Session& s, const UntrustedJournal& refusal);
// Fills the shared settings from CATSETUP.DAT (record 1). A missing or empty
// file gives blank headings and descriptions and a maximum property number of 0.
void load_company_file(Session& s);
void show_title_screen(Session& s);
void draw_main_menu(Session& s);
// The main menu loop; returns when "8   Exit Program" is chosen.
void main_menu(Session& s);
// The whole run: start-up, then the main menu, until the user exits.
void run_rentormn(Session& s);

}  // namespace rentora
