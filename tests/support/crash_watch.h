#pragma once
// A crash of the program at a chosen change of the files. Watching a
// FaultyFileSystem, it lets the first k-1 writes, syncs and truncations through and stops the
// program at the k-th by throwing SimulatedCrash, which no trap catches; from then on it refuses
// every change, so that nothing the unwinding program does reaches the files, as after a real kill.
// It keeps the changes not yet synced, so that the files can then be seen as a restart after a
// power cut would find them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/faulty_file_system.h"

namespace rentora::testing {

struct SimulatedCrash {};

// What the crash takes of the changes that were never synced.
enum class CrashLoss {
  None,      // the program was killed: every change made stays
  Unsynced,  // the machine lost its power: every change not synced is lost
  Torn,      // the power went while writing: of the changes not synced, every
             // second one is lost and the others reached the disk half written
};

const char* loss_name(CrashLoss loss);

// Every file of a directory, as name and bytes; empty files are left out,
// since the programs read a missing file and an empty one alike.
using DiskImage = std::map<std::string, std::vector<std::uint8_t>>;
DiskImage read_disk(const std::string& directory);
void write_disk(const std::string& directory, const DiskImage& image);

class CrashWatch : public FileWatch {
 public:
  // Stops the program at change number `crash_at` (from 1); 0 never stops it.
  explicit CrashWatch(long crash_at = 0) : crash_at_(crash_at) {}

  bool before(Change change, const std::string& name, DataFile* real, std::uint64_t offset,
              std::span<const std::uint8_t> bytes) override;

  bool crashed() const { return crashed_; }
  // The changes seen, up to and including the one that stopped the program.
  long changes() const { return seen_; }

  // The files of `directory` as a restart finds them after the crash.
  DiskImage after_crash(const std::string& directory, CrashLoss loss) const;

 private:
  // How to take back one change not yet synced.
  struct Undo {
    std::string name;
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> old_bytes;  // what lay at `offset` before
    std::uint64_t old_size = 0;
    bool write = false;
  };

  long crash_at_;
  long seen_ = 0;
  bool crashed_ = false;
  std::vector<Undo> unsynced_;
};

}  // namespace rentora::testing
