/*
 * Counts the changes shown to it, throws at the chosen one, and keeps the old bytes of writes and
 * truncations until their file is synced. After the crash, those kept bytes are laid over an image
 * of the directory in memory to show what a restart would find; the real files stay as they are.
 */
#include "support/crash_watch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rentora::testing {

const char* loss_name(CrashLoss loss) {
  switch (loss) {
    case CrashLoss::None:
      return "Killed";
    case CrashLoss::Unsynced:
      return "PowerCut";
    case CrashLoss::Torn:
      return "TornWrites";
  }
  return "";
}

DiskImage read_disk(const std::string& directory) {
  DiskImage image;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    if (!bytes.empty()) image[entry.path().filename().string()] = std::move(bytes);
  }
  return image;
}

// Files in the directory that the image does not name are left alone.
void write_disk(const std::string& directory, const DiskImage& image) {
  for (const auto& [name, bytes] : image) {
    std::ofstream out(directory + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
}

bool CrashWatch::before(Change change, const std::string& name, DataFile* real,
                        std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (crashed_) return false;
  // Removing a journal already emptied and synced changes nothing a restart
  // would read: it is no point to stop at.
  if (change == Change::Remove) return true;
  // Counting starts at 1, so a crash_at_ of 0 never matches. The throw comes before the change is
  // made or noted.
  if (++seen_ == crash_at_) {
    crashed_ = true;
    throw SimulatedCrash{};
  }
  // A change without an open file counts as a point to stop at but leaves nothing to take back.
  if (!real) return true;
  switch (change) {
    case Change::Write:
    case Change::Truncate: {
      Undo u;
      u.name = name;
      u.write = change == Change::Write;
      u.offset = offset;
      real->size(u.old_size);
      // Truncating 100 bytes to 40 saves the 60 that go; a truncation that lengthens the file
      // saves none.
      const std::uint64_t end = u.write ? offset + bytes.size() : std::max(offset, u.old_size);
      u.old_bytes.resize(static_cast<std::size_t>(end - offset));
      real->read_at(offset, u.old_bytes);
      unsynced_.push_back(std::move(u));
      break;
    }
    case Change::Sync:
      // Synced changes outlast a power cut, so their undo steps go; other files keep theirs.
      std::erase_if(unsynced_, [&](const Undo& u) { return u.name == name; });
      break;
    default:
      break;
  }
  return true;
}

DiskImage CrashWatch::after_crash(const std::string& directory, CrashLoss loss) const {
  DiskImage image = read_disk(directory);
  if (loss == CrashLoss::None) return image;
  // Taken back newest first, each against the bytes as they stood after it.
  for (std::size_t i = unsynced_.size(); i-- > 0;) {
    const Undo& u = unsynced_[i];
    // A file in a folder below (a backup) is not in the image.
    if (u.name.find('/') != std::string::npos) continue;
    auto it = image.find(u.name);
    std::vector<std::uint8_t> file = it == image.end() ? std::vector<std::uint8_t>{} : it->second;
    // A torn write keeps its new first half: of 8 bytes at offset 100, only 104 to 107 are put
    // back. Truncations are taken back whole.
    const bool half = loss == CrashLoss::Torn && i % 2 == 0 && u.write;
    const std::size_t from = half ? u.old_bytes.size() / 2 : 0;
    const auto end = static_cast<std::size_t>(u.offset) + u.old_bytes.size();
    if (file.size() < end) file.resize(end, 0);
    std::copy(u.old_bytes.begin() + static_cast<long>(from), u.old_bytes.end(),
              file.begin() + static_cast<long>(u.offset + from));
    // A torn write that lengthened the file leaves it long; otherwise the old size cuts off what
    // the write added.
    if (!half) file.resize(static_cast<std::size_t>(u.old_size), 0);
    // Matches read_disk, which leaves empty files out.
    if (file.empty()) {
      image.erase(u.name);
    } else {
      image[u.name] = std::move(file);
    }
  }
  return image;
}

}  // namespace rentora::testing
