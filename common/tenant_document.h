#pragma once
// A tenant's printed document (a rent invoice, a past due notice, a
// statement, a features sheet) as a destination that files each document
// on its own names and lists it: what it is, its date, whose it is and the
// balance it shows.
#include <optional>
#include <string>
#include <string_view>

namespace rentora {

struct TenantDocument {
  std::string kind;  // "invoice", "past-due-notice", "statement", ...
  long day = 0;      // its date: year * 10000 + month * 100 + day
  // The property number, or for a former tenant the inactive record number.
  int number = 0;
  bool inactive = false;
  // The texts as stored (PC characters), trailing spaces left off.
  std::string tenant_name;
  std::string name_in_file;  // the name as files sort by it: surname first
  std::string tenant_address;
  std::string tenant_city_st_zip;
  // The balance the document shows (the first one it prints), if any.
  std::optional<float> balance;
};

// The document's file name without ".pdf": its date, number and name, then
// its kind, for example "20270102-P0012-SMITH-MARY-invoice" ("R" and the
// record number for a former tenant). Of the name only letters and digits
// are kept, accented letters without their accents, every other run of
// characters a single "-"; a name with nothing left is left out.
std::string document_file_stem(const TenantDocument& document);

// A name (PC characters) as part of a file name: upper-case letters and
// digits, accented letters without their accents, each run of other
// characters one "-", none at either end; "" when nothing is left.
std::string file_name_part(std::string_view name);

}  // namespace rentora
