/*
 * Takes a session from its first checks to the end of its last print job. run_rentormn warns of
 * open files, undoes an interrupted operation, copies the company record into s.settings, shows
 * the title and stays in main_menu, which runs one function per key. Control returns by exceptions
 * as well: ToMainMenu leads to the menu, RestartProgram resets the session and repeats the start,
 * and UntrustedJournal ends the run. The undo has to come before the company file is read, so that
 * the settings are not taken from a half-finished operation.
 */
#include "rentormn/frame/startup.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "common/layouts.h"
#include "common/number_format.h"
#include "common/record_files.h"
#include "common/text.h"
#include "rentormn/inactive/inactive_files.h"
#include "rentormn/ledger/automatic_posting.h"
#include "rentormn/ledger/ledger_search.h"
#include "rentormn/miscellaneous/miscellaneous_menu.h"
#include "rentormn/reports/report_menu.h"
#include "rentormn/setup/new_property_setup.h"
#include "rentormn/setup/quick_posting.h"
#include "rentormn/state/session.h"

namespace rentora {

void undo_interrupted_operation(Session& s) {
  // A false result leaves the screen alone, so an ordinary start shows no notice.
  if (!s.files.recover()) return;
  Console& con = s.con;
  con.normal();
  con.whole_window();
  con.clear();
  con.locate(12, 23);
  con.print("AN INTERRUPTED OPERATION WAS UNDONE");
  con.pause(2000);
  con.clear();
}

namespace {

// A notice held until a key is pressed: its heading in the bar colours on
// row `row`, then its lines (each from column 7) on the rows below.
void notice_until_key(Session& s, int row, std::string_view heading,
                      const std::vector<std::string>& lines) {
  Console& con = s.con;
  con.normal();
  con.whole_window();
  con.clear();
  con.locate(row, 7);
  con.bar();
  con.print(heading);
  con.normal();
  for (const std::string& line : lines) {
    ++row;
    // An empty line still uses up its row. With the heading on row 6 and "" as the first line, the
    // text starts on row 8.
    if (line.empty()) continue;
    con.locate(row, 7);
    con.print(line);
  }
  con.key();
  con.clear();
}

}  // namespace

void warn_of_open_files(Session& s) {
  const std::vector<std::string> open = open_to_others(s.platform.files);
  if (open.empty()) return;
  std::vector<std::string> lines{"", "EVERY USER OF THIS COMPUTER MAY WRITE:", ""};
  // The entry "." is the data folder itself and is spelled out for the user; other entries appear
  // by name.
  for (const std::string& name : open)
    lines.push_back("   " + (name == "." ? "THE DATA FOLDER" : name));
  lines.insert(lines.end(),
               {"", "TAKE THEIR WRITE PERMISSION FOR OTHERS AWAY (chmod o-w) TO KEEP THE",
                "RECORDS SAFE.", "", "PRESS ANY KEY TO GO ON"});
  notice_until_key(s, 6, " WARNING: OTHER USERS MAY CHANGE THE OFFICE'S RECORDS ", lines);
}

// Only tells the user. run_rentormn closes the files before this call and returns after it, so the
// key leads out of the program and not to the menu.
void refuse_journal(Session& s, const UntrustedJournal& refusal) {
  notice_until_key(
      s, 8, " THE INTERRUPTED OPERATION IN RENTORA.JNL WAS NOT UNDONE ",
      {"", text::upper(doubt_text(refusal.judgement)) + ".", "",
       "NO DATA FILE WAS CHANGED. HAVE RENTORA.JNL CHECKED AND MOVED OUT OF THE",
       "DATA FOLDER, THEN START THE PROGRAM AGAIN.", "", "", "PRESS ANY KEY TO END THE PROGRAM"});
}

void load_company_file(Session& s) {
  // Until the function returns, the error traps treat a failure as one in a shared routine, which
  // can restart the run through RestartProgram.
  ErrorTraps::SharedRoutine group(s.traps);
  s.messages = MessageIndex{};
  s.settings.max_message_records = 100;
  s.files.open(Channel::Company);
  s.files.read(Channel::Company, 1);
  // This refers to the channel's buffer, so the fields are copied into the settings before the
  // channel is closed.
  const Record& r = s.files.buffer(Channel::Company);
  // The headings are numbered from 1, and the blanks that pad each field are dropped.
  s.settings.CompanyHeading[1] = text::trim_right(r.text(company::CompanyName));
  s.settings.CompanyHeading[2] = text::trim_right(r.text(company::CompanyAddress));
  s.settings.CompanyHeading[3] = text::trim_right(r.text(company::CompanyCityStZip));
  s.settings.CompanyHeading[4] = text::trim_right(r.text(company::CompanyPhone));
  // A damaged file can hold a negative capacity; no property number is then accepted.
  s.settings.max_property_number = std::max(0, r.integer(company::PropertyCapacity));
  // Unlike the headings, the descriptions keep their full stored text, trailing blanks included.
  for (int k = 1; k <= 18; ++k) {
    s.settings.LedgerCodeDescription[static_cast<std::size_t>(k)] =
        r.text(company::LedgerCodeDescription(k));
  }
  s.files.close(Channel::Company);
  // The empty entry 0 lets the formats be picked by their numbers 1 to 4.
  s.settings.MoneyFormat = {"", std::string(kMoneyFormat1), std::string(kMoneyFormat2),
                            std::string(kMoneyFormat3), std::string(kMoneyFormat4)};
}

void show_title_screen(Session& s) {
  Console& con = s.con;
  const std::string blocks(80, cp437::kFullBlock);
  con.normal();
  con.whole_window();
  con.clear();
  con.bar();
  con.locate(1, 1);
  con.print(std::string(80, '_'));
  con.normal();
  for (int row = 2; row <= 4; ++row) {
    con.locate(row, 1);
    con.print(blocks);
  }
  con.locate(6, 23);
  con.bar();
  con.print("     THE RENTORA PROGRAM     ");
  con.normal();
  for (int row = 8; row <= 10; ++row) {
    con.locate(row, 1);
    con.print(blocks);
  }
  // These rows put 14 blocks in columns 33 to 46, directly under the full-width band of rows 8 to
  // 10, so the two together form a large T.
  for (int row = 11; row <= 19; ++row) {
    con.locate(row, 1);
    con.print(std::string(32, ' ') + std::string(14, cp437::kFullBlock));
  }
  con.locate(22, 1);
  con.print(std::string(80, '_'));
  con.locate(23, 5);
  con.bar();
  con.print(" ******* A Tenant Recordkeeping Program For Property Management ******* ");
  con.normal();
  con.pause(4000);
  con.clear();
}

void draw_main_menu(Session& s) {
  static constexpr const char* kLines[8] = {"1   New Property Setup", "2   Tenant Ledgers",
                                            "3   Print Reports",      "4   Automatic Posting",
                                            "5   Quick Posting Menu", "6   Miscellaneous Menu",
                                            "7   Inactive Files",     "8   Exit Program"};
  Console& con = s.con;
  con.normal();
  con.whole_window();
  con.clear();
  con.locate(4, 23);
  con.bar();
  con.print("     Rentora Main Menu     ");
  con.normal();
  // The eight choices take rows 7 to 14, clear of the strip on row 17.
  for (int i = 0; i < 8; ++i) {
    con.locate(7 + i, 26);
    con.print(kLines[i]);
  }
  con.locate(17, 23);
  con.bar();
  con.print(std::string(30, ' '));
  con.locate(21, 27);
  con.print(" Select A Number 1-8 ");
  con.normal();
}

namespace {

// Ends the print job of the function that returned. What it left unsent on
// the line goes out now; a printer failure there is the main trap's, and its
// "Q" lands on the menu like any other.
void end_print_job(Session& s) {
  // The exception has to stop here: main_menu calls this outside its own try, and run_rentormn has
  // no handler for ToMainMenu around its calls, so it would leave both.
  try {
    s.printer.end_job();
  } catch (const ToMainMenu&) {
  }
}

void run_function(Session& s, int choice) {
  // The function names its print job (the file name of a PDF destination);
  // the report and miscellaneous menus name theirs by report.
  static constexpr const char* kJobNames[] = {"",
                                              "new-property",
                                              "ledgers",
                                              "reports",
                                              "automatic-posting",
                                              "quick-posting",
                                              "miscellaneous",
                                              "inactive"};
  // The empty entry 0 lets the choice serve as the index, so 5 names the job "quick-posting". The
  // test keeps other numbers from reading outside the table.
  if (choice >= 1 && choice <= 7) s.printer.name_job(kJobNames[choice]);
  switch (choice) {
    case 1:
      new_property_setup(s);
      break;
    case 2:
      tenant_ledgers(s);
      break;
    case 3:
      report_printing_menu(s);
      break;
    case 4:
      automatic_posting(s);
      break;
    case 5:
      quick_posting(s);
      break;
    case 6:
      miscellaneous_menu(s);
      break;
    case 7:
      inactive_files(s);
      break;
    default:
      break;
  }
}

}  // namespace

void main_menu(Session& s) {
  for (;;) {
    // A print job ends when its function returns to this menu.
    end_print_job(s);
    draw_main_menu(s);
    const int choice = key_value(s.con.key());
    // Leaving is settled before the range test, which would refuse 8. Closing all channels also
    // covers one that a function left open when an exception cut it short.
    if (choice == 8) {
      s.files.close_all();
      return;
    }
    if (choice < 1 || choice > 7) {
      // A wrong key rings the bell, and the next turn draws the whole menu again.
      s.con.bell();
      continue;
    }
    // Whether a function returns or throws ToMainMenu, the next turn ends its print job and
    // redraws the menu. An exception meant for run_rentormn must not derive from std::exception,
    // or it would be taken for an internal fault here.
    try {
      run_function(s, choice);
    } catch (const ToMainMenu&) {
    } catch (const std::exception&) {
      // An internal fault is reported like an unexpected error.
      try {
        // This call needs a try of its own because a handler's throw is not caught by the other
        // handlers beside it; a ToMainMenu from here would otherwise leave the menu loop.
        s.traps.unexpected(error::kInternalError, 0);
      } catch (const ToMainMenu&) {
      }
    }
  }
}

void run_rentormn(Session& s) {
  // Declared outside the loop, so a restart does not show the same warning again.
  bool warned = false;
  for (;;) {
    try {
      bool loaded = false;
      try {
        if (!warned) warn_of_open_files(s);
        warned = true;
        undo_interrupted_operation(s);
        load_company_file(s);
        // Reached only when all the start-up steps returned. After a ToMainMenu the title is
        // skipped and the menu opens with the settings as they stand.
        loaded = true;
      } catch (const ToMainMenu&) {
      }
      if (loaded) show_title_screen(s);
      main_menu(s);
      end_print_job(s);
      return;
    } catch (const RestartProgram&) {
      // The job ends before the reset, so that output still unsent goes out while the session is
      // as the interrupted run left it. The loop then repeats the start.
      end_print_job(s);
      s.reset();
    } catch (const UntrustedJournal& refusal) {
      // Found at the start or by an operation about to be written: nothing
      // is written over it.
      end_print_job(s);
      s.files.close_all();
      refuse_journal(s, refusal);
      return;
    }
  }
}

}  // namespace rentora
