#pragma once
// The data checker: every rule of the files that a program relies on,
// checked on an office read into memory, one finding per broken rule with
// the file, the record and the field.
#include <iosfwd>
#include <string>
#include <vector>

#include "domain/office_files.h"

namespace rentora::tool {

struct Finding {
  // What an export cannot read without guessing because of the damage.
  enum class Spoils {
    Nothing,         // the record still reads as it stands
    Property,        // the active property `owner` (its record and ledger)
    InactiveRecord,  // the inactive record R# `owner` (its record and ledger)
  };

  std::string file;   // "RNNAMEFL.DAT"
  long record = 0;    // 0 for the file as a whole
  std::string field;  // empty for the file or record as a whole
  std::string text;
  Spoils spoils = Spoils::Nothing;
  long owner = 0;
};

// "RNNAMEFL.DAT record 7 LastLedgerRecord: 812 is outside ...".
std::string finding_line(const Finding& f);

// Every finding in the office, file by file in record order.
std::vector<Finding> check_office(const OfficeFiles& office);

// `rentora check`: reads the office under the programs' locks and prints the
// findings. 0 when clean, 1 when it found damage, 2 when it could not read.
int run_check(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace rentora::tool
