#pragma once
// The plan of a restore. A restore writes every new file in full under a
// temporary name beside its old one, then writes this plan and makes it
// durable, and only then renames the new files over the old ones. A restore
// cut off between its renames leaves a complete plan: the next start of a
// program or the next command carries it forward (the renames not yet made
// are made). One cut off before its plan was complete had renamed nothing:
// its temporary files are removed and the office is as it was.
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace rentora::tool {

class OfficeLocks;

inline constexpr const char* kRestorePlanName = "RENTORA.RST";

// The temporary name under which a restore writes the new `name`.
std::string restoring_name(const std::string& name);

// The plan of a restore that is writing its new files: not complete, so a
// restore cut off then is rolled back.
std::vector<std::uint8_t> preparing_restore_plan();

// The plan's bytes: what it is, the archive the replaced files were saved in
// (empty when nothing was saved), and a check over both.
std::vector<std::uint8_t> encode_restore_plan(const std::string& saved);
// The saved archive of a complete plan, or nothing for one that is not
// complete (cut off while it was written, or not a plan).
std::optional<std::string> decode_restore_plan(std::span<const std::uint8_t> bytes);

// Puts the new files of the restore whose complete plan `plan` holds into
// place: each file still under its temporary name is renamed over the old
// one, the directory made durable, the journal held by `locks` removed, the
// plan emptied and removed. The same steps finish a restore cut off.
void carry_out_restore_plan(FileSystem& files, OfficeLocks& locks, DataFile& plan);

// Finishes a restore cut off in `files`, forward or back as its plan says,
// under exclusive locks on the files; true when there was one. Raises
// ToolError InUse while a restore runs or a program holds a file, and
// Interrupted, touching nothing, when the plan (or, for a complete plan, a
// new file waiting) is not trusted as the journal would be (judge_left_file).
bool finish_cut_off_restore(FileSystem& files);

// The same at the start of a program, before it reads a file: false when the
// files cannot be used now (a restore under way, a file held), said on `err`
// as "PROGRAM: reason".
bool finish_cut_off_restore_at_start(FileSystem& files, const char* program, std::ostream& err);

}  // namespace rentora::tool
