// RENTORMN, the main program: tenant records, ledgers, postings and reports
// of the data files in the data folder (the current directory when not
// given).
#include <string>

#include "common/file_system.h"
#include "common/program_line.h"
#include "rentormn/frame/program.h"

namespace {

// The text is kept apart from the code that acts on it, so a changed variable, default or exit
// status has to be changed here too. Of the statuses listed, run_program returns 0 after a
// session, 1 without a terminal and 2 when a cut-off restore cannot be finished.
constexpr const char* kHelp =
    "usage: rentormn [DIR]\n"
    "       rentormn --help | --version\n"
    "\n"
    "RENTORMN keeps the tenant records, ledgers, messages and features sheets of\n"
    "the office whose data files are in DIR (the current directory when not\n"
    "given), posts charges and payments and prints its reports. The journal\n"
    "RENTORA.JNL, the year-end closing's backups (BACKUP/) and the default\n"
    "printer file RENTORA.PRN are kept in DIR too.\n"
    "\n"
    "Environment:\n"
    "  RENTORA_PRINTER          where printed output goes:\n"
    "                             unset or empty     appended to DIR/RENTORA.PRN\n"
    "                             a file             appended to, as UTF-8 text\n"
    "                             a device or FIFO   the printer's own bytes\n"
    "                                                (for example /dev/usb/lp0)\n"
    "                             |COMMAND           each print job piped to\n"
    "                                                COMMAND (|lp -d OFFICE -o raw)\n"
    "                             a .pdf file        each print job one PDF file\n"
    "                             a folder, path/    each print job a PDF file in it\n"
    "                           a relative path is taken from the current directory\n"
    "  RENTORA_PDF_PER_DOCUMENT 1: a PDF folder gets each tenant's invoice, notice,\n"
    "                           statement or features sheet as a file of its own,\n"
    "                           listed in index.csv there\n"
    "  RENTORA_PRINTER_TIMEOUT  seconds a device, FIFO or command may take nothing\n"
    "                           before the printer question (default 30)\n"
    "  LANG, LC_ALL, LC_CTYPE   the terminal's character set (UTF-8 or single-byte)\n"
    "  TERM                     the terminal type, for its terminfo entry\n"
    "\n"
    "Exit status: 0 when the program ends (8 at the main menu), 1 without a\n"
    "terminal, 2 for a wrong command line, a folder that cannot be used, or files\n"
    "that cannot be used now (a restore under way, a file held by a program).\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace rentora;
  // Handed to answer_program_line to receive DIR before the file system is built from it.
  std::string folder;
  // The test asks whether there is a status, not whether it is nonzero, so a command line answered
  // with 0 ends the program here too, before any data file is touched.
  if (const auto status = answer_program_line("rentormn", kHelp, argc, argv, folder)) {
    return *status;
  }
  // The file system belongs to main and outlives the session, which run_program builds around it
  // and destroys before it returns.
  PosixFileSystem files(folder);
  return run_program(files);
}
