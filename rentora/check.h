#pragma once
// The data checker: every rule of the files that a program relies on,
// checked on a locked office, one finding per broken rule with the file,
// the record and the field.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "domain/office_files.h"
#include "rentora/office_records.h"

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

// Where the findings go, one at a time as they are made.
using FindingSink = std::function<void(Finding)>;

// Every finding in the office, file by file in record order. The files are
// read in blocks; what is kept meanwhile is a few facts per inactive record
// and per message owner.
void check_office(const OfficeLocks& office, const FindingSink& found);

// The findings of active tenant record r (`tenant`) and its ledger lines
// that make the property unreadable as it stands (Finding::Spoils::Property),
// as check_office makes them. Returns the number of its ledger lines when
// the record is a set-up property's and sound; nothing when it was never
// written or is damaged.
std::optional<int> check_tenant_record(long r, const RecordView& tenant, RecordWindow& ledger,
                                       const FindingSink& found);

// The findings of the inactive tenant records (RNNAMEOF.DAT), as
// check_office makes them.
void check_inactive_records(const OfficeLocks& office, const FindingSink& found);

// `rentora check`: reads the office under the programs' locks and prints the
// findings. 0 when clean, 1 when it found damage, 2 when it could not read.
int run_check(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace rentora::tool
