/*
 * Packs the data files of a locked office into a gzip-compressed tar archive and reads such an
 * archive back, refusing what does not fit. Both directions go through libarchive, whose callbacks
 * move blocks between it and the archive file by way of a Transfer that keeps the offset and the
 * first cause of a failure. The writer computes size and CRC-32 from the bytes it hands over; the
 * reader streams each entry to a MemberSink, and the Checks sink computes the same values from
 * what comes back, so the two lists can be compared with ==.
 */
#include "domain/office_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <set>

#include "common/errors.h"
#include "common/record_files.h"
#include "domain/tool_error.h"

namespace rentora::tool {
namespace {

using Kind = ToolError::Kind;

// Files are read, and archives written and read, in blocks of this size.
constexpr std::size_t kBlock = 64 * 1024;

// The largest file an office can hold (32,767 ledger blocks of 100 lines are
// 164 MB) with room to spare; larger entries are not an office's.
constexpr la_int64_t kLargestFile = 256LL << 20;

// Continues a running CRC: start from crc_of(0, {}), which is 0, and pass each result to the next
// call. The outcome is the CRC of the whole file, however it was cut into blocks.
std::uint32_t crc_of(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(::crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
}

struct WriteArchive {
  archive* a = archive_write_new();
  ~WriteArchive() { archive_write_free(a); }
};
struct ReadArchive {
  archive* a = archive_read_new();
  ~ReadArchive() { archive_read_free(a); }
};
// Frees only entries made here for writing. The entry that archive_read_next_header hands out
// belongs to the reader and must not be put in one of these.
struct Entry {
  archive_entry* e = archive_entry_new();
  ~Entry() { archive_entry_free(e); }
};

// What became of the archive file's last read or write, for libarchive's
// callbacks: nothing is thrown through libarchive's own frames, and a
// failure is passed on once libarchive has returned.
struct Transfer {
  DataFile* file = nullptr;
  std::uint64_t offset = 0;
  int code = 0;               // of the read or write that failed
  std::exception_ptr thrown;  // from it

  // Runs `step` (a read or write of `length` bytes at the offset): the
  // length, or -1 with the failure told to libarchive.
  template <typename Step>
  la_ssize_t run(archive* a, std::size_t length, Step step) {
    try {
      code = step();
    } catch (...) {
      thrown = std::current_exception();
      // libarchive only needs to learn that the step failed; the callers look at `thrown` and
      // `code` before they use this text.
      archive_set_error(a, EIO, "stopped");
      return -1;
    }
    if (code != 0) {
      archive_set_error(a, EIO, "%s", describe_error(code).c_str());
      return -1;
    }
    // The offset moves only after a successful step, so the next block joins directly onto the
    // last one.
    offset += length;
    return static_cast<la_ssize_t>(length);
  }
};

// Where libarchive's blocks go: the archive file, in order.
la_ssize_t write_block(archive* a, void* data, const void* buffer, std::size_t length) {
  auto* out = static_cast<Transfer*>(data);
  return out->run(a, length, [&] {
    return out->file->write_at(out->offset, {static_cast<const std::uint8_t*>(buffer), length});
  });
}

// Where libarchive reads from: the archive file, a block at a time.
struct Input : Transfer {
  std::uint64_t size = 0;
  std::vector<std::uint8_t> block = std::vector<std::uint8_t>(kBlock);
};

la_ssize_t read_block(archive* a, void* data, const void** buffer) {
  auto* in = static_cast<Input*>(data);
  // The inner min keeps the subtraction from wrapping below zero. An archive of 100,000 bytes is
  // read as 65,536, then 34,464, then 0 bytes.
  const auto n = static_cast<std::size_t>(
      std::min<std::uint64_t>(in->block.size(), in->size - std::min(in->size, in->offset)));
  // Returning 0 is how a read callback tells libarchive that the input has ended.
  if (n == 0) return 0;
  *buffer = in->block.data();
  return in->run(a, n, [&] { return in->file->read_at(in->offset, {in->block.data(), n}); });
}

// Why an entry's name is not one of the eight files, for the refusal.
std::string refused_name(const std::string& name) {
  // The name has already been refused when this is called; the order of the tests only picks the
  // wording, so "/a/../b" is reported as an absolute path.
  if (!name.empty() && name[0] == '/') return "an absolute path";
  if (name == ".." || name.find("../") != std::string::npos ||
      (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0)) {
    return "a path with \"..\"";
  }
  if (!name.empty() && name.back() == '/') return "a folder";
  if (name.find('/') != std::string::npos) return "a path into a folder";
  return "not a data file of an office";
}

// Collects the checks of the files read.
class Checks : public MemberSink {
 public:
  // Opens a new record that data() then adds to through back(), so begin() has to come before the
  // first block of each file.
  void begin(const std::string& name) override { checks.push_back({name, 0, crc_of(0, {})}); }
  void data(std::span<const std::uint8_t> bytes) override {
    checks.back().size += bytes.size();
    checks.back().crc = crc_of(checks.back().crc, bytes);
  }
  void end() override {}
  std::vector<MemberCheck> checks;
};

}  // namespace

std::vector<MemberCheck> write_office_archive(const OfficeLocks& locks, DataFile& out,
                                              const std::string& path, std::time_t when) {
  WriteArchive w;
  Transfer output;
  output.file = &out;
  // Builds the error to throw, most direct cause first: an exception caught in the callback is
  // rethrown as it was, then a failed write of the archive file is reported with its code, and
  // only then libarchive's own message.
  auto failed = [&] {
    if (output.thrown) std::rethrow_exception(output.thrown);
    if (output.code != 0) return ToolError::of_file(Kind::CannotWrite, path, output.code);
    return ToolError(Kind::CannotWrite, path + ": " + archive_error_string(w.a),
                     archive_errno(w.a));
  };
  if (archive_write_add_filter_gzip(w.a) != ARCHIVE_OK ||
      archive_write_set_format_pax_restricted(w.a) != ARCHIVE_OK ||
      archive_write_set_bytes_per_block(w.a, static_cast<int>(kBlock)) != ARCHIVE_OK ||
      archive_write_set_bytes_in_last_block(w.a, 1) != ARCHIVE_OK ||
      archive_write_open(w.a, &output, nullptr, write_block, nullptr) != ARCHIVE_OK) {
    throw failed();
  }
  std::vector<MemberCheck> checks;
  std::vector<std::uint8_t> block(kBlock);
  for (Channel c : kAllFiles) {
    // The size taken with the locks goes into the entry's header ahead of the data, so exactly
    // that many bytes must follow. A missing file has size 0 and still gets an empty entry, since
    // the reader demands all eight names.
    const std::uint64_t size = locks.size(c);
    MemberCheck check{file_spec(c).name, size, crc_of(0, {})};
    Entry entry;
    archive_entry_set_pathname(entry.e, check.name.c_str());
    archive_entry_set_filetype(entry.e, AE_IFREG);
    archive_entry_set_perm(entry.e, 0660);
    archive_entry_set_size(entry.e, static_cast<la_int64_t>(size));
    archive_entry_set_mtime(entry.e, when, 0);
    // A warning also counts as a failure here, because anything but ARCHIVE_OK stops the backup.
    if (archive_write_header(w.a, entry.e) != ARCHIVE_OK) throw failed();
    for (std::uint64_t at = 0; at < size; at += block.size()) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - at));
      const std::span<std::uint8_t> part(block.data(), n);
      locks.read_at(c, at, part);
      check.crc = crc_of(check.crc, part);
      // The call returns the number of bytes taken, so a short count is as much a failure as a
      // negative one.
      if (archive_write_data(w.a, part.data(), n) != static_cast<la_ssize_t>(n)) throw failed();
    }
    checks.push_back(std::move(check));
  }
  // Closing writes the end of the tar and the compressed data still buffered, so the archive is
  // complete only once this has succeeded.
  if (archive_write_close(w.a) != ARCHIVE_OK) throw failed();
  return checks;
}

void read_office_archive(DataFile& in, const std::string& path, MemberSink& sink) {
  ReadArchive r;
  Input input;
  input.file = &in;
  // Has to be known before the archive is opened: read_block works out each block from it, and a
  // size of 0 would look like an empty archive.
  if (const int code = in.size(input.size)) throw ToolError::of_file(Kind::CannotRead, path, code);
  // Keeps a failed read of the file apart from bad contents: libarchive reports both as errors,
  // but only the second becomes BadArchive.
  auto bad = [&](const std::string& why) {
    if (input.thrown) std::rethrow_exception(input.thrown);
    if (input.code != 0) return ToolError::of_file(Kind::CannotRead, path, input.code);
    return ToolError(Kind::BadArchive, path + ": " + why);
  };
  archive_read_support_filter_gzip(r.a);
  archive_read_support_format_tar(r.a);
  if (archive_read_open(r.a, &input, nullptr, read_block, nullptr) != ARCHIVE_OK) {
    throw bad(std::string("not a backup archive: ") + archive_error_string(r.a));
  }
  std::set<std::string> seen;
  std::vector<std::uint8_t> block(kBlock);
  for (;;) {
    archive_entry* entry = nullptr;
    const int rc = archive_read_next_header(r.a, &entry);
    if (rc == ARCHIVE_EOF) break;
    if (rc != ARCHIVE_OK) throw bad(std::string("damaged archive: ") + archive_error_string(r.a));
    const char* raw = archive_entry_pathname(entry);
    const std::string name = raw ? raw : "";
    // The whole name has to match, so no entry can bring a path of its own to the sink.
    if (!is_data_file_name(name)) throw bad("entry \"" + name + "\" is " + refused_name(name));
    // A link can carry an accepted name, so the kind of entry is tested as well as its name.
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr ||
        archive_entry_symlink(entry) != nullptr) {
      throw bad("entry \"" + name + "\" is a link or another kind of file, not a plain file");
    }
    if (!seen.insert(name).second) throw bad("entry \"" + name + "\" is given twice");
    // Refuses on the announced size before the sink hears of the file; the count kept below covers
    // an entry that announces none.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > kLargestFile) {
      throw bad("entry \"" + name + "\" is too large for an office's file");
    }
    sink.begin(name);
    la_int64_t taken = 0;
    for (;;) {
      const la_ssize_t n = archive_read_data(r.a, block.data(), block.size());
      if (n < 0) throw bad(std::string("damaged archive: ") + archive_error_string(r.a));
      if (n == 0) break;
      taken += n;
      // Tested before the block is handed on, so the sink gets no more than kLargestFile bytes of
      // one file.
      if (taken > kLargestFile)
        throw bad("entry \"" + name + "\" is too large for an office's file");
      sink.data({block.data(), static_cast<std::size_t>(n)});
    }
    sink.end();
  }
  // Whether a file is missing is known only at the end of the archive, when the sink has already
  // taken all the others.
  for (Channel c : kAllFiles) {
    if (seen.count(file_spec(c).name) == 0) {
      throw bad(std::string("not a backup of an office: ") + file_spec(c).name + " is missing");
    }
  }
}

std::vector<MemberCheck> archive_checks(DataFile& in, const std::string& path) {
  Checks checks;
  read_office_archive(in, path, checks);
  // The member would be copied without the move, as it is not itself a local variable.
  return std::move(checks.checks);
}

}  // namespace rentora::tool
