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

JournalJudgement judge_left_file(FileSystem& fs, const std::string& name) {
  JournalJudgement j;
  FileFacts left;
  if ((j.code = fs.facts(name, left)) != 0) return j;
  if (!left.found || !left.regular) {
    j.doubt = JournalDoubt::NotRegular;
    return j;
  }
  if (left.others_may_write) {
    j.doubt = JournalDoubt::OthersMayWrite;
    return j;
  }
  FileFacts data;
  for (int c = 1; c <= 8 && !left.mine; ++c) {
    j.file = file_spec(static_cast<Channel>(c)).name;
    if ((j.code = fs.facts(j.file, data)) != 0) return j;
    if (data.found && data.owner != left.owner) {
      j.doubt = JournalDoubt::OtherOwner;
      return j;
    }
  }
  j.file.clear();
  return j;
}

JournalJudgement judge_journal(FileSystem& fs, const std::vector<JournalFile>& files) {
  JournalJudgement j = judge_left_file(fs, kJournalName);
  if (j.code != 0 || j.doubt != JournalDoubt::None) return j;
  FileFacts data;
  for (const JournalFile& f : files) {
    j.file = f.name;
    if ((j.code = fs.facts(f.name, data)) != 0) return j;
    if (f.old_size > (data.found ? data.size : 0)) {
      j.doubt = JournalDoubt::FileShorter;
      return j;
    }
  }
  j.file.clear();
  return j;
}

std::vector<std::string> open_to_others(FileSystem& fs) {
  std::vector<std::string> open;
  FileFacts f;
  if (fs.facts(".", f) == 0 && f.others_may_write) open.push_back(".");
  for (int c = 1; c <= 8; ++c) {
    const char* name = file_spec(static_cast<Channel>(c)).name;
    if (fs.facts(name, f) == 0 && f.others_may_write) open.push_back(name);
  }
  return open;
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
  if (s.records > 0 && n == s.first + s.records) {
    // The next record after the kept block: the file is read in order.
    records = static_cast<long>(std::max<std::size_t>(1, kReadAheadBytes / length));
  } else if (is_ledger(c)) {
    // A property's ledger block (records 100P-99 to 100P) is read whole.
    first = (n - 1) / 100 * 100 + 1;
    records = 100;
  }
  s.records = 0;
  const std::size_t bytes_wanted = static_cast<std::size_t>(records) * length;
  if (s.block.size() < bytes_wanted) s.block.resize(bytes_wanted);
  const auto offset = static_cast<std::uint64_t>(first - 1) * length;
  if (const int code = f.read_at(offset, {s.block.data(), bytes_wanted})) return code;
  s.first = first;
  s.records = records;
  return 0;
}

const std::uint8_t* RecordFiles::find(Channel c, long n, const Where& where) {
  if (n < 1) {
    errors_.raise(error::kBadRecordNumber, where);
    return nullptr;
  }
  for (;;) {
    DataFile* f = file(c, where);
    if (!f) return nullptr;
    Slot& s = slot(c);
    if (in_operation()) {
      if (const auto w = latest_.find(record_key(c, n)); w != latest_.end()) {
        return bytes_of(pending_[w->second]).data();
      }
    }
    if (!s.holds(n)) {
      if (const int code = load_block(c, s, *f, n)) {
        errors_.raise(code, where);
        continue;
      }
    }
    return s.kept(n);
  }
}

void RecordFiles::read_elsewhere(Channel c, long n, const Where& where) {
  Record& buffer = slot(c).buffer;
  if (const std::uint8_t* bytes = find(c, n, where)) {
    std::memcpy(buffer.data(), bytes, buffer.length());
  }
}

RecordView RecordFiles::peek(Channel c, long n, const Where& where) {
  Slot& s = slot(c);
  if (!in_operation() && s.file && s.holds(n)) return RecordView(s.kept(n));
  if (const std::uint8_t* bytes = find(c, n, where)) return RecordView(bytes);
  // A closed channel that the trap let go on shows the buffer as it is.
  return s.buffer;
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
  if (in_operation()) {
    if (!file(c, where)) return;
    const Record& buf = slot(c).buffer;
    const std::size_t at = pending_bytes_.size();
    pending_bytes_.insert(pending_bytes_.end(), buf.data(), buf.data() + buf.length());
    pending_.push_back({c, n, at, where, false});
    note_pending(pending_.size() - 1);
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
  if (files_.depth_ == 0) {
    files_.keep_on_quit_ = keep_on_quit;
    files_.printed_mark_ = 0;
    files_.lines_lost_ = false;
  } else if (files_.depth_ == 1) {
    files_.step_mark_ = mark_;
  }
  ++files_.depth_;
}

RecordFiles::Operation::~Operation() noexcept(false) {
  files_.leave_operation(mark_, std::uncaught_exceptions() > exceptions_);
}

void RecordFiles::lines_printed() {
  if (!in_operation()) return;
  printed_mark_ = depth_ == 1 ? pending_.size() : step_mark_;
}

void RecordFiles::lines_lost() {
  if (in_operation()) lines_lost_ = true;
}

void RecordFiles::leave_operation(std::size_t mark, bool quitting) {
  if (depth_ > 1) {
    if (quitting) drop_to(mark);
    --depth_;
    return;
  }
  if (quitting) {
    leave_by_exception();
    return;
  }
  // The printer sends what it holds first; a failure there that the trap
  // ends leaves the operation as an exception would.
  if (before_write_ && !pending_.empty()) {
    try {
      before_write_();
    } catch (...) {
      leave_by_exception();
      throw;
    }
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

void RecordFiles::leave_by_exception() noexcept {
  // Nothing may be raised while the program is leaving by an exception.
  if (keep_on_quit_) {
    if (lines_lost_) drop_to(printed_mark_);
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
}

void RecordFiles::drop_to(std::size_t mark) {
  if (mark >= pending_.size()) return;
  pending_bytes_.resize(pending_[mark].at);
  pending_.resize(mark);
  latest_.clear();
  pending_top_.fill(0);
  for (std::size_t i = 0; i < pending_.size(); ++i) note_pending(i);
}

void RecordFiles::note_pending(std::size_t i) {
  PendingWrite& w = pending_[i];
  const auto [at, added] = latest_.insert_or_assign(record_key(w.channel, w.record), i);
  w.first = added;
  long& top = pending_top_[index_of(w.channel)];
  top = std::max(top, w.record);
}

void RecordFiles::clear_pending() {
  // The memory stays for the next operation, so that operations one after
  // another (the closing's runs) fill the same room.
  pending_.clear();
  pending_bytes_.clear();
  latest_.clear();
  pending_top_.fill(0);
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

void RecordFiles::refuse_journal_not_regular(bool may_raise, const Where& where) {
  FileFacts facts;
  attempt(may_raise, where, [&] { return fs_.facts(kJournalName, facts); });
  // A link, a directory or a device in the journal's place is never opened.
  if (facts.found && !facts.regular) throw UntrustedJournal{{JournalDoubt::NotRegular, {}, 0}};
}

void RecordFiles::open_journal(bool may_raise, const Where& where) {
  if (journal_) return;
  bool existed = false;
  attempt(may_raise, where, [&] { return fs_.exists(kJournalName, existed); });
  if (existed) refuse_journal_not_regular(may_raise, where);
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
  const auto files = too_large ? std::nullopt : decode_journal(bytes);
  // Nothing is undone or emptied before the journal is judged.
  const JournalJudgement judgement =
      judge_journal(fs_, files ? *files : std::vector<JournalFile>{});
  if (judgement.code != 0) return judgement.code;
  if (judgement.doubt != JournalDoubt::None) throw UntrustedJournal{judgement};
  if (files) {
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
    refuse_journal_not_regular(true, where);
    const int code = fs_.open(kJournalName, journal_);
    // Held by another copy of the program, in the middle of its own operation.
    if (code == error::kPermissionDenied) return false;
    if (code != 0) {
      errors_.raise(code, where);
      return recover(where);
    }
  }
  bool undone = false;
  try {
    attempt(true, where, [&] { return roll_back_journal(undone); });
  } catch (const UntrustedJournal&) {
    release();
    throw;
  }
  release();
  return undone;
}

// The writes of one file: its size before the operation and its records,
// each once with its last bytes, in file order.
struct RecordFiles::FileWrites {
  Channel channel = Channel::Name;
  std::uint64_t length = 0;  // of a record
  std::uint64_t old_size = 0;
  std::vector<std::size_t> records;  // into pending_
  std::size_t within = 0;            // how many of them (the first) lie within the old size
};

void RecordFiles::commit(bool may_raise) {
  if (pending_.empty()) return;
  const std::vector<FileWrites> files = plan_writes(may_raise);
  write_journal(files, may_raise);
  write_records(files, may_raise);
  sync_files(files, may_raise);
  clear_journal(may_raise);
}

// Each file the operation writes, in the order of its first write.
std::vector<RecordFiles::FileWrites> RecordFiles::plan_writes(bool may_raise) {
  std::vector<FileWrites> files;
  std::array<std::size_t, 8> file_of{};  // channel -> into `files`, + 1
  for (const PendingWrite& first : pending_) {
    if (!first.first) continue;
    const std::size_t i = latest_.at(record_key(first.channel, first.record));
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
  for (FileWrites& f : files) {
    const auto by_number = [&](std::size_t a, std::size_t b) {
      return pending_[a].record < pending_[b].record;
    };
    std::sort(f.records.begin(), f.records.end(), by_number);
    const auto beyond = [&](std::size_t i) {
      return static_cast<std::uint64_t>(pending_[i].record - 1) * f.length >= f.old_size;
    };
    f.within =
        static_cast<std::size_t>(std::partition_point(f.records.begin(), f.records.end(),
                                                      [&](std::size_t i) { return !beyond(i); }) -
                                 f.records.begin());
  }
  return files;
}

// The journal: for each file its old size and the original bytes of its
// records within it, read straight into place (records that lie close
// together in one read of up to 64 KiB), gathered whole and written in one
// write, so that a journal seen with any length is whole but for the write
// under way; then made durable.
void RecordFiles::write_journal(const std::vector<FileWrites>& files, bool may_raise) {
  const Where& where = pending_.front().where;
  open_journal(may_raise, where);
  // A journal left behind by an operation that was cut off is undone first.
  attempt(may_raise, where, [&] {
    bool undone = false;
    return roll_back_journal(undone);
  });

  written_journal_.assign(JournalWriter::kHeaderLength, 0);
  JournalWriter journal([&](std::uint64_t at, std::span<const std::uint8_t> bytes) {
    if (written_journal_.size() < at + bytes.size()) written_journal_.resize(at + bytes.size());
    std::memcpy(written_journal_.data() + at, bytes.data(), bytes.size());
  });
  std::vector<std::uint8_t> span;
  for (const FileWrites& f : files) {
    journal.add_file(file_spec(f.channel).name, f.old_size, static_cast<std::uint32_t>(f.within));
    DataFile* d = handle(f.channel);
    const auto offset_of = [&](std::size_t k) {
      return static_cast<std::uint64_t>(pending_[f.records[k]].record - 1) * f.length;
    };
    const auto end_of = [&](std::size_t k) {
      return std::min(offset_of(k) + f.length, f.old_size);
    };
    for (std::size_t k = 0; k < f.within;) {
      const std::uint64_t from = offset_of(k);
      std::size_t e = k + 1;
      while (e < f.within && end_of(e) - from <= kReadAheadBytes) ++e;
      span.resize(static_cast<std::size_t>(end_of(e - 1) - from));
      attempt(may_raise, where, [&] { return d->read_at(from, span); });
      for (; k < e; ++k) {
        const std::uint64_t offset = offset_of(k);
        const auto length = static_cast<std::uint32_t>(end_of(k) - offset);
        std::memcpy(journal.add_record(offset, length).data(), span.data() + (offset - from),
                    length);
      }
    }
  }
  journal.finish();
  journal_written_ = true;
  attempt(may_raise, where, [&] { return journal_->write_at(0, written_journal_); });
  attempt(may_raise, where, [&] { return journal_->sync(); });
}

// The records, file by file in the order of each file's first write, each
// file's in file order. Records that follow each other in the file go in
// one write of up to 64 KiB; records within the file's old size (whose
// original bytes the journal holds) and records past it (undone by cutting
// the file) are never in the same write. Once the journal is durable the
// order of these writes makes no difference to what a crash leaves.
void RecordFiles::write_records(const std::vector<FileWrites>& files, bool may_raise) {
  data_started_ = true;
  // The files change behind the kept blocks from here on.
  forget_kept_blocks();
  std::vector<std::uint8_t> joined;
  for (const FileWrites& f : files) {
    DataFile* d = handle(f.channel);
    const auto& writes = f.records;
    for (std::size_t k = 0; k < writes.size();) {
      const PendingWrite& w = pending_[writes[k]];
      const std::uint64_t offset = static_cast<std::uint64_t>(w.record - 1) * f.length;
      const bool grows = k >= f.within;
      std::size_t e = k + 1;
      while (e < writes.size() && pending_[writes[e]].record == pending_[writes[e - 1]].record + 1 &&
             (e >= f.within) == grows && (e - k + 1) * f.length <= kReadAheadBytes) {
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
}

void RecordFiles::sync_files(const std::vector<FileWrites>& files, bool may_raise) {
  for (const FileWrites& f : files) {
    DataFile* d = handle(f.channel);
    attempt(may_raise, pending_.front().where, [&] { return d->sync(); });
  }
}

// The operation is durable: the journal is emptied and the operation forgotten.
void RecordFiles::clear_journal(bool may_raise) {
  const Where& where = pending_.front().where;
  attempt(may_raise, where, [&] { return journal_->truncate(0); });
  attempt(may_raise, where, [&] { return journal_->sync(); });
  journal_written_ = false;
  data_started_ = false;
  written_journal_.clear();
  clear_pending();
}

void RecordFiles::forget_kept_blocks() {
  for (auto& slot : slots_) slot->forget();
}

void RecordFiles::abandon() noexcept {
  try {
    if (data_started_) {
      forget_kept_blocks();
      const auto files = decode_journal(written_journal_);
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
  written_journal_.clear();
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
