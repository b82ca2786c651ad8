/*
 * Settles an office and opens its company, name and ledger files for a command that writes. The
 * constructor finishes a cut-off restore, checks the folder and undoes an interrupted operation
 * before it opens any channel. Failures in the stores reach StoreRefusals, which throws a
 * ToolError naming the path last given to about().
 */
#include "rentora/office_stores.h"

#include <algorithm>
#include <ostream>

#include "common/layouts.h"
#include "domain/backup.h"
#include "domain/office_files.h"
#include "domain/restore_plan.h"
#include "domain/tool_error.h"

namespace rentora::tool {

using Kind = ToolError::Kind;

void StoreRefusals::on_error(const RuntimeError& e) {
  if (e.code == error::kPermissionDenied) throw ToolError(Kind::InUse, in_use(about_));
  throw ToolError::of_file(Kind::CannotWrite, about_, e.code);
}

// records_ is handed refusals_, which starts from dir_, so the members must stay declared in this
// order.
OfficeStores::OfficeStores(FileSystem& files, const std::string& command, std::ostream& err)
    : dir_(files.directory()), refusals_(dir_), records_(files, refusals_) {
  finish_cut_off_restore(files);
  check_folder(files);
  if (undo_interrupted_operation(files)) {
    err << "rentora " << command << ": " << dir_
        << ": an interrupted operation of RENTORMN was undone first\n";
  }
  const char* company = file_spec(Channel::Company).name;
  bool found = false;
  if (const int code = files.exists(company, found)) {
    throw ToolError::of_file(Kind::CannotRead, dir_ + "/" + company, code);
  }
  if (!found) throw ToolError(Kind::CannotRead, dir_ + ": no office here (no " + company + ")");
  for (Channel c : {Channel::Company, Channel::Name, Channel::Ledger}) {
    // Set before the open, so that a failure names this file.
    refusals_.about(dir_ + "/" + file_spec(c).name);
    records_.open(c);
  }
  refusals_.about("");
  if (records_.count(Channel::Company) < 1) return;
  records_.read(Channel::Company, 1);
  const Record& r = records_.buffer(Channel::Company);
  // A negative stored capacity counts as 0.
  capacity_ = std::max(0, r.integer(company::PropertyCapacity));
  for (int k = 1; k <= 18; ++k) {
    descriptions_[static_cast<std::size_t>(k)] = r.text(company::LedgerCodeDescription(k));
  }
}

OfficeStores::~OfficeStores() {
  records_.close_all();
}

}  // namespace rentora::tool
