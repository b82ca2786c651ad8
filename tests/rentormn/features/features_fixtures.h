#pragma once
// Features records for the features tests: written into RNPROPFL.DAT as a
// test sets them up, and their bytes as the file should hold them.
#include <array>
#include <map>
#include <string>

#include "common/errors.h"
#include "common/layouts.h"
#include "common/record_files.h"
#include "common/text.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora::testing {

// A features record: its first field, the item values given (the others
// blank), the two comments and the byte the unused tail holds.
struct StoredSheet {
  int first_field = 0;
  std::map<int, std::string> items{};
  std::array<std::string, 2> comments{};
  char tail = 0;
};

// The record's 1400 bytes: the number, each item padded to its field, the
// comments padded to 65, then the tail.
inline std::string sheet_bytes(const StoredSheet& sheet) {
  std::string b = stored_integer(sheet.first_field);
  for (int k = 1; k <= 44; ++k) {
    const auto it = sheet.items.find(k);
    b += text::fit(it == sheet.items.end() ? "" : it->second, features::Item(k).width);
  }
  b += text::fit(sheet.comments[0], 65) + text::fit(sheet.comments[1], 65);
  b += std::string(features::kLength - b.size(), sheet.tail);
  return b;
}

// Writes the record as record `n` of RNPROPFL.DAT.
inline void write_sheet(TestOffice& o, long n, const StoredSheet& sheet) {
  FatalErrors errors;
  RecordFiles files(o.fs, errors);
  files.open(Channel::Features);
  const std::string b = sheet_bytes(sheet);
  std::copy(b.begin(), b.end(), files.buffer(Channel::Features).data());
  files.write(Channel::Features, n);
  files.close_all();
}

// Record n of RNPROPFL.DAT as the file holds it.
inline std::string stored_sheet(const TestOffice& o, long n) {
  return bytes_of(o.record("RNPROPFL.DAT", features::kLength, n));
}

// The stored text of item k of record n.
inline std::string stored_item(const TestOffice& o, long n, int k) {
  return o.record("RNPROPFL.DAT", features::kLength, n).text(features::Item(k));
}

}  // namespace rentora::testing
