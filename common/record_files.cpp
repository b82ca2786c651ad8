#include "common/record_files.h"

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

void RecordFiles::read(Channel c, long n, const Where& where) {
  if (n < 1) {
    errors_.raise(error::kBadRecordNumber, where);
    return;
  }
  for (;;) {
    DataFile* f = file(c, where);
    if (!f) return;
    Record& buf = slot(c).buffer;
    const auto offset = static_cast<std::uint64_t>(n - 1) * buf.length();
    if (const int code = f->read_at(offset, {buf.data(), buf.length()})) {
      errors_.raise(code, where);
      continue;
    }
    return;
  }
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
    Record& buf = slot(c).buffer;
    const auto offset = static_cast<std::uint64_t>(n - 1) * buf.length();
    if (const int code = f->write_at(offset, {buf.data(), buf.length()})) {
      errors_.raise(code, where);
      continue;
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
    return static_cast<long>(bytes / file_spec(c).record_length);
  }
}

}  // namespace rentora
