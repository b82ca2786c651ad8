#pragma once
// An office set up from a spreadsheet: the rows of a CSV file with the
// columns of `rentora export tenants` set up free properties as new property
// setup sets them up, or (update) replace the fields they name of properties
// already set up. The whole file is judged before anything is written, and
// what is written is one operation through the programs' journal.
#include <iosfwd>
#include <string>

#include "common/clock.h"
#include "common/file_system.h"

namespace rentora::tool {

struct ImportRequest {
  bool update = false;   // set-up properties take the fields the file names
  bool dry_run = false;  // judge and tell, write nothing
};

// Imports the tenants of the CSV file `csv_name` in `csv_folder` (named
// `csv_path` in the messages) into the office in `office`: what was set up
// or updated on `out`, one line a property; each error in the file on
// `err` with its line and column. Exit status: 0 done, 1 errors in the file
// (nothing written); a failure raises ToolError and writes nothing. New
// starting-balance lines are dated `today`.
int run_import(FileSystem& office, FileSystem& csv_folder, const std::string& csv_name,
               const std::string& csv_path, const ImportRequest& request, const Date& today,
               std::ostream& out, std::ostream& err);

}  // namespace rentora::tool
