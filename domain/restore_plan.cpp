#include "domain/restore_plan.h"

#include <zlib.h>

#include <cstdio>
#include <string_view>

#include "common/errors.h"
#include "common/journal.h"
#include "common/record_files.h"
#include "domain/office_files.h"
#include "domain/tool_error.h"

namespace rentora::tool {
namespace {

using Kind = ToolError::Kind;

constexpr std::string_view kHeading = "RENTORA RESTORE PLAN\n";
constexpr std::string_view kSaved = "saved ";
constexpr std::string_view kCheck = "check ";
// No plan is larger: a heading, a path and a check.
constexpr std::uint64_t kLargestPlan = 64 * 1024;

std::string check_text(std::string_view bytes) {
  const auto crc =
      ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  char text[16];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
  return text;
}

std::string path_in(const FileSystem& files, const std::string& name) {
  return files.directory() + "/" + name;
}

void attempt(int code, Kind kind, const std::string& path) {
  if (code != 0) throw ToolError::of_file(kind, path, code);
}

// Anyone who may write in the folder can leave a plan and new files there,
// so a restore is finished only on the word of files the journal would be
// trusted as; otherwise nothing is touched.
void refuse_untrusted(FileSystem& files, const std::string& name) {
  const JournalJudgement j = judge_left_file(files, name);
  attempt(j.code, Kind::CannotRead, path_in(files, j.file.empty() ? name : j.file));
  if (j.doubt == JournalDoubt::None) return;
  throw ToolError(Kind::Interrupted,
                  files.directory() + ": " + kRestorePlanName +
                      " tells of a restore that is not finished, and " + name +
                      " is not to be trusted: " + doubt_text(j) + ". Nothing was changed; have " +
                      kRestorePlanName +
                      " and the files .NAME.restoring checked and moved out of the folder, then "
                      "try again");
}

}  // namespace

std::string restoring_name(const std::string& name) {
  return "." + name + ".restoring";
}

std::vector<std::uint8_t> preparing_restore_plan() {
  return {kHeading.begin(), kHeading.end()};
}

std::vector<std::uint8_t> encode_restore_plan(const std::string& saved) {
  std::string text = std::string(kHeading) + std::string(kSaved) + saved + "\n";
  text += std::string(kCheck) + check_text(text) + "\n";
  return {text.begin(), text.end()};
}

std::optional<std::string> decode_restore_plan(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t check_at = text.rfind(kCheck);
  if (!text.starts_with(kHeading) || check_at == std::string_view::npos || check_at == 0 ||
      text[check_at - 1] != '\n') {
    return std::nullopt;
  }
  const std::string_view body = text.substr(0, check_at);
  if (text.substr(check_at + kCheck.size()) != check_text(body) + "\n") return std::nullopt;
  const std::string_view saved_line = body.substr(kHeading.size());
  if (!saved_line.starts_with(kSaved) || !saved_line.ends_with('\n')) return std::nullopt;
  return std::string(saved_line.substr(kSaved.size(), saved_line.size() - kSaved.size() - 1));
}

void carry_out_restore_plan(FileSystem& files, OfficeLocks& locks, DataFile& plan) {
  for (Channel c : kAllFiles) {
    const std::string name = file_spec(c).name;
    bool waiting = false;
    attempt(files.exists(restoring_name(name), waiting), Kind::CannotWrite,
            path_in(files, restoring_name(name)));
    if (waiting) {
      attempt(files.rename(restoring_name(name), name), Kind::CannotWrite, path_in(files, name));
    }
  }
  attempt(files.sync_directory(), Kind::CannotWrite, files.directory());
  // An emptied journal only now that the new files are in place and
  // durable: no rollback can ever write old bytes over them.
  locks.remove_journal();
  const std::string p = path_in(files, kRestorePlanName);
  attempt(plan.truncate(0), Kind::CannotWrite, p);
  attempt(plan.sync(), Kind::CannotWrite, p);
  attempt(files.remove(kRestorePlanName), Kind::CannotWrite, p);
  attempt(files.sync_directory(), Kind::CannotWrite, files.directory());
}

bool finish_cut_off_restore(FileSystem& files) {
  bool found = false;
  const std::string p = path_in(files, kRestorePlanName);
  // No folder to hold one is said by whatever comes next.
  if (files.exists(kRestorePlanName, found) != 0 || !found) return false;
  std::unique_ptr<DataFile> plan;
  const int code = files.open_existing(kRestorePlanName, FileLock::Exclusive, plan);
  if (code == error::kPermissionDenied) {
    throw ToolError(Kind::InUse, files.directory() + ": a restore into this folder is under way (" +
                                     kRestorePlanName + " is in use); try again when it is done");
  }
  if (code == 0 && !plan) return false;  // finished meanwhile
  // A plan of someone else's is not even rolled back (see below).
  if (code == 0 || code == error::kPathFileAccess) refuse_untrusted(files, kRestorePlanName);
  attempt(code, Kind::CannotRead, p);
  std::uint64_t size = 0;
  attempt(plan->size(size), Kind::CannotRead, p);
  std::optional<std::string> saved;
  if (size <= kLargestPlan) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    attempt(plan->read_at(0, bytes), Kind::CannotRead, p);
    saved = decode_restore_plan(bytes);
  }
  if (saved) {
    // Some renames may be made already, so a restore cannot go back: when a
    // new file is not to be trusted, it is not finished at all.
    for (Channel c : kAllFiles) {
      const std::string name = restoring_name(file_spec(c).name);
      bool waiting = false;
      attempt(files.exists(name, waiting), Kind::CannotRead, path_in(files, name));
      if (waiting) refuse_untrusted(files, name);
    }
    OfficeLocks locks(files, LockMode::Exclusive, {}, CutOffRestore::Leave);
    carry_out_restore_plan(files, locks, *plan);
    return true;
  }
  // Never complete, so nothing was renamed: the new files written so far go,
  // whoever left them, since removing them changes no data file.
  for (Channel c : kAllFiles) {
    const std::string name = restoring_name(file_spec(c).name);
    attempt(files.remove(name), Kind::CannotWrite, path_in(files, name));
  }
  attempt(plan->truncate(0), Kind::CannotWrite, p);
  attempt(files.remove(kRestorePlanName), Kind::CannotWrite, p);
  attempt(files.sync_directory(), Kind::CannotWrite, files.directory());
  return true;
}

bool finish_cut_off_restore_at_start(FileSystem& files, const char* program, std::ostream& err) {
  try {
    finish_cut_off_restore(files);
    return true;
  } catch (const ToolError& e) {
    err << program << ": " << e.what() << "\n";
    return false;
  }
}

}  // namespace rentora::tool
