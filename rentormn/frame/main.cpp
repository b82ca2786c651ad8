// RENTORMN, the main program: tenant records, ledgers, postings and reports
// of the data files in the current directory.
#include "common/file_system.h"
#include "rentormn/frame/program.h"

int main() {
  rentora::PosixFileSystem files(".");
  return rentora::run_program(files);
}
