#pragma once
// The record stores: each data file on its fixed channel with one shared
// record buffer, read and written by record number. Every failure is raised
// through the error handler at the point of failure; a store never returns an
// error result.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/file_system.h"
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

class RecordFiles {
 public:
  RecordFiles(FileSystem& fs, ErrorHandler& errors);

  // Opens the channel's file, creating it when missing. An open channel
  // raises "file already open".
  void open(Channel c, const Where& where = Where::current());
  // Closes one channel, or all of them; closing a closed channel does nothing.
  void close(Channel c);
  void close_all();
  bool is_open(Channel c) const;

  // The channel's record buffer, shared by all code that uses the file.
  Record& buffer(Channel c) { return slot(c).buffer; }

  // Reads record n (from 1) into the buffer; beyond the end it reads as zeros.
  // A record number below 1 raises "bad record number". Reads come from a
  // block of the file kept while it is open (the file is locked, so no other
  // program writes it): a ledger block of 100 records, or 64 KiB ahead when
  // the records are read in order.
  void read(Channel c, long n, const Where& where = Where::current());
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
  struct Slot {
    explicit Slot(std::size_t length) : buffer(length) {}
    std::unique_ptr<DataFile> file;
    Record buffer;
    // The kept block: records first .. first + records - 1 of the open file.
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

  FileSystem& fs_;
  ErrorHandler& errors_;
  std::array<std::unique_ptr<Slot>, 8> slots_;
  std::function<void()> before_write_;
};

}  // namespace rentora
