#include "common/record_files.h"

#include <algorithm>
#include <cstring>

#include "common/layouts.h"

namespace rentora {

const FileSpec& file_spec(Channel c) {
  static const std::array<FileSpec, 8> kFiles = {{
      {"RNNAMEFL.DAT", tenant::kLength},
      {"RNLDGRFL.DAT", ledger::kLength},
      {"RNNAMEOF.DAT", tenant::kLength},
      {"RNLDGROF.DAT", ledger::kLength},
      {"RNMESGFL.DAT", message::kLength},
      {"RNMESGOF.DAT", message::kLength},
      {"CATSETUP.DAT", company::kLength},
      {"RNPROPFL.DAT", features::kLength},
  }};
  return kFiles[static_cast<std::size_t>(c) - 1];
}

RecordFiles::RecordFiles(FileSystem& fs, ErrorHandler& errors) : fs_(fs), errors_(errors) {
  for (int c = 1; c <= 8; ++c) {
    slots_[static_cast<std::size_t>(c - 1)] =
        std::make_unique<Slot>(file_spec(static_cast<Channel>(c)).record_length);
  }
}

void RecordFiles::open(Channel c, const Where& where) {
  for (;;) {
    Slot& s = slot(c);
    if (s.file) {
      errors_.raise(error::kFileAlreadyOpen, where);
      continue;
    }
    std::unique_ptr<DataFile> f;
    if (const int code = fs_.open(file_spec(c).name, f)) {
      errors_.raise(code, where);
      continue;
    }
    s.file = std::move(f);
    return;
  }
}

void RecordFiles::close(Channel c) {
  Slot& s = slot(c);
  if (s.file) s.file->sync();
  s.file.reset();
  s.forget();
  s.block = {};
}

void RecordFiles::close_all() {
  for (int c = 1; c <= 8; ++c) close(static_cast<Channel>(c));
}

bool RecordFiles::is_open(Channel c) const {
  return slot(c).file != nullptr;
}

DataFile* RecordFiles::file(Channel c, const Where& where) {
  if (!slot(c).file) errors_.raise(error::kBadFileNumber, where);
  return slot(c).file.get();
}

namespace {

// Records kept when a file is read in order: 64 KiB of them.
constexpr std::size_t kReadAheadBytes = 64 * 1024;

bool is_ledger(Channel c) {
  return c == Channel::Ledger || c == Channel::InactiveLedger;
}

}  // namespace

int RecordFiles::load_block(Channel c, Slot& s, DataFile& f, long n) {
  const std::size_t length = s.buffer.length();
  long first = n;
  long records = 1;
  if (s.records > 0 && n == s.first + s.records) {
    // The next record after the kept block: the file is read in order.
    records = static_cast<long>(std::max<std::size_t>(1, kReadAheadBytes / length));
  } else if (is_ledger(c)) {
    // A property's ledger block (records 100P-99 to 100P) is read whole.
    first = (n - 1) / 100 * 100 + 1;
    records = 100;
  }
  s.records = 0;
  s.block.resize(static_cast<std::size_t>(records) * length);
  const auto offset = static_cast<std::uint64_t>(first - 1) * length;
  if (const int code = f.read_at(offset, {s.block.data(), s.block.size()})) return code;
  s.first = first;
  s.records = records;
  return 0;
}

void RecordFiles::read(Channel c, long n, const Where& where) {
  if (n < 1) {
    errors_.raise(error::kBadRecordNumber, where);
    return;
  }
  for (;;) {
    DataFile* f = file(c, where);
    if (!f) return;
    Slot& s = slot(c);
    if (!s.holds(n)) {
      if (const int code = load_block(c, s, *f, n)) {
        errors_.raise(code, where);
        continue;
      }
    }
    std::memcpy(s.buffer.data(), s.kept(n), s.buffer.length());
    return;
  }
}

bool RecordFiles::unchanged(Slot& s, DataFile& f, long n) {
  if (!s.holds(n) || std::memcmp(s.kept(n), s.buffer.data(), s.buffer.length()) != 0) {
    return false;
  }
  // Zeros kept for a record beyond the end are not the file's bytes.
  if (s.size < 0) {
    std::uint64_t bytes = 0;
    if (f.size(bytes) != 0) return false;
    s.size = static_cast<long long>(bytes);
  }
  return static_cast<long long>(n) * static_cast<long long>(s.buffer.length()) <= s.size;
}

void RecordFiles::write(Channel c, long n, const Where& where) {
  if (n < 1) {
    errors_.raise(error::kBadRecordNumber, where);
    return;
  }
  if (before_write_) before_write_();
  for (;;) {
    DataFile* f = file(c, where);
    if (!f) return;
    Slot& s = slot(c);
    Record& buf = s.buffer;
    if (unchanged(s, *f, n)) return;
    const auto offset = static_cast<std::uint64_t>(n - 1) * buf.length();
    if (const int code = f->write_at(offset, {buf.data(), buf.length()})) {
      // What part of the record reached the file is not known.
      s.forget();
      errors_.raise(code, where);
      continue;
    }
    if (s.holds(n)) std::memcpy(s.kept(n), buf.data(), buf.length());
    if (s.size >= 0) {
      s.size = std::max(s.size, static_cast<long long>(offset + buf.length()));
    }
    return;
  }
}

long RecordFiles::count(Channel c, const Where& where) {
  for (;;) {
    DataFile* f = file(c, where);
    if (!f) return 0;
    std::uint64_t bytes = 0;
    if (const int code = f->size(bytes)) {
      errors_.raise(code, where);
      continue;
    }
    slot(c).size = static_cast<long long>(bytes);
    return static_cast<long>(bytes / file_spec(c).record_length);
  }
}

}  // namespace rentora
