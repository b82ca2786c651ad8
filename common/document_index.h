#pragma once
// index.csv of a folder that files each tenant document on its own: one row
// per file put in place, for an office's mail merge. RFC 4180 in the
// export's forms (UTF-8, CR LF, quoted where needed, the formula guard),
// with a header row when the file is new:
//   file,date,property,tenant_name,tenant_address,tenant_city_st_zip,kind,balance
// The date is "YYYY-MM-DD"; property holds the record number for a former
// tenant's document; balance is empty for a document that shows none.
#include <string>
#include <string_view>

#include "common/tenant_document.h"

namespace rentora {

// Puts the entries of `folder` (names made, linked or removed) on the disk:
// 0, or the errno of the failure. A file system that cannot sync a folder
// is taken as done.
int sync_folder(const std::string& folder);

class DocumentIndex {
 public:
  static constexpr const char* kFileName = "index.csv";
  static constexpr const char* kHeader =
      "file,date,property,tenant_name,tenant_address,tenant_city_st_zip,kind,balance\r\n";

  // The index of `folder` (ending in "/").
  explicit DocumentIndex(std::string folder)
      : folder_(std::move(folder)), path_(folder_ + kFileName) {}

  // The row of the file `file_name` (in the folder) holding `document`.
  static std::string row(std::string_view file_name, const TenantDocument& document);

  // Appends the row, on the disk before it returns (with the index's own
  // name when it is new): 0, or the errno of the failure, after which the
  // index holds the rows it held.
  int append(std::string_view file_name, const TenantDocument& document) const;

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace rentora
