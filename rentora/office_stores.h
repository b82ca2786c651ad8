#pragma once
// The record stores of an office for a command that writes to it (late
// fees, an import of tenants): the programs' own stores, locks and journal,
// so that what the command writes reaches the files whole or not at all, as
// the programs' own operations do, and never while a program holds them.
#include <array>
#include <iosfwd>
#include <string>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/record_files.h"

namespace rentora::tool {

// The error trap of the tool's record stores: any failure ends the command
// with a ToolError that names the file (one held by a program: InUse).
class StoreRefusals : public ErrorHandler {
 public:
  explicit StoreRefusals(std::string dir) : dir_(std::move(dir)), about_(dir_) {}
  void on_error(const RuntimeError& e) override;
  // The file the next failures are about (the directory when empty).
  void about(const std::string& path) { about_ = path.empty() ? dir_ : path; }

 private:
  std::string dir_;
  std::string about_;
};

class OfficeStores {
 public:
  // Opens CATSETUP.DAT (which must be there: a folder without it holds no
  // office), RNNAMEFL.DAT and RNLDGRFL.DAT of `files` on their channels,
  // each held as the programs hold it. First a restore cut off is finished
  // and an operation of RENTORMN cut off is undone, as a program's start
  // does, which is said on `err` ("rentora COMMAND: DIR: ..."). A file held
  // by a program raises ToolError InUse and nothing is written.
  OfficeStores(FileSystem& files, const std::string& command, std::ostream& err);
  ~OfficeStores();
  OfficeStores(const OfficeStores&) = delete;
  OfficeStores& operator=(const OfficeStores&) = delete;

  RecordFiles& records() { return records_; }
  const std::string& dir() const { return dir_; }
  // PropertyCapacity of the company record (0 without one, or below 0).
  int capacity() const { return capacity_; }
  // LedgerCodeDescription 1-18 at their full 20 characters (index 0
  // unused; all empty without a company record).
  const std::array<std::string, 19>& descriptions() const { return descriptions_; }

 private:
  std::string dir_;
  StoreRefusals refusals_;
  RecordFiles records_;
  int capacity_ = 0;
  std::array<std::string, 19> descriptions_;
};

}  // namespace rentora::tool
