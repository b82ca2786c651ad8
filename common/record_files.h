#pragma once
// The record stores: each data file on its fixed channel with one shared
// record buffer, read and written by record number. Every failure is raised
// through the error handler at the point of failure; a store never returns an
// error result.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/journal.h"
#include "common/record.h"

namespace rentora {

enum class Channel : int {
  Name = 1,              // RNNAMEFL.DAT, tenant records
  Ledger = 2,            // RNLDGRFL.DAT, ledger lines
  InactiveName = 3,      // RNNAMEOF.DAT
  InactiveLedger = 4,    // RNLDGROF.DAT
  Messages = 5,          // RNMESGFL.DAT
  InactiveMessages = 6,  // RNMESGOF.DAT
  Company = 7,           // CATSETUP.DAT
  Features = 8,          // RNPROPFL.DAT
};

struct FileSpec {
  const char* name;
  std::size_t record_length;
};

// The file and record length of a channel.
const FileSpec& file_spec(Channel c);

// Whether the file `name`, left beside the data files by an operation to be
// carried out later (the journal, a restore's plan and its new files), may be
// taken at its word: a regular file that others may not write, owned by the
// user the program runs as or by the owner of every data file there (see
// JournalDoubt; FileShorter is the journal's own).
JournalJudgement judge_left_file(FileSystem& fs, const std::string& name);

// The judgement of the journal beside the data files (see JournalDoubt),
// with the files it names when it could be read as one.
JournalJudgement judge_journal(FileSystem& fs, const std::vector<JournalFile>& files = {});

// The data folder (named ".") and the data files that users outside their
// owner and group may write, in channel order: anyone could then change
// the office's records, or leave a journal for the programs to undo.
std::vector<std::string> open_to_others(FileSystem& fs);

// A journal found beside the data files that is not to be touched (see
// judge_journal): the store undoes nothing, writes no operation while it
// is there, and leaves the journal as it is.
struct UntrustedJournal {
  JournalJudgement judgement;
};

class RecordFiles {
 public:
  RecordFiles(FileSystem& fs, ErrorHandler& errors);
  ~RecordFiles();
  RecordFiles(const RecordFiles&) = delete;
  RecordFiles& operator=(const RecordFiles&) = delete;

  // An operation that writes several records, as one whole: declared at the
  // top of the block that writes them, it makes every record written until
  // the end of the block reach the files all together or not at all, also
  // across a crash of the program or the machine.
  //
  // Inside an operation a write only takes the record; reads and counts see
  // it at once. When the outermost operation's block ends, what is to be
  // done before writing (see before_write) is done, the original
  // bytes of the records about to change are written to the journal
  // (RENTORA.JNL) and made durable, the records are written file by file
  // (in the order of each file's first write), each file's in file order
  // with neighbouring records in one write, the files are made durable and
  // the journal is emptied. A failure there goes to the error trap like any failed write,
  // with the line of the write: a retry repeats it; any way out of the trap
  // (menu, restart) writes the original bytes back, so the operation is
  // undone. A block left by an exception (a trap's quit) writes nothing.
  // Operations inside an operation are part of it; one left by an exception
  // drops only its own records. Channels closed inside an operation keep
  // their file, with its lock, until the operation ends, and opening the
  // channel again takes it back.
  class Operation {
   public:
    explicit Operation(RecordFiles& files) : Operation(files, false) {}
    ~Operation() noexcept(false);
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

   protected:
    Operation(RecordFiles& files, bool keep_on_quit);

   private:
    RecordFiles& files_;
    std::size_t mark_;
    int exceptions_;
  };

  // A long run of operations (a posting over every property) written as one
  // whole: a crash undoes the whole run. When the run is left by the error
  // trap, the operations completed inside it (its steps) are kept, as a run
  // given up part way keeps what it posted; only the one cut off is dropped.
  // A run that prints a line for each step prints it after the step's
  // writes; when the printer lost lines (see lines_lost), only the steps
  // whose lines it took are kept.
  class Run : public Operation {
   public:
    explicit Run(RecordFiles& files) : Operation(files, true) {}
  };

  // The printer's word to the store, so that a run never keeps a step whose
  // printed line was lost: `lines_printed` when the printer has taken every
  // line printed so far (the steps completed until now have their lines),
  // `lines_lost` when the lines of a failed send were given up. A run left
  // by the error trap after a loss keeps only the steps completed before
  // the last `lines_printed`. Outside a run both do nothing.
  void lines_printed();
  void lines_lost();

  // Rolls back a journal that an operation left behind when it was cut off,
  // before any file is opened. True when an operation was undone; a journal
  // that was never complete is removed without a word. A journal held by
  // another copy of the program is that copy's own and is left alone. A
  // complete journal that is not to be undone throws UntrustedJournal (so
  // does an operation's commit that finds one).
  bool recover(const Where& where = Where::current());

  // Opens the channel's file, creating it when missing. An open channel
  // raises "file already open".
  void open(Channel c, const Where& where = Where::current());
  // Closes one channel, or all of them; closing a closed channel does nothing.
  void close(Channel c);
  void close_all();
  bool is_open(Channel c) const;
  // The open file of channel `c`, or nullptr when it is closed: for reading
  // the file whole through the open file that holds its lock (the year-end
  // closing's backup).
  DataFile* open_file(Channel c);

  // The channel's record buffer, shared by all code that uses the file.
  Record& buffer(Channel c) { return slot(c).buffer; }

  // Reads record n (from 1) into the buffer; beyond the end it reads as zeros.
  // A record number below 1 raises "bad record number". Reads come from a
  // block of the file kept while it is open (the file is locked, so no other
  // program writes it): a ledger block of 100 records, or 64 KiB ahead when
  // the records are read in order.
  void read(Channel c, long n, const Where& where = Where::current()) {
    // A record of the kept block, outside an operation, is copied from there.
    Slot& s = slot(c);
    if (!in_operation() && s.file && s.holds(n)) {
      std::memcpy(s.buffer.data(), s.kept(n), s.buffer.length());
      return;
    }
    read_elsewhere(c, n, where);
  }
  // Record n to look at without reading it into the buffer, which is left
  // as it was: its bytes where the store keeps them (the kept block, or the
  // operation's pending record), valid until the channel is next read,
  // written or closed.
  RecordView peek(Channel c, long n, const Where& where = Where::current());
  // What is to be done before records reach the files: before a write
  // outside an operation and before an operation's records are written (the
  // printer sends what it holds, so that no record reaches a file ahead of
  // the lines printed before it). It may go to the error trap; an
  // operation left there is left as by an exception.
  void before_write(std::function<void()> f) { before_write_ = std::move(f); }

  // Writes the buffer to record n, extending the file when needed. The kept
  // block is written through; a record whose bytes the file already holds
  // exactly is not written again.
  void write(Channel c, long n, const Where& where = Where::current());
  // The number of whole records in the file (its size divided by the length).
  long count(Channel c, const Where& where = Where::current());

 private:
  // A read that the kept block does not answer.
  void read_elsewhere(Channel c, long n, const Where& where);
  // The bytes of record n where the store keeps them: the operation's
  // pending record, or the kept block, read from the file when needed.
  // Nothing when the channel is closed and the trap lets the program go on.
  const std::uint8_t* find(Channel c, long n, const Where& where);

  struct Slot {
    explicit Slot(std::size_t length) : buffer(length) {}
    std::unique_ptr<DataFile> file;
    Record buffer;
    // The kept block: records first .. first + records - 1 of the open file
    // (the vector never shrinks while the file is open).
    std::vector<std::uint8_t> block;
    long first = 0;
    long records = 0;
    // The file's size in bytes while it is known, or -1.
    long long size = -1;

    bool holds(long n) const { return records > 0 && n >= first && n < first + records; }
    std::uint8_t* kept(long n) {
      return block.data() + static_cast<std::size_t>(n - first) * buffer.length();
    }
    void forget() {
      records = 0;
      size = -1;
    }
  };
  Slot& slot(Channel c) { return *slots_[static_cast<std::size_t>(c) - 1]; }
  const Slot& slot(Channel c) const { return *slots_[static_cast<std::size_t>(c) - 1]; }
  // The open file of a channel; a closed channel raises "bad file number"
  // and gives nothing when the trap lets the program go on.
  DataFile* file(Channel c, const Where& where);
  // Reads the block that holds record n into the slot; an error code or 0.
  int load_block(Channel c, Slot& s, DataFile& f, long n);
  // True when record n of the file holds exactly the bytes of the buffer.
  bool unchanged(Slot& s, DataFile& f, long n);

  // The open file of a channel, also one kept by the operation.
  DataFile* handle(Channel c);
  DataFile* handle_by_name(const std::string& name);
  bool in_operation() const { return depth_ > 0; }
  void leave_operation(std::size_t mark, bool quitting);
  // The outermost operation left by an exception: a run keeps its steps,
  // anything else is dropped.
  void leave_by_exception() noexcept;
  // Writes the operation's records, step by step; `may_raise` false reports
  // a failure by the exception CommitFailed instead of the trap.
  struct FileWrites;
  void commit(bool may_raise);
  std::vector<FileWrites> plan_writes(bool may_raise);
  void write_journal(const std::vector<FileWrites>& files, bool may_raise);
  void write_records(const std::vector<FileWrites>& files, bool may_raise);
  void sync_files(const std::vector<FileWrites>& files, bool may_raise);
  void clear_journal(bool may_raise);
  // Drops the operation; when its writes had begun, writes the original bytes back.
  void abandon() noexcept;
  void drop_to(std::size_t mark);
  // Drops what every channel keeps of its file, for writes made around it.
  void forget_kept_blocks();
  // Ends the operation's hold on its kept files and, with no channel open,
  // closes and removes the emptied journal.
  void release() noexcept;
  void open_journal(bool may_raise, const Where& where);
  // Throws UntrustedJournal when something other than a plain file has the journal's name.
  void refuse_journal_not_regular(bool may_raise, const Where& where);
  // Rolls back what the open journal holds, with the files this store holds.
  int roll_back_journal(bool& undone);
  template <class Step>
  void attempt(bool may_raise, const Where& where, Step&& step);

  struct PendingWrite {
    Channel channel;
    long record;  // its record number
    std::size_t at;  // its bytes in pending_bytes_, the record's length of them
    Where where;
    bool first;  // the operation's first write of this record
  };
  std::span<const std::uint8_t> bytes_of(const PendingWrite& w) const {
    return {pending_bytes_.data() + w.at, file_spec(w.channel).record_length};
  }
  // A record of a channel as one key.
  static std::uint64_t record_key(Channel c, long n) {
    return (static_cast<std::uint64_t>(c) << 56) | static_cast<std::uint64_t>(n);
  }
  // Forgets the operation's pending records.
  void clear_pending();
  // Takes pending_[i] into latest_ and the channel's highest record.
  void note_pending(std::size_t i);

  FileSystem& fs_;
  ErrorHandler& errors_;
  std::array<std::unique_ptr<Slot>, 8> slots_;
  // The open operation.
  int depth_ = 0;
  bool keep_on_quit_ = false;
  std::vector<PendingWrite> pending_;
  std::vector<std::uint8_t> pending_bytes_;  // the pending records' bytes, one after the other
  std::unordered_map<std::uint64_t, std::size_t>
      latest_;                         // record_key -> its latest write in pending_
  std::array<long, 8> pending_top_{};  // the highest record number pending, per channel
  // Of a run: where its step under way began, where the steps whose lines
  // were printed end, and whether the printer lost lines.
  std::size_t step_mark_ = 0;
  std::size_t printed_mark_ = 0;
  bool lines_lost_ = false;
  std::array<std::unique_ptr<DataFile>, 8> kept_;
  std::vector<std::uint8_t> written_journal_;  // the journal of the records being written
  bool journal_written_ = false;               // the journal holds this operation's records
  bool data_started_ = false;
  // An abandoned operation whose original bytes could not all be written
  // back: the journal is rolled back before a file is opened again.
  bool rollback_owed_ = false;
  std::unique_ptr<DataFile> journal_;
  std::function<void()> before_write_;
};

}  // namespace rentora
