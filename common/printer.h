#pragma once
// The printer: an 80-column printer line with the same column rules as the
// screen, sending each line as it ends to a printer port. A port is the
// office's printer destination in production and a capture in tests.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/byte_buffer.h"
#include "common/errors.h"
#include "common/page_position.h"

namespace rentora {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends bytes in the PC character set: a printed line with its line end
  // ("\r\n"), a form feed, or control bytes. 0, or the error code of the failure.
  virtual int send(std::string_view bytes) = 0;
  // Sends a block of a job's finished lines while the job goes on: more
  // follow before the program waits for the user or writes its data files,
  // and the job's end comes after them. A destination may keep back the end
  // of a block and write it first with its next send or at the job's end (a
  // plain file writes whole parts of the file); 0 means the bytes are taken.
  virtual int send_block(std::string_view bytes) { return send(bytes); }
  // True when the running job's destination takes text lines (asked once
  // its first send is made): the printer then gives it its bytes as that
  // destination keeps them, each line in the form `send_text` says.
  virtual bool takes_text_lines() const { return false; }
  // Sends bytes for a destination that takes text lines, already in the form
  // it keeps them: UTF-8 text with "\n" line ends, no printer control
  // sequence, no CR before a line end. `block` as for send_block.
  virtual int send_text(std::string_view bytes, bool block) {
    return block ? send_block(bytes) : send(bytes);
  }
  // The print job ends (its function returned to its menu). 0, or the error
  // code of a destination that writes the job at its end; it keeps the job,
  // and the next end_job tries again.
  virtual int end_job() = 0;
  // The job is given up after a failed end_job: what it kept is dropped.
  virtual void drop_job() {}
  // The name of the running job (the report that prints), for destinations
  // that name their output; the others ignore it.
  virtual void name_job(std::string_view /*name*/) {}
  // How many bytes of finished lines the printer line gathers before it sends
  // them; 0 sends every line as it ends.
  virtual std::size_t block_size() const { return kDefaultBlock; }

  static constexpr std::size_t kDefaultBlock = 64 * 1024;
};

// The production form, from the environment variable RENTORA_PRINTER:
//   unset or empty  append to RENTORA.PRN in the data folder (see use_folder);
//   "|command"      each print job is piped to the command (for example "|lp");
//   a path          a device (character device or FIFO: the bytes as sent) or
//                   a plain file (appended to, created when missing);
//   "*.pdf", "dir/" one PDF file per job (see PdfPrinter), also for a path
//                   that names an existing folder.
// Plain files receive the text as UTF-8 with "\n" line ends. A device, FIFO
// or command that takes no byte for `timeout` is a printer timeout; one
// whose reader went away is a device fault; neither ends the program. A path
// in the device directory (/dev) that does not exist is an unavailable
// device: no file is ever created there.
class PdfPrinter;

// True when `path` names an entry of the device directory (/dev), wherever
// the path itself leads through "..", links or the current directory.
bool in_device_directory(const std::string& path);

class DestinationPrinter : public PrinterPort {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

  explicit DestinationPrinter(std::string destination,
                              std::chrono::milliseconds timeout = kDefaultTimeout);
  ~DestinationPrinter() override;
  DestinationPrinter(const DestinationPrinter&) = delete;
  DestinationPrinter& operator=(const DestinationPrinter&) = delete;

  static std::string from_environment();
  // RENTORA_PRINTER_TIMEOUT in seconds (fractions allowed), else the default.
  static std::chrono::milliseconds timeout_from_environment();
  // Puts the default file RENTORA.PRN in the data folder `folder` (the
  // current directory until called). A destination that was named stays as
  // it was named: a relative path is taken from the current directory.
  void use_folder(const std::string& folder);

  int send(std::string_view bytes) override;
  int send_block(std::string_view bytes) override;
  // A plain file takes text lines: its bytes are written as they come.
  bool takes_text_lines() const override;
  int send_text(std::string_view bytes, bool block) override;
  // For a plain file taking text lines, the bytes that end the part of the
  // file being written (a quarter part or more; a part more when fewer are
  // left), so that its blocks reach the file whole.
  std::size_t block_size() const override;
  int end_job() override;
  void drop_job() override;
  void name_job(std::string_view name) override;

  // The parts a plain file is written in while a job goes on: blocks of
  // lines end where such a part of the file ends, and what is left of them
  // is written with the next send.
  static constexpr std::size_t kFilePart = 64 * 1024;

 private:
  enum class Kind { PlainFile, Device, Command };

  int send_bytes(std::string_view bytes, bool block, bool text);
  // `text` when the bytes are already as the file keeps them.
  int send_to_file(std::string_view bytes, bool block, bool text);
  int write_to_file(std::string_view fresh, std::size_t count);
  // Writes what the file kept back of the job's blocks (opening it again
  // after a failure); 0, or the error code.
  int write_kept();

  int start_job();
  int start_command();
  int open_path();
  int write_all(std::string_view bytes);
  int error_code(int errno_value) const;
  void forget_unsent();

  void close_job();

  std::string destination_;
  std::chrono::milliseconds timeout_;
  std::unique_ptr<PdfPrinter> pdf_;  // the PDF destination, when it is one
  bool default_file_ = false;        // RENTORA.PRN of the data folder
  int fd_ = -1;
  int child_ = -1;
  Kind kind_ = Kind::PlainFile;
  // A send that a timeout stopped part-way: its bytes and how many went. The
  // retry of the same send goes on from there, so nothing prints twice.
  std::string stopped_;
  std::size_t stopped_done_ = 0;
  // Rooms for the sends as a plain file receives them, used in turn: the
  // bytes kept back stay in one while the next send is made in the other.
  ByteBuffer rooms_[2];
  int free_room_ = 0;
  std::string_view kept_;      // converted bytes of a block not yet written
  std::uint64_t file_end_ = 0;  // where the plain file ends, for its parts
  bool failed_ = false;        // the last send failed (and was not yet made again)
  std::optional<std::uint64_t> size_limit_;  // of a plain file, for the job
};

// The test form: captures every byte sent; can be told to fail a given line.
// It takes every line as it ends unless told to take blocks.
class CapturePrinter : public PrinterPort {
 public:
  int send(std::string_view bytes) override;
  int end_job() override;
  void name_job(std::string_view name) override {
    if (job_.empty()) name_ = name;
  }
  std::size_t block_size() const override { return block_; }
  void take_blocks(std::size_t bytes = kDefaultBlock) { block_ = bytes; }

  // All bytes sent so far, and those of each ended job.
  const std::string& bytes() const { return bytes_; }
  const std::vector<std::string>& jobs() const { return jobs_; }
  // The name each ended job was given last ("" when none).
  const std::vector<std::string>& job_names() const { return job_names_; }
  // Sends made so far (lines, form feeds and control bytes each count one).
  int sends() const { return sends_; }
  // The send that holds the n-th line from now on (1 = the next one) fails
  // with `code`, and so do the following `times` - 1 attempts; a retry then
  // gets through. Lines are counted by their line ends.
  void fail_at_send(int n, int code, int times = 1);
  // Every send fails with `code` (a printer switched off) until switched on.
  void switch_off(int code = error::kDeviceUnavailable) { off_code_ = code; }
  void switch_on() { off_code_ = 0; }
  int failures() const { return failures_; }

 private:
  std::string bytes_;
  std::string job_;
  std::vector<std::string> jobs_;
  std::string name_;
  std::vector<std::string> job_names_;
  int sends_ = 0;
  int fail_in_ = 0;
  int fail_code_ = 0;
  int fail_times_ = 0;
  int off_code_ = 0;
  int failures_ = 0;
  std::size_t block_ = 0;
};

// The printer line. Finished lines are held and sent in blocks of the
// port's block size; the first line of a job, a form feed (the end of a
// page), `flush` (called before the program waits for the user, before a
// data file is written and when a restartable function ends) and the end of
// the job send what is held. A failed send is raised where it is made; a
// retry sends the same bytes again, and a trap that gives up drops them.
class Printer {
 public:
  static constexpr int kWidth = 80;

  Printer(PrinterPort& port, ErrorHandler& errors) : port_(port), errors_(errors) {}

  // Prints text on the current line; a line of 80 characters is sent at once.
  void print(std::string_view text, const Where& where = Where::current()) {
    // Text that ends before column 80 only joins the line.
    if (text.size() < static_cast<std::size_t>(kWidth - columns_)) {
      held_.append(text);
      columns_ += static_cast<int>(text.size());
      return;
    }
    print_to_line_end(text, where);
  }
  // Ends the current line (an empty line when nothing was printed on it).
  void newline(const Where& where = Where::current()) {
    const bool empty = held_.size() == line_start_;  // an empty line holds nothing to follow
    if (text_lines_ && empty) {
      held_.append("\n", 1);
      line_ended(where, true);
      return;
    }
    held_.append("\r\n", 2);
    if (text_lines_) {
      text_line_ended(where);
      return;
    }
    line_ended(where, empty);
  }
  void print_line(std::string_view text, const Where& where = Where::current()) {
    print(text, where);
    newline(where);
  }
  // Pads with spaces to column n, on the next line when already past it.
  void at_column(int n, const Where& where = Where::current()) {
    // A column ahead on the line is reached with spaces alone.
    if (n > columns_ && n < kWidth) {
      held_.spaces(static_cast<std::size_t>(n - 1 - columns_));
      columns_ = n - 1;
      return;
    }
    at_column_wrapping(n, where);
  }
  // A rule of 80 dashes: a whole line of its own, ended by reaching column 80.
  void rule(const Where& where = Where::current()) {
    static constexpr std::string_view kRule =
        "----------------------------------------"
        "----------------------------------------";
    if (held_.size() == line_start_) {
      // A rule on a fresh line (nothing held for it yet) is that line, whole.
      held_.append(kRule);
      if (text_lines_) {
        held_.append("\n", 1);
      } else {
        held_.append("\r\n", 2);
      }
      line_ended(where, true);
      return;
    }
    print(kRule, where);
  }
  // A piece of a line: text printed from a column on, or (kFollowOn) right
  // after the piece before it.
  static constexpr int kFollowOn = 0;
  struct Piece {
    int column;
    std::string_view text;
  };
  // The pieces in turn as at_column and print place them, then the line end:
  // a line whose pieces follow each other and end before column 80 is laid
  // out at once. A line given as a list of its pieces is laid out where it is
  // printed, its columns known there.
  template <std::size_t N>
  [[gnu::always_inline]] void print_line_of(const Piece (&pieces)[N],
                                            const Where& where = Where::current()) {
    lay_out_line(std::span<const Piece, N>(pieces), where);
  }
  void print_line_of(std::span<const Piece> pieces, const Where& where = Where::current()) {
    lay_out_line(pieces, where);
  }
  // The next of the print zones at columns 1, 15, 29, 43, 57, 71.
  void next_zone(const Where& where = Where::current());
  // `count` empty lines (line ends).
  void blank_lines(int count, const Where& where = Where::current());
  // A form feed (character 12) on a line of its own. At the top of a form
  // (nothing printed on it yet) the form is already fresh and nothing is sent.
  void form_feed(const Where& where = Where::current());
  // Empty lines to the end of the form (its 66th line); nothing at the top of
  // a form. An open line is ended first and counts as a line of the form.
  void fill_page(const Where& where = Where::current());
  // The physical line of the form: lines sent since its top (0-65).
  int page_line() const { return page_.line(); }
  // Names the running job for the destination (see PrinterPort::name_job).
  void name_job(std::string_view name) { port_.name_job(name); }
  // Printer control bytes, sent with the line they stand in; they take no column.
  void control(std::string_view bytes, const Where& where = Where::current());
  // The column where the next character goes (1-80).
  int column() const { return columns_ + 1; }
  // Sends the finished lines held so far (the current line stays).
  void flush(const Where& where = Where::current());
  // Sends what is left of the line and ends the print job; a job that ends
  // part-way down a form ejects it, so that the next job starts at the top.
  void end_job(const Where& where = Where::current());
  // Told after each send: true when the port took every line finished so
  // far, false when the lines of a failed send were given up.
  void on_sent(std::function<void(bool taken)> f) { on_sent_ = std::move(f); }

 private:
  // Lays the line out, or prints its pieces one by one where one of them
  // does not fit; the pieces are taken in turn by their places in the list,
  // so that a list known where it is printed is laid out with its columns
  // and widths as constants.
  template <std::size_t N>
  [[gnu::always_inline]] void lay_out_line(std::span<const Piece, N> pieces, const Where& where) {
    // The line is laid out in the held bytes' free room while its pieces are
    // found to fit, and kept only when all of them do: spaces to the last
    // column first, then each piece over them.
    static_assert(kWidth == 80);
    const int first = columns_;
    char* const start = held_.reserve(kWidth + 2) - first;  // where column 1 would be
    if (first == 0) {
      static constexpr char kSpaces[] = "                ";
      std::memcpy(start, kSpaces, 16);
      std::memcpy(start + 16, kSpaces, 16);
      std::memcpy(start + 32, kSpaces, 16);
      std::memcpy(start + 48, kSpaces, 16);
      std::memcpy(start + 64, kSpaces, 16);
    } else {
      for (int i = first; i < kWidth; i += 16) std::memcpy(start + i, "                ", 16);
    }
    int at = first;      // characters on the line so far
    bool other = false;  // a byte that is not printable ASCII is among the pieces
    bool fits = true;
    if constexpr (N == std::dynamic_extent) {
      for (const Piece& piece : pieces) {
        if (!(fits = place_piece(start, at, other, piece))) break;
      }
    } else {
      fits = place_pieces(start, at, other, pieces, std::make_index_sequence<N>{});
    }
    if (!fits) {
      if constexpr (N == std::dynamic_extent) {
        print_pieces(pieces, where);
      } else {
        // A copy goes piece by piece, so that the list itself stays the
        // caller's constants.
        std::array<Piece, N> copy;
        std::copy(pieces.begin(), pieces.end(), copy.begin());
        print_pieces(copy, where);
      }
      return;
    }
    // A line that starts with its pieces, all of them printable text, moves
    // the form by its own line end alone (and is a text line as it stands).
    const bool plain = held_.size() == line_start_ && !other;
    if (text_lines_ && plain) {
      start[at] = '\n';
      held_.commit(static_cast<std::size_t>(at + 1 - first));
      line_ended(where, true);
      return;
    }
    start[at] = '\r';
    start[at + 1] = '\n';
    held_.commit(static_cast<std::size_t>(at + 2 - first));
    if (text_lines_) {
      text_line_ended(where);
      return;
    }
    line_ended(where, plain);
  }
  template <std::size_t N, std::size_t... I>
  [[gnu::always_inline]] static bool place_pieces(char* start, int& at, bool& other,
                                                  std::span<const Piece, N> pieces,
                                                  std::index_sequence<I...>) {
    return (place_piece(start, at, other, pieces[I]) && ...);
  }
  // Copies a piece to its place on the line laid out at `start`, after the
  // `at` characters there, noting in `other` a byte in it that is not
  // printable ASCII; false when it does not start ahead of them or does not
  // end before column 80.
  [[gnu::always_inline]] static bool place_piece(char* start, int& at, bool& other,
                                                 const Piece& piece) {
    const std::size_t size = piece.text.size();
    const int column = piece.column == kFollowOn ? at + 1 : piece.column;
    if (column <= at || column + static_cast<std::ptrdiff_t>(size) >= kWidth) return false;
    other |= ByteBuffer::copy_telling_other(start + column - 1, piece.text.data(), size);
    at = column - 1 + static_cast<int>(size);
    return true;
  }
  // Sends the first `length` bytes held; `block` for a block of a job that
  // goes on (see PrinterPort::send_block).
  void send(std::size_t length, const Where& where, bool block = false);
  // The pieces as at_column and print place them, then the line end.
  void print_pieces(std::span<const Piece> pieces, const Where& where);
  // print and at_column where the line ends or must end first.
  void print_to_line_end(std::string_view text, const Where& where);
  void at_column_wrapping(int n, const Where& where);
  // The current line has ended in the held bytes; `plain` when it is known
  // to hold no byte below 13 but its line end (which moves the form one line).
  void line_ended(const Where& where, bool plain = false) {
    // The form follows the lines as they are finished; they reach the port
    // in the same order.
    if (!plain || !page_.line_end()) page_.follow(held_.view().substr(line_start_));
    line_start_ = held_.size();
    columns_ = 0;
    if (!job_sent_ || line_start_ >= block_) [[unlikely]] send_ended_lines(where);
  }
  // The same for a destination that takes text lines: the line, ended by
  // "\r\n" in the PC character set, becomes a text line: the form follows
  // it as it is, then it is kept as the destination keeps it.
  void text_line_ended(const Where& where);
  // The current line as the destination that takes text lines keeps it.
  void current_line_as_text();
  // The finished lines go to the port: the job's first, or a full block.
  void send_ended_lines(const Where& where);
  void spaces(int count, const Where& where);

  PrinterPort& port_;
  ErrorHandler& errors_;
  ByteBuffer held_;             // finished lines not yet sent, then the current line
  std::size_t line_start_ = 0;  // where the current line begins in held_
  int columns_ = 0;             // characters printed on the current line
  bool job_sent_ = false;       // something of this job reached the port
  std::size_t block_ = 0;       // the port's block size, taken at the job's start
  bool sending_ = false;        // a send (and its trap) is under way
  PagePosition page_;           // where the paper stands, from the lines finished
  bool given_up_ = false;       // the last send failed and the report was given up
  // The job's destination takes text lines: from the job's first send on,
  // the held lines are as it keeps them.
  bool text_lines_ = false;
  ByteBuffer converted_;  // a line converted for such a destination
  std::function<void(bool taken)> on_sent_;
};

}  // namespace rentora
