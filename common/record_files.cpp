#include "common/record_files.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "common/layouts.h"

namespace rentora {

namespace {

// A commit that may not go to the trap (a run left by the trap) failed.
struct CommitFailed {};

std::size_t index_of(Channel c) {
  return static_cast<std::size_t>(c) - 1;
}

}  // namespace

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

RecordFiles::~RecordFiles() {
  clear_pending();
  release();
}

void RecordFiles::open(Channel c, const Where& where) {
  if (rollback_owed_ && !in_operation()) {
    recover(where);
    rollback_owed_ = false;
  }
  for (;;) {
    Slot& s = slot(c);
    if (s.file) {
      errors_.raise(error::kFileAlreadyOpen, where);
      continue;
    }
    // The file the operation kept when the channel was closed inside it.
    if (kept_[index_of(c)]) {
      s.file = std::move(kept_[index_of(c)]);
      return;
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
  if (!s.file) return;
  if (in_operation()) {
    const bool written = std::any_of(pending_.begin(), pending_.end(),
                                     [c](const PendingWrite& w) { return w.channel == c; });
    if (written) {
      kept_[index_of(c)] = std::move(s.file);
      return;
    }
  }
  s.file->sync();
  s.file.reset();
  s.forget();
  s.block = {};
  s.whole_up_to = 0;
  release();
}

void RecordFiles::close_all() {
  for (int c = 1; c <= 8; ++c) close(static_cast<Channel>(c));
}

bool RecordFiles::is_open(Channel c) const {
  return slot(c).file != nullptr;
}

DataFile* RecordFiles::open_file(Channel c) {
  return slot(c).file.get();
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
  std::uint64_t bytes = 0;
  if (s.whole_up_to > 0 && s.size < 0 && f.size(bytes) == 0) s.size = static_cast<long long>(bytes);
  if (s.whole_up_to > 0 && s.size >= 0 && static_cast<std::uint64_t>(s.size) <= s.whole_up_to &&
      n * static_cast<long long>(length) <= s.size) {
    // The whole file, for a run that reads it all more than once.
    first = 1;
    records = static_cast<long>(static_cast<std::size_t>(s.size) / length);
  } else if (s.records > 0 && n == s.first + s.records) {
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

void RecordFiles::read_elsewhere(Channel c, long n, const Where& where) {
  if (n < 1) {
    errors_.raise(error::kBadRecordNumber, where);
    return;
  }
  for (;;) {
    DataFile* f = file(c, where);
    if (!f) return;
    Slot& s = slot(c);
    if (in_operation()) {
      if (const std::size_t* w = latest_.find(record_key(c, n))) {
        const auto bytes = bytes_of(pending_[*w]);
        std::memcpy(s.buffer.data(), bytes.data(), bytes.size());
        return;
      }
    }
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
    if (in_operation()) {
      const std::size_t at = pending_bytes_.add({buf.data(), buf.length()});
      pending_.push_back({c, n, at, where, false});
      note_pending(pending_.size() - 1);
      return;
    }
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
    long records = static_cast<long>(bytes / file_spec(c).record_length);
    if (in_operation()) {
      records = std::max(records, pending_top_[index_of(c)]);
    }
    return records;
  }
}

// Operations.

RecordFiles::Operation::Operation(RecordFiles& files, bool keep_on_quit)
    : files_(files), mark_(files.pending_.size()), exceptions_(std::uncaught_exceptions()) {
  if (files_.depth_++ == 0) files_.keep_on_quit_ = keep_on_quit;
}

RecordFiles::Operation::~Operation() noexcept(false) {
  files_.leave_operation(mark_, std::uncaught_exceptions() > exceptions_);
}

void RecordFiles::leave_operation(std::size_t mark, bool quitting) {
  if (depth_ > 1) {
    if (quitting) drop_to(mark);
    --depth_;
    return;
  }
  if (quitting) {
    // Nothing may be raised while the program is leaving by an exception.
    if (keep_on_quit_) {
      try {
        commit(false);
      } catch (...) {
        abandon();
      }
    } else {
      abandon();
    }
    depth_ = 0;
    release();
    return;
  }
  try {
    commit(true);
  } catch (...) {
    abandon();
    depth_ = 0;
    release();
    throw;
  }
  depth_ = 0;
  release();
}

void RecordFiles::drop_to(std::size_t mark) {
  if (mark >= pending_.size()) return;
  pending_bytes_.drop_from(pending_[mark].at);
  pending_.resize(mark);
  latest_.clear();
  pending_top_.fill(0);
  for (std::size_t i = 0; i < pending_.size(); ++i) note_pending(i);
}

void RecordFiles::note_pending(std::size_t i) {
  PendingWrite& w = pending_[i];
  w.first = latest_.set(record_key(w.channel, w.n), i);
  long& top = pending_top_[index_of(w.channel)];
  top = std::max(top, w.n);
}

void RecordFiles::clear_pending() {
  pending_ = {};
  pending_bytes_.clear();
  latest_.clear();
  pending_top_.fill(0);
}

std::size_t RecordFiles::PendingBytes::add(std::span<const std::uint8_t> bytes) {
  if (used_ % kBlock + bytes.size() > kBlock) used_ = (used_ / kBlock + 1) * kBlock;
  const std::size_t block = used_ / kBlock;
  while (blocks_.size() <= block) {
    // The first blocks one at a time; an operation that goes on past them
    // (a run over every property) takes its blocks 32 at a time.
    if (spare_ == 0) {
      const std::size_t count = blocks_.size() < kSingleBlocks ? 1 : 32;
      rooms_.emplace_back(count * kBlock);
      spare_ = count;
    }
    blocks_.push_back(rooms_.back().data() + (rooms_.back().size() - spare_ * kBlock));
    --spare_;
  }
  const std::size_t place = used_;
  std::memcpy(blocks_[block] + place % kBlock, bytes.data(), bytes.size());
  used_ += bytes.size();
  return place;
}

std::size_t RecordFiles::PendingIndex::slot_of(std::uint64_t key) const {
  // Fibonacci hashing: the top bits of the key times 2^64 / the golden ratio.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
}

void RecordFiles::PendingIndex::grow() {
  std::vector<Entry> old = std::move(table_);
  const std::size_t length = old.empty() ? 64 : old.size() * 2;
  table_.assign(length, Entry{});
  shift_ = 64;
  for (std::size_t l = length; l > 1; l /= 2) --shift_;
  const std::size_t mask = length - 1;
  for (const Entry& e : old) {
    if (e.key == 0) continue;
    std::size_t i = slot_of(e.key);
    while (table_[i].key != 0) i = (i + 1) & mask;
    table_[i] = e;
  }
}

bool RecordFiles::PendingIndex::set(std::uint64_t key, std::size_t value) {
  if (2 * (used_ + 1) > table_.size()) grow();
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = slot_of(key);; i = (i + 1) & mask) {
    Entry& e = table_[i];
    if (e.key == key) {
      e.value = value;
      return false;
    }
    if (e.key == 0) {
      e = {key, value};
      ++used_;
      return true;
    }
  }
}

const std::size_t* RecordFiles::PendingIndex::find(std::uint64_t key) const {
  if (used_ == 0) return nullptr;
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = slot_of(key);; i = (i + 1) & mask) {
    const Entry& e = table_[i];
    if (e.key == key) return &e.value;
    if (e.key == 0) return nullptr;
  }
}

void RecordFiles::PendingIndex::clear() {
  table_ = {};
  shift_ = 64;
  used_ = 0;
}

DataFile* RecordFiles::handle(Channel c) {
  if (slot(c).file) return slot(c).file.get();
  return kept_[index_of(c)].get();
}

DataFile* RecordFiles::handle_by_name(const std::string& name) {
  for (int c = 1; c <= 8; ++c) {
    if (name == file_spec(static_cast<Channel>(c)).name) return handle(static_cast<Channel>(c));
  }
  return nullptr;
}

template <class Step>
void RecordFiles::attempt(bool may_raise, const Where& where, Step&& step) {
  for (;;) {
    const int code = step();
    if (code == 0) return;
    if (!may_raise) throw CommitFailed{};
    errors_.raise(code, where);
  }
}

void RecordFiles::open_journal(bool may_raise, const Where& where) {
  if (journal_) return;
  bool existed = false;
  attempt(may_raise, where, [&] { return fs_.exists(kJournalName, existed); });
  attempt(may_raise, where, [&] { return fs_.open(kJournalName, journal_); });
  // A new journal's name is made durable with the directory, so that a
  // crash cannot lose the journal of writes that reached the disk.
  if (!existed) attempt(may_raise, where, [&] { return fs_.sync_directory(); });
}

int RecordFiles::roll_back_journal(bool& undone) {
  undone = false;
  std::uint64_t size = 0;
  if (const int code = journal_->size(size)) return code;
  if (size == 0) return 0;
  // Larger than any journal the program writes: not one of its journals, and
  // never read into memory.
  const bool too_large = size > kLargestJournal;
  std::vector<std::uint8_t> bytes(too_large ? 0 : static_cast<std::size_t>(size));
  if (!too_large) {
    if (const int code = journal_->read_at(0, bytes)) return code;
  }
  if (const auto files = too_large ? std::nullopt : decode_journal(bytes)) {
    for (const JournalFile& f : *files) {
      DataFile* d = handle_by_name(f.name);
      std::unique_ptr<DataFile> own;
      if (!d) {
        if (const int code = fs_.open(f.name, own)) return code;
        d = own.get();
      }
      forget_kept_blocks();
      if (const int code = restore_file(*d, f)) return code;
    }
    undone = true;
  }
  if (const int code = journal_->truncate(0)) return code;
  return journal_->sync();
}

bool RecordFiles::recover(const Where& where) {
  bool found = false;
  attempt(true, where, [&] { return fs_.exists(kJournalName, found); });
  if (!found) return false;
  if (!journal_) {
    const int code = fs_.open(kJournalName, journal_);
    // Held by another copy of the program, in the middle of its own operation.
    if (code == error::kPermissionDenied) return false;
    if (code != 0) {
      errors_.raise(code, where);
      return recover(where);
    }
  }
  bool undone = false;
  attempt(true, where, [&] { return roll_back_journal(undone); });
  release();
  return undone;
}

void RecordFiles::commit(bool may_raise) {
  if (pending_.empty()) return;
  const Where& first_where = pending_.front().where;

  open_journal(may_raise, first_where);
  // A journal left behind by an operation that was cut off is undone first.
  attempt(may_raise, first_where, [&] {
    bool undone = false;
    return roll_back_journal(undone);
  });

  // Each file the operation writes, in the order of its first write: its
  // size before the operation and its records, each once with its last bytes.
  struct FileWrites {
    Channel channel = Channel::Name;
    std::uint64_t length = 0;  // of a record
    std::uint64_t old_size = 0;
    std::vector<std::size_t> records;  // into pending_
    std::size_t within = 0;            // of them (the first) within the old size
  };
  std::vector<FileWrites> files;
  std::array<std::size_t, 8> file_of{};  // channel -> into `files`, + 1
  for (const PendingWrite& first : pending_) {
    if (!first.first) continue;
    const std::size_t i = *latest_.find(record_key(first.channel, first.n));
    const PendingWrite& w = pending_[i];
    std::size_t& at = file_of[index_of(w.channel)];
    if (at == 0) {
      FileWrites f;
      f.channel = w.channel;
      f.length = file_spec(w.channel).record_length;
      DataFile* d = handle(w.channel);
      attempt(may_raise, w.where, [&] { return d->size(f.old_size); });
      files.push_back(std::move(f));
      at = files.size();
    }
    files[at - 1].records.push_back(i);
  }
  // In file order.
  for (FileWrites& f : files) {
    const auto by_number = [&](std::size_t a, std::size_t b) {
      return pending_[a].n < pending_[b].n;
    };
    if (!std::is_sorted(f.records.begin(), f.records.end(), by_number)) {
      std::sort(f.records.begin(), f.records.end(), by_number);
    }
  }
  const auto offset_of = [&](const FileWrites& f, std::size_t i) {
    return static_cast<std::uint64_t>(pending_[i].n - 1) * f.length;
  };

  // The journal: each file's old size and the original bytes of its records
  // within it, in file order, read straight into the journal's pieces;
  // records that lie close together come in one read of up to 64 KiB.
  std::size_t journal_length = JournalWriter::kHeaderLength;
  for (FileWrites& f : files) {
    f.within = static_cast<std::size_t>(
        std::partition_point(f.records.begin(), f.records.end(),
                             [&](std::size_t i) { return offset_of(f, i) < f.old_size; }) -
        f.records.begin());
    journal_length += JournalWriter::file_length(std::strlen(file_spec(f.channel).name));
    for (std::size_t k = 0; k < f.within; ++k) {
      journal_length +=
          JournalWriter::record_length(std::min(f.length, f.old_size - offset_of(f, f.records[k])));
    }
  }
  // Gathered whole and written in one write: a journal seen with any length
  // is whole but for the write under way.
  LargeBuffer whole(journal_length);
  JournalWriter journal([&](std::uint64_t at, std::span<const std::uint8_t> bytes) {
    std::memcpy(whole.data() + at, bytes.data(), bytes.size());
  });
  std::vector<std::uint8_t> span;
  for (const FileWrites& f : files) {
    journal.add_file(file_spec(f.channel).name, f.old_size, static_cast<std::uint32_t>(f.within));
    DataFile* d = handle(f.channel);
    for (std::size_t k = 0; k < f.within;) {
      const std::uint64_t from = offset_of(f, f.records[k]);
      const auto end_of = [&](std::size_t e) {
        return std::min(offset_of(f, f.records[e]) + f.length, f.old_size);
      };
      std::size_t e = k + 1;
      while (e < f.within && end_of(e) - from <= kReadAheadBytes) ++e;
      span.resize(static_cast<std::size_t>(end_of(e - 1) - from));
      attempt(may_raise, first_where, [&] { return d->read_at(from, span); });
      for (; k < e; ++k) {
        const std::uint64_t offset = offset_of(f, f.records[k]);
        const auto length = static_cast<std::uint32_t>(end_of(k) - offset);
        std::memcpy(journal.add_record(offset, length).data(), span.data() + (offset - from),
                    length);
      }
    }
  }
  journal.finish();
  written_journal_ = std::move(whole);
  journal_written_ = true;
  attempt(may_raise, first_where, [&] { return journal_->write_at(0, written_journal_.bytes()); });
  attempt(may_raise, first_where, [&] { return journal_->sync(); });

  data_started_ = true;
  // The files change behind the kept blocks from here on.
  forget_kept_blocks();
  // Each file in the order of its first write, its records in file order.
  // Records that follow each other in the file go in one write of up to
  // 64 KiB; records within the file's old size (whose original bytes the
  // journal holds) and records past it (undone by cutting the file) are
  // never in the same write. Once the journal is durable the order of these
  // writes makes no difference to what a crash leaves.
  std::vector<std::uint8_t> joined;
  for (const FileWrites& f : files) {
    const auto& writes = f.records;
    DataFile* d = handle(f.channel);
    for (std::size_t k = 0; k < writes.size();) {
      const PendingWrite& w = pending_[writes[k]];
      const std::uint64_t offset = offset_of(f, writes[k]);
      const bool grows = offset >= f.old_size;
      std::size_t e = k + 1;
      while (e < writes.size() && pending_[writes[e]].n == pending_[writes[e - 1]].n + 1 &&
             (offset_of(f, writes[e]) >= f.old_size) == grows &&
             (e - k + 1) * f.length <= kReadAheadBytes) {
        ++e;
      }
      std::span<const std::uint8_t> bytes = bytes_of(w);
      if (e > k + 1) {
        joined.clear();
        for (std::size_t r = k; r < e; ++r) {
          const auto record = bytes_of(pending_[writes[r]]);
          joined.insert(joined.end(), record.begin(), record.end());
        }
        bytes = joined;
      }
      attempt(may_raise, w.where, [&] { return d->write_at(offset, bytes); });
      k = e;
    }
  }
  for (const FileWrites& f : files) {
    DataFile* d = handle(f.channel);
    attempt(may_raise, first_where, [&] { return d->sync(); });
  }
  attempt(may_raise, first_where, [&] { return journal_->truncate(0); });
  attempt(may_raise, first_where, [&] { return journal_->sync(); });

  journal_written_ = false;
  data_started_ = false;
  written_journal_ = {};
  clear_pending();
}

void RecordFiles::forget_kept_blocks() {
  for (auto& slot : slots_) slot->forget();
}

void RecordFiles::abandon() noexcept {
  try {
    if (data_started_) {
      forget_kept_blocks();
      const auto files = decode_journal(written_journal_.bytes());
      bool restored = files.has_value();
      if (files) {
        for (const JournalFile& j : *files) {
          DataFile* f = handle_by_name(j.name);
          if (!f || restore_file(*f, j) != 0) restored = false;
        }
      }
      // When the original bytes could not all be written back, the journal
      // stays: the next operation or start-up rolls it back.
      if (restored && journal_) {
        if (journal_->truncate(0) == 0) journal_->sync();
      } else {
        rollback_owed_ = true;
      }
    } else if (journal_written_ && journal_) {
      // A journal cut off before its sync: no data write had begun.
      journal_->truncate(0);
    }
  } catch (...) {
  }
  journal_written_ = false;
  data_started_ = false;
  written_journal_ = {};
  clear_pending();
}

void RecordFiles::release() noexcept {
  if (in_operation()) return;
  for (auto& f : kept_) f.reset();
  for (const auto& s : slots_) {
    if (s->file) return;
  }
  if (!journal_) return;
  std::uint64_t size = 1;
  const bool emptied = journal_->size(size) == 0 && size == 0;
  journal_.reset();
  if (emptied) fs_.remove(kJournalName);
}

}  // namespace rentora
