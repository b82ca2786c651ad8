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
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/journal.h"
#include "common/large_buffer.h"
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

// An allocator whose new elements are left as they are, for buffers that a
// read fills at once (a kept block grows to a whole file of some MiB).
template <typename T>
struct ReadOverAllocator : std::allocator<T> {
  using value_type = T;
  ReadOverAllocator() = default;
  template <typename U>
  ReadOverAllocator(const ReadOverAllocator<U>&) noexcept {}
  template <typename U>
  struct rebind {
    using other = ReadOverAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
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
  // it at once. When the outermost operation's block ends, the original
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
  // trap, the operations completed inside it are kept, as a run given up
  // part way keeps what it posted; only the one cut off is dropped.
  class Run : public Operation {
   public:
    explicit Run(RecordFiles& files) : Operation(files, true) {}
  };

  // Rolls back a journal that an operation left behind when it was cut off,
  // before any file is opened. True when an operation was undone; a journal
  // that was never complete is removed without a word. A journal held by
  // another copy of the program is that copy's own and is left alone.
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
  // Record n to look at without reading it into the buffer: its bytes in
  // the kept block while they are there, valid until the channel is read
  // again. The buffer is left as it was, or (a record not kept) it is read
  // as by `read` and holds the record. A run that looks at records this way
  // reads its last one when it wants the buffer as a run of reads leaves it.
  RecordView peek(Channel c, long n, const Where& where = Where::current()) {
    Slot& s = slot(c);
    if (!in_operation() && s.file && s.holds(n)) return RecordView(s.kept(n));
    read_elsewhere(c, n, where);
    return s.buffer;
  }
  // While the channel stays open, a read that is not in the kept block
  // keeps the whole file when it is at most `up_to_bytes` long (a run that
  // reads every record and then reads them again in another order).
  void keep_whole_file(Channel c, std::size_t up_to_bytes = kWholeFileBytes) {
    slot(c).whole_up_to = up_to_bytes;
  }
  static constexpr std::size_t kWholeFileBytes = 4 * 1024 * 1024;
  // Keeps the whole file of a channel for as long as it lives.
  class WholeFile {
   public:
    WholeFile(RecordFiles& files, Channel c) : files_(files), c_(c) { files.keep_whole_file(c); }
    ~WholeFile() { files_.keep_whole_file(c_, 0); }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

   private:
    RecordFiles& files_;
    Channel c_;
  };
  // What is to be done before any record is written (the printer sends what
  // it holds, so that printed lines and file writes keep their order).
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

  struct Slot {
    explicit Slot(std::size_t length) : buffer(length) {}
    std::unique_ptr<DataFile> file;
    Record buffer;
    // The kept block: records first .. first + records - 1 of the open file.
    std::vector<std::uint8_t, ReadOverAllocator<std::uint8_t>> block;
    long first = 0;
    long records = 0;
    // The file's size in bytes while it is known, or -1.
    long long size = -1;
    // Files up to this size are kept whole (see keep_whole_file); 0 = never.
    std::size_t whole_up_to = 0;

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
  // Writes the operation's records; `may_raise` false reports a failure by
  // the exception CommitFailed instead of the trap.
  void commit(bool may_raise);
  // Drops the operation; when its writes had begun, writes the original bytes back.
  void abandon() noexcept;
  void drop_to(std::size_t mark);
  // Drops what every channel keeps of its file, for writes made around it.
  void forget_kept_blocks();
  // Ends the operation's hold on its kept files and, with no channel open,
  // closes and removes the emptied journal.
  void release() noexcept;
  void open_journal(bool may_raise, const Where& where);
  // Rolls back what the open journal holds, with the files this store holds.
  int roll_back_journal(bool& undone);
  template <class Step>
  void attempt(bool may_raise, const Where& where, Step&& step);

  struct PendingWrite {
    Channel channel;
    long n;
    std::size_t at;  // its bytes in pending_bytes_, the record's length of them
    Where where;
    bool first;  // the operation's first write of this record
  };
  std::span<const std::uint8_t> bytes_of(const PendingWrite& w) const {
    return {pending_bytes_.at(w.at), file_spec(w.channel).record_length};
  }
  // The bytes of the pending records, one after the other in blocks of
  // 64 KiB that never move (a record never spans two), so that a long run
  // copies nothing as it grows.
  class PendingBytes {
   public:
    // Keeps a copy of the bytes; their place.
    std::size_t add(std::span<const std::uint8_t> bytes);
    const std::uint8_t* at(std::size_t place) const {
      return blocks_[place / kBlock] + place % kBlock;
    }
    // Forgets the bytes from `place` on (a place `add` gave).
    void drop_from(std::size_t place) { used_ = place; }
    // Forgets every byte; the blocks stay for the next operation, so that
    // operations one after another (the closing's runs) fill the same memory.
    void clear() { used_ = 0; }

   private:
    static constexpr std::size_t kBlock = 64 * 1024;
    static constexpr std::size_t kSingleBlocks = 4;
    std::vector<LargeBuffer> rooms_;     // the blocks' memory
    std::vector<std::uint8_t*> blocks_;  // in the order of their places
    std::size_t spare_ = 0;              // blocks of the last room not yet taken
    std::size_t used_ = 0;               // the place of the next bytes
  };
  // A record of a channel as one key (never 0).
  static std::uint64_t record_key(Channel c, long n) {
    return (static_cast<std::uint64_t>(c) << 56) | static_cast<std::uint64_t>(n);
  }
  // The latest pending write of each record: record_key -> into pending_,
  // kept in one table probed in turn from the key's hash.
  class PendingIndex {
   public:
    // Sets the key's value; true when the key was not there before.
    bool set(std::uint64_t key, std::size_t value);
    // The key's value, or nullptr.
    const std::size_t* find(std::uint64_t key) const;
    void clear();

   private:
    struct Entry {
      std::uint64_t key = 0;  // 0: free
      std::size_t value = 0;
    };
    std::size_t slot_of(std::uint64_t key) const;
    void grow();
    std::vector<Entry> table_;  // a power of two long, at most half used
    int shift_ = 64;            // 64 - log2 of the table's length
    std::size_t used_ = 0;
  };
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
  PendingBytes pending_bytes_;
  PendingIndex latest_;
  std::array<long, 8> pending_top_{};  // the highest record number pending, per channel
  std::array<std::unique_ptr<DataFile>, 8> kept_;
  LargeBuffer written_journal_;  // the journal of the records being written
  bool journal_written_ = false;               // the journal holds this operation's records
  bool data_started_ = false;
  // An abandoned operation whose original bytes could not all be written
  // back: the journal is rolled back before a file is opened again.
  bool rollback_owed_ = false;
  std::unique_ptr<DataFile> journal_;
  std::function<void()> before_write_;
};

}  // namespace rentora
