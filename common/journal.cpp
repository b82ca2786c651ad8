/*
 * Builds the rollback journal's bytes, checks and reads them back, and puts a file's original
 * bytes in place again. JournalWriter gathers entries in one piece of memory; each time the piece
 * is sent, the running check and the count of sent bytes move on, and finish writes both into the
 * header. So add_file must come before that file's records, and finish last. encode_journal runs
 * the same writer into a vector. decode_journal tests the header and both checks before a Reader
 * walks the body, and restore_file works from one of the entries it returns.
 */
#include "common/journal.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace rentora {

namespace {

constexpr std::size_t kHeaderLength = JournalWriter::kHeaderLength;
// Fifteen characters and the literal's closing zero fill the array exactly, so sizeof kMagic is
// the full 16 bytes.
constexpr char kMagic[16] = "RENTORA JOURNAL";
constexpr std::size_t kMaxNameLength = 12;

// Stores v little-endian in `width` bytes at `out`; the place after them.
std::uint8_t* store(std::uint8_t* out, std::uint64_t v, std::size_t width) {
  // The lowest byte goes first: 0x0140 in two bytes is 40 01. A width above 8 would shift by 64
  // bits or more, which is undefined.
  for (std::size_t i = 0; i < width; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return out + width;
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t b[4];
  store(b, v, 4);
  out.insert(out.end(), b, b + 4);
}

// Reads the body field by field; any read past the end marks it damaged.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t take(int width) {
    if (!ok(static_cast<std::size_t>(width))) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i)
      v |= std::uint64_t{bytes_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
    at_ += static_cast<std::size_t>(width);
    return v;
  }
  std::span<const std::uint8_t> take_bytes(std::uint64_t n) {
    // The count is compared at 64 bits before it is narrowed, so no high bits can be lost in the
    // cast.
    if (n > bytes_.size() || !ok(static_cast<std::size_t>(n))) return {};
    auto s = bytes_.subspan(at_, static_cast<std::size_t>(n));
    at_ += static_cast<std::size_t>(n);
    return s;
  }
  bool damaged() const { return damaged_; }
  bool at_end() const { return at_ == bytes_.size(); }

 private:
  // Damage sticks: with 3 bytes left, take(4) gives 0 without moving, and a later take(2) fails
  // too. at_ never passes the size, so the subtraction cannot wrap.
  bool ok(std::size_t n) {
    if (damaged_ || bytes_.size() - at_ < n) damaged_ = true;
    return !damaged_;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool damaged_ = false;
};

// No slash is allowed and no leading dot, so a name can neither lead to another directory nor be
// "..".
bool plain_name(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
  for (const char c : name) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{b[at + static_cast<std::size_t>(i)]} << (8 * i);
  return v;
}

}  // namespace

std::uint32_t crc32_step(std::uint32_t state, std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(::crc32_z(state, bytes.data(), bytes.size()));
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  return crc32_end(crc32_step(crc32_begin(), bytes));
}

JournalWriter::JournalWriter(Send send)
    : send_(std::move(send)), sent_(0), body_check_(crc32_begin()) {}

// The check is taken over the piece here, so every record handed out must be filled by now. The
// offset uses sent_ before it grows.
void JournalWriter::send_held() {
  if (held_ == 0) return;
  const std::span<const std::uint8_t> bytes(piece_.get(), held_);
  body_check_ = crc32_step(body_check_, bytes);
  send_(kHeaderLength + sent_, bytes);
  sent_ += held_;
  held_ = 0;
}

// An entry is never split between pieces. With 65,000 bytes held in a 65,536-byte piece, a request
// for 1,000 sends the 65,000 and starts again at the front; one for 100,000 also gets a larger
// piece, which is then kept. Sending comes first because a new piece replaces the old one's bytes.
std::uint8_t* JournalWriter::take(std::size_t n) {
  if (held_ + n > room_) {
    send_held();
    if (n > room_) {
      room_ = std::max(n, kPiece);
      piece_ = std::make_unique_for_overwrite<std::uint8_t[]>(room_);
    }
  }
  std::uint8_t* at = piece_.get() + held_;
  held_ += n;
  return at;
}

void JournalWriter::add_file(std::string_view name, std::uint64_t old_size, std::uint32_t records) {
  std::uint8_t* out = take(2 + name.size() + 12);
  out = store(out, name.size(), 2);
  out = std::copy(name.begin(), name.end(), out);
  out = store(out, old_size, 8);
  store(out, records, 4);
  ++files_;
}

std::span<std::uint8_t> JournalWriter::add_record(std::uint64_t offset, std::uint32_t length) {
  std::uint8_t* out = take(12 + std::size_t{length});
  out = store(out, offset, 8);
  out = store(out, length, 4);
  return {out, length};
}

void JournalWriter::finish() {
  send_held();
  std::vector<std::uint8_t> header(kMagic, kMagic + sizeof kMagic);
  put32(header, files_);
  put32(header, static_cast<std::uint32_t>(sent_));
  put32(header, crc32_end(body_check_));
  // The header holds 28 bytes at this point (16 + 3 * 4), and their check is worked out before it
  // is appended.
  put32(header, crc32_end(crc32_step(crc32_begin(), header)));
  send_(0, header);
}

std::vector<std::uint8_t> encode_journal(const std::vector<JournalFile>& files) {
  // Room for the header is there from the start, since the body arrives first, at offset 32.
  std::vector<std::uint8_t> out(kHeaderLength);
  JournalWriter writer([&](std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (out.size() < offset + bytes.size()) out.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<long>(offset));
  });
  for (const JournalFile& f : files) {
    writer.add_file(f.name, f.old_size, static_cast<std::uint32_t>(f.records.size()));
    for (const JournalRecord& r : f.records) {
      const auto place = writer.add_record(r.offset, static_cast<std::uint32_t>(r.original.size()));
      std::copy(r.original.begin(), r.original.end(), place.begin());
    }
  }
  writer.finish();
  return out;
}

std::optional<std::vector<JournalFile>> decode_journal(std::span<const std::uint8_t> bytes) {
  // The length is tested first because memcmp and read32 check no bounds.
  if (bytes.size() < kHeaderLength) return std::nullopt;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  if (read32(bytes, 28) != crc32(bytes.first(28))) return std::nullopt;
  const std::uint32_t body_length = read32(bytes, 20);
  // Bytes after the body are allowed and ignored: with a body length of 100, only bytes 32 to 131
  // are read.
  if (bytes.size() - kHeaderLength < body_length) return std::nullopt;
  const auto body = bytes.subspan(kHeaderLength, body_length);
  if (read32(bytes, 24) != crc32(body)) return std::nullopt;

  Reader in(body);
  const std::uint32_t count = read32(bytes, 16);
  std::vector<JournalFile> files;
  for (std::uint32_t i = 0; i < count && !in.damaged(); ++i) {
    JournalFile f;
    const auto name = in.take_bytes(in.take(2));
    f.name.assign(name.begin(), name.end());
    f.old_size = in.take(8);
    const std::uint64_t records = in.take(4);
    // A damaged read leaves the name empty, which is refused here too.
    if (!plain_name(f.name)) return std::nullopt;
    for (std::uint64_t k = 0; k < records && !in.damaged(); ++k) {
      JournalRecord r;
      r.offset = in.take(8);
      const std::uint64_t length = in.take(4);
      const auto original = in.take_bytes(length);
      // Compared by subtraction, since offset + length could wrap. With an old size of 100 and an
      // offset of 90, a length of 10 passes and 11 fails.
      if (in.damaged() || r.offset > f.old_size || length > f.old_size - r.offset) {
        return std::nullopt;
      }
      r.original.assign(original.begin(), original.end());
      f.records.push_back(std::move(r));
    }
    files.push_back(std::move(f));
  }
  // Body bytes left over after the last file also refuse the journal. A count of zero with an
  // empty body gives an empty list, not nothing.
  if (in.damaged() || !in.at_end()) return std::nullopt;
  return files;
}

std::string doubt_text(const JournalJudgement& j) {
  switch (j.doubt) {
    case JournalDoubt::None:
      break;
    case JournalDoubt::NotRegular:
      return "it is not a regular file";
    case JournalDoubt::OthersMayWrite:
      return "other users may write it";
    case JournalDoubt::OtherOwner:
      return "it is not owned by the owner of " + j.file;
    case JournalDoubt::FileShorter:
      return j.file + " is shorter than the journal says it was";
  }
  return {};
}

int restore_file(DataFile& file, const JournalFile& journal) {
  for (const JournalRecord& r : journal.records) {
    if (const int code = file.write_at(r.offset, r.original)) return code;
  }
  // Records decoded from a journal lie within the old size, so this cut removes none of the bytes
  // just restored. The sync follows so that it covers both the writes and the cut.
  if (const int code = file.truncate(journal.old_size)) return code;
  return file.sync();
}

}  // namespace rentora
