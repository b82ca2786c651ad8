#pragma once
// The printer: an 80-column printer line with the same column rules as the
// screen, sending its finished lines in blocks to a printer port. A port is
// the office's printer destination in production and a capture in tests.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/page_position.h"
#include "common/tenant_document.h"

namespace rentora {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends bytes in the PC character set: finished lines with their line ends
  // ("\r\n"), form feeds and control bytes. 0, or the error code of the
  // failure; a failed send is made again whole by the retry.
  virtual int send(std::string_view bytes) = 0;
  // The print job ends (its function returned to its menu). 0, or the error
  // code of a destination that finishes the job at its end; it keeps the
  // job, and the next end_job tries again.
  virtual int end_job() = 0;
  // The job is given up at a failure of this port: what the destination made
  // of it is dropped where it can be (a PDF being written is removed, a
  // command still running is stopped). Paper keeps what it printed.
  virtual void drop_job() {}
  // The name of the running job (what it prints), for destinations that name
  // their output; the others ignore it.
  virtual void name_job(std::string_view /*name*/) {}
  // How many bytes of finished lines the printer gathers before it sends
  // them; 0 sends every line as it ends.
  virtual std::size_t block_size() const { return kDefaultBlock; }

  // Tenant documents (see Printer::begin_document). A destination that files
  // each document on its own says so here; only such a one hears where each
  // begins and ends, and takes a document's bytes between the two.
  virtual bool files_documents() const { return false; }
  virtual void begin_document(const TenantDocument& /*document*/) {}
  // The balance the running document shows; the first one told counts.
  virtual void document_balance(float /*balance*/) {}
  // The document is printed whole. 0, or the error code of the failure; the
  // destination keeps the document, and the next end_document tries again.
  virtual int end_document() { return 0; }
  // The document is cut off before its end: what was made of it is dropped.
  virtual void drop_document() {}

  static constexpr std::size_t kDefaultBlock = 256 * 1024;
};

// The production form, from the environment variable RENTORA_PRINTER:
//   unset or empty  append to RENTORA.PRN in the data folder (see use_folder);
//   "|command"      each print job is piped to the command (see PrintCommand);
//   a path          a device (character device or FIFO: the bytes as sent) or
//                   a plain file (appended to, created when missing);
//   "*.pdf", "dir/" one PDF file per job (see PdfPrinter), also for a path
//                   that names an existing folder; a folder with
//                   file_each_document files each tenant document on its own.
// Plain files receive the text as UTF-8 with "\n" line ends. A device or
// FIFO that takes no byte for `timeout` is a printer timeout; one whose
// reader went away is a device fault; neither ends the program. A path in
// the device directory (/dev) that does not exist is an unavailable device:
// no file is ever created there.

// True when `path` names an entry of the device directory (/dev), wherever
// the path itself leads through "..", links or the current directory.
bool in_device_directory(const std::string& path);

class PrintCommand;
class PdfPrinter;

class DestinationPrinter : public PrinterPort {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{30000};
  // Where a print command's error output goes: beside the data files.
  static constexpr const char* kCommandLog = "PRINTER.LOG";

  explicit DestinationPrinter(std::string destination,
                              std::chrono::milliseconds timeout = kDefaultTimeout,
                              std::string command_log = kCommandLog);
  ~DestinationPrinter() override;
  DestinationPrinter(const DestinationPrinter&) = delete;
  DestinationPrinter& operator=(const DestinationPrinter&) = delete;

  static std::string from_environment();
  // RENTORA_PRINTER_TIMEOUT in seconds (fractions allowed), else the default.
  static std::chrono::milliseconds timeout_from_environment();
  // RENTORA_PDF_PER_DOCUMENT is "1": a PDF folder files each tenant
  // document on its own.
  static bool each_document_from_environment();
  // A PDF folder destination files each tenant document on its own; any
  // other destination stays as it is.
  void file_each_document();
  // Puts the default file RENTORA.PRN in the data folder `folder` (the
  // current directory until called). A destination that was named stays as
  // it was named: a relative path is taken from the current directory.
  void use_folder(const std::string& folder);

  int send(std::string_view bytes) override;
  int end_job() override;
  void drop_job() override;
  void name_job(std::string_view name) override;
  bool files_documents() const override;
  void begin_document(const TenantDocument& document) override;
  void document_balance(float balance) override;
  int end_document() override;
  void drop_document() override;

 private:
  enum class Kind { PlainFile, Device };

  int open_path();
  int send_to_file(std::string_view bytes);
  int send_to_device(std::string_view bytes);
  void close_path();

  std::string destination_;
  std::chrono::milliseconds timeout_;
  // The destination that is no path, when it is one: a PDF file or folder, a
  // print command.
  std::unique_ptr<PrinterPort> other_;
  PrintCommand* command_ = nullptr;  // other_, when it is a print command
  PdfPrinter* pdf_ = nullptr;        // other_, when it is a PDF file or folder
  bool default_log_ = false;         // its log is the one beside the data files
  bool default_file_ = false;        // RENTORA.PRN of the data folder
  int fd_ = -1;
  Kind kind_ = Kind::PlainFile;
  std::string text_;                         // a send converted for a plain file
  std::optional<std::uint64_t> size_limit_;  // of a plain file, for the job
  // A send to a device that a timeout stopped part-way: its bytes and how
  // many went. The retry of the same send goes on from there, so nothing
  // prints twice.
  std::string stopped_;
  std::size_t stopped_done_ = 0;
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
    held_.append("\r\n");
    line_ended(where);
  }
  void print_line(std::string_view text, const Where& where = Where::current()) {
    print(text, where);
    newline(where);
  }
  // Pads with spaces to column n, on the next line when already past it.
  void at_column(int n, const Where& where = Where::current()) {
    // A column ahead on the line is reached with spaces alone.
    if (n > columns_ && n < kWidth) {
      held_.append(static_cast<std::size_t>(n - 1 - columns_), ' ');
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
  // out at once.
  void print_line_of(std::initializer_list<Piece> pieces, const Where& where = Where::current()) {
    print_line_of(std::span<const Piece>(pieces.begin(), pieces.size()), where);
  }
  void print_line_of(std::span<const Piece> pieces, const Where& where = Where::current());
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
  int page_line() const { return page().line(); }
  // Names the running job for the destination (see PrinterPort::name_job).
  void name_job(std::string_view name) { port_.name_job(name); }
  // Printer control bytes, sent with the line they stand in; they take no column.
  void control(std::string_view bytes, const Where& where = Where::current());
  // The column where the next character goes (1-80).
  int column() const { return columns_ + 1; }
  // Sends the finished lines held so far (the current line stays).
  void flush(const Where& where = Where::current());
  // The running job keeps no page count (labels on continuous stock, a
  // posting journal, the closing printout): its end leaves the form where
  // the job left it.
  void leave_form_at_end() { leave_form_ = true; }
  // Sends what is left of the line and ends the print job; a job that ends
  // part-way down a form ejects it, so that the next job starts at the top
  // (unless it keeps no page count).
  void end_job(const Where& where = Where::current());
  // A tenant's document (an invoice, a notice, a statement, a features
  // sheet) begins and ends. A document begun inside another (the statement
  // printed after an invoice) is part of it. Only a port that files
  // documents on their own hears of them: the lines held are sent at the
  // document's edges, so that each document's bytes reach the port between
  // its begin and its end. Every other port gets its bytes as without them.
  void begin_document(const TenantDocument& document, const Where& where = Where::current());
  // The balance the document shows (the first one told counts).
  void document_balance(float balance);
  // The document is whole; a failure to file it is raised here, and a retry
  // files it again.
  void end_document(const Where& where = Where::current());
  // The document will not be ended (its printing was cut off): the port
  // drops it.
  void cut_document();
  // Told after each send: true when the port took every line finished so
  // far, false when the lines of a failed send were given up.
  void on_sent(std::function<void(bool taken)> f) { on_sent_ = std::move(f); }

 private:
  // Sends the first `length` bytes held.
  void send(std::size_t length, const Where& where);
  // The pieces as at_column and print place them, then the line end.
  void print_pieces(std::span<const Piece> pieces, const Where& where);
  // print and at_column where the line ends or must end first.
  void print_to_line_end(std::string_view text, const Where& where);
  void at_column_wrapping(int n, const Where& where);
  // The current line has ended in the held bytes: the job's first line or a
  // full block goes to the port.
  void line_ended(const Where& where);
  // Where the paper stands after the lines finished so far. The form follows
  // the held lines when asked (at a page's end, a form feed, a send), a run
  // of lines at a time.
  const PagePosition& page() const;
  void spaces(int count, const Where& where);
  // Asks `finish` of the port (a job's or a document's end) until it is
  // done, raising each failure; a failure given up drops the port's job (and
  // counts as a job given up when `give_up_job`).
  void finish_at_port(int (PrinterPort::*finish)(), bool give_up_job, const Where& where);

  PrinterPort& port_;
  ErrorHandler& errors_;
  std::string held_;            // finished lines not yet sent, then the current line
  std::size_t line_start_ = 0;  // where the current line begins in held_
  int columns_ = 0;             // characters printed on the current line
  bool job_sent_ = false;       // something of this job reached the port
  std::size_t block_ = 0;       // the port's block size, taken at the job's start
  bool sending_ = false;        // a send (and its trap) is under way
  // Where the paper stands after the lines before `followed_` in held_.
  mutable PagePosition page_;
  mutable std::size_t followed_ = 0;
  bool given_up_ = false;    // the last send failed and the report was given up
  bool leave_form_ = false;  // the job keeps no page count
  int documents_ = 0;        // tenant documents begun and not yet ended
  bool filing_ = false;      // the port files the running document
  std::function<void(bool taken)> on_sent_;
};

}  // namespace rentora
