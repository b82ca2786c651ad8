#include "common/printer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/cp437.h"
#include "common/pdf_printer.h"
#include "common/print_command.h"
#include "common/timed_write.h"
#include "common/write_signals.h"

namespace rentora {

// ---- Printer line --------------------------------------------------------

const PagePosition& Printer::page() const {
  page_.follow(std::string_view(held_).substr(followed_, line_start_ - followed_));
  followed_ = line_start_;
  return page_;
}

void Printer::send(std::size_t length, const Where& where) {
  if (length == 0 || sending_) return;
  sending_ = true;
  // The form follows the lines before they leave.
  page();
  for (;;) {
    const int code = port_.send(std::string_view(held_).substr(0, length));
    if (code == 0) break;
    try {
      errors_.raise(code, where);
    } catch (...) {
      // The report is given up: what was held for the printer is never
      // printed, and the destination drops what it made of the job.
      held_.clear();
      line_start_ = 0;
      followed_ = 0;
      columns_ = 0;
      sending_ = false;
      given_up_ = true;
      port_.drop_job();
      if (on_sent_) on_sent_(false);
      throw;
    }
  }
  sending_ = false;
  given_up_ = false;
  if (!job_sent_) {
    // The port's block size, and the room for a whole block and the line
    // that ends it, taken once for the job.
    block_ = port_.block_size();
    held_.reserve(block_ + 2 * (kWidth + 2));
    job_sent_ = true;
  }
  const bool every_line = length >= line_start_;
  held_.erase(0, length);
  line_start_ -= length;
  followed_ = line_start_;
  if (every_line && on_sent_) on_sent_(true);
}

void Printer::line_ended(const Where& where) {
  // The job's first line goes out at once, so that a printer that is not
  // ready is found there; later lines gather into blocks.
  line_start_ = held_.size();
  columns_ = 0;
  if (!job_sent_ || line_start_ >= block_) send(line_start_, where);
}

void Printer::print_line_of(std::span<const Piece> pieces, const Where& where) {
  // The line is laid out at once when every piece starts past the one before
  // it and ends before column 80; otherwise its pieces go one by one.
  int at = columns_;  // characters on the line so far
  for (const Piece& piece : pieces) {
    const int column = piece.column == kFollowOn ? at + 1 : piece.column;
    if (column <= at || column + static_cast<std::ptrdiff_t>(piece.text.size()) >= kWidth) {
      print_pieces(pieces, where);
      return;
    }
    at = column - 1 + static_cast<int>(piece.text.size());
  }
  // Spaces to the end of the last piece, then each piece over them.
  const std::size_t column_1 = held_.size() - static_cast<std::size_t>(columns_);
  held_.resize(column_1 + static_cast<std::size_t>(at), ' ');
  at = columns_;
  for (const Piece& piece : pieces) {
    const int column = piece.column == kFollowOn ? at + 1 : piece.column;
    std::memcpy(held_.data() + column_1 + column - 1, piece.text.data(), piece.text.size());
    at = column - 1 + static_cast<int>(piece.text.size());
  }
  newline(where);
}

void Printer::print_to_line_end(std::string_view text, const Where& where) {
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(kWidth - columns_);
    const std::size_t n = text.size() < room ? text.size() : room;
    held_.append(text.substr(0, n));
    columns_ += static_cast<int>(n);
    text.remove_prefix(n);
    if (columns_ == kWidth) newline(where);
  }
}

void Printer::print_pieces(std::span<const Piece> pieces, const Where& where) {
  for (const Piece& each : pieces) {
    if (each.column != kFollowOn) at_column(each.column, where);
    print(each.text, where);
  }
  newline(where);
}

void Printer::at_column_wrapping(int n, const Where& where) {
  if (n < 1) n = 1;
  if (n > kWidth) n = kWidth;
  if (column() > n) newline(where);
  spaces(n - column(), where);
}

void Printer::spaces(int count, const Where& where) {
  if (count <= 0) return;
  // Never past the end of the line: padding stops at column 80 at most.
  held_.append(static_cast<std::size_t>(count), ' ');
  columns_ += count;
  if (columns_ == kWidth) newline(where);
}

void Printer::next_zone(const Where& where) {
  if (column() >= 71) {
    newline(where);
    return;
  }
  const int next = ((column() - 1) / 14 + 1) * 14 + 1;
  spaces(next - column(), where);
}

void Printer::blank_lines(int count, const Where& where) {
  for (int i = 0; i < count; ++i) newline(where);
}

void Printer::form_feed(const Where& where) {
  // A fresh form needs no form feed: it would eject an empty sheet.
  if (page().at_top() && held_.size() == line_start_) return;
  held_.append("\f\r\n");
  line_ended(where);
  // A page ends here: it goes to the printer now.
  flush(where);
}

void Printer::fill_page(const Where& where) {
  if (held_.size() != line_start_) newline(where);
  while (!page().at_top()) newline(where);
}

void Printer::control(std::string_view bytes, const Where&) {
  held_.append(bytes);
}

void Printer::flush(const Where& where) {
  send(line_start_, where);
}

void Printer::end_job(const Where& where) {
  // A job given up at a printer failure is not ejected: the printer that
  // failed would only ask the printer question a second time.
  if (!page().at_top() && !given_up_ && !leave_form_) form_feed(where);
  send(held_.size(), where);
  held_.clear();
  line_start_ = 0;
  followed_ = 0;
  columns_ = 0;
  job_sent_ = false;
  given_up_ = false;
  leave_form_ = false;
  documents_ = 0;
  filing_ = false;
  page_.top_of_form();
  // A destination that finishes the job at its end reports its failure here.
  finish_at_port(&PrinterPort::end_job, false, where);
}

void Printer::finish_at_port(int (PrinterPort::*finish)(), bool give_up_job, const Where& where) {
  for (;;) {
    const int code = (port_.*finish)();
    if (code == 0) return;
    try {
      errors_.raise(code, where);
    } catch (...) {
      if (give_up_job) given_up_ = true;
      port_.drop_job();
      throw;
    }
  }
}

// ---- Tenant documents -------------------------------------------------------

void Printer::begin_document(const TenantDocument& document, const Where& where) {
  if (documents_++ > 0) return;
  filing_ = port_.files_documents();
  if (!filing_) return;
  // The lines before the document are not its own.
  flush(where);
  port_.begin_document(document);
}

void Printer::document_balance(float balance) {
  if (filing_) port_.document_balance(balance);
}

void Printer::end_document(const Where& where) {
  if (documents_ == 0 || --documents_ > 0 || !filing_) return;
  // All the document printed is its own, a line it left open too (which
  // goes on in what follows).
  if (!held_.empty() && !sending_) {
    send(held_.size(), where);
    line_start_ = 0;
    followed_ = 0;
  }
  filing_ = false;
  finish_at_port(&PrinterPort::end_document, true, where);
}

void Printer::cut_document() {
  if (documents_ == 0 || --documents_ > 0 || !filing_) return;
  filing_ = false;
  // What the document left unsent is dropped with it; the form has moved
  // by its lines all the same.
  page();
  held_.clear();
  line_start_ = 0;
  followed_ = 0;
  columns_ = 0;
  port_.drop_document();
}

// ---- Destination (production form) --------------------------------------------

// True when `path` names an entry of the device directory, wherever the path
// itself leads through "..", links or the current directory.
bool in_device_directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  char resolved[PATH_MAX];
  if (::realpath(parent.c_str(), resolved) == nullptr) return false;
  const std::string_view dir(resolved);
  return dir == "/dev" || dir.substr(0, 5) == "/dev/";
}

DestinationPrinter::DestinationPrinter(std::string destination, std::chrono::milliseconds timeout,
                                       std::string command_log)
    : destination_(std::move(destination)), timeout_(timeout) {
  if (destination_.empty()) {
    destination_ = "RENTORA.PRN";
    default_file_ = true;
  } else if (destination_[0] == '|') {
    default_log_ = command_log == kCommandLog;
    auto command =
        std::make_unique<PrintCommand>(destination_.substr(1), timeout_, std::move(command_log));
    command_ = command.get();
    other_ = std::move(command);
  } else if (PdfPrinter::is_pdf_destination(destination_)) {
    auto pdf = std::make_unique<PdfPrinter>(destination_);
    pdf_ = pdf.get();
    other_ = std::move(pdf);
  }
}

DestinationPrinter::~DestinationPrinter() {
  close_path();
}

void DestinationPrinter::use_folder(const std::string& folder) {
  if (default_file_) destination_ = folder + "/RENTORA.PRN";
  // A print command's error output goes beside the data files too.
  if (command_ != nullptr && default_log_) command_->log_to(folder + "/" + kCommandLog);
}

std::string DestinationPrinter::from_environment() {
  const char* v = std::getenv("RENTORA_PRINTER");
  return v ? std::string(v) : std::string();
}

std::chrono::milliseconds DestinationPrinter::timeout_from_environment() {
  const char* v = std::getenv("RENTORA_PRINTER_TIMEOUT");
  if (v == nullptr || *v == '\0') return kDefaultTimeout;
  char* end = nullptr;
  const double seconds = std::strtod(v, &end);
  if (*end != '\0' || !(seconds > 0) || seconds > 86400) return kDefaultTimeout;
  return std::chrono::milliseconds(static_cast<long>(seconds * 1000 + 0.5));
}

int DestinationPrinter::open_path() {
  const char* path = destination_.c_str();
  // A device or FIFO: the open does not wait for a printer that is not there,
  // and writes wait for it only as long as the timeout allows.
  const int follow = default_file_ ? O_NOFOLLOW : 0;
  int fd = ::open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | follow);
  if (fd < 0 && errno == ENOENT) {
    if (in_device_directory(destination_)) return error::kDeviceUnavailable;
    fd = ::open(path, O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | follow, 0660);
  }
  if (fd < 0) return printer_error_code(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return printer_error_code(e);
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    kind_ = Kind::Device;
  } else if (S_ISREG(st.st_mode)) {
    kind_ = Kind::PlainFile;
    // The process's file-size limit, read once for the job.
    struct rlimit limit {};
    size_limit_.reset();
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      size_limit_ = static_cast<std::uint64_t>(limit.rlim_cur);
    }
    ::fcntl(fd, F_SETFL, (::fcntl(fd, F_GETFL) & ~O_NONBLOCK) | O_APPEND);
  } else {
    // A disk (block device), socket or other node is never written as a printer.
    ::close(fd);
    return error::kDeviceUnavailable;
  }
  fd_ = fd;
  return 0;
}

int DestinationPrinter::send(std::string_view bytes) {
  if (other_) return other_->send(bytes);
  if (fd_ < 0) {
    if (const int code = open_path()) return code;
  }
  return kind_ == Kind::PlainFile ? send_to_file(bytes) : send_to_device(bytes);
}

int DestinationPrinter::send_to_file(std::string_view bytes) {
  // A plain file keeps the text: UTF-8, "\n" line ends, no control sequences.
  text_.clear();
  text_.reserve(bytes.size());
  cp437::append_text_utf8(text_, bytes);
  // A plain file raises the file-size signal only with a limit to pass, and
  // then nothing of the send is written past it.
  std::optional<HeldWriteSignals> held;
  if (size_limit_) {
    held.emplace();
    struct stat st {};
    if (::fstat(fd_, &st) == 0 &&
        static_cast<std::uint64_t>(st.st_size) + text_.size() > *size_limit_) {
      close_path();
      return error::kDiskFull;
    }
  }
  for (std::size_t done = 0; done < text_.size();) {
    const ssize_t n = ::write(fd_, text_.data() + done, text_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A plain file that cannot grow is a full disk.
      const int e = errno;
      const int code =
          e == ENOSPC || e == EDQUOT || e == EFBIG ? disk_error_code(e) : printer_error_code(e);
      // As on any destination, a retry starts again from an open.
      close_path();
      return code;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int DestinationPrinter::send_to_device(std::string_view bytes) {
  // Only the retry of the very send a timeout stopped goes on where it was.
  if (stopped_done_ > 0 && bytes != stopped_) {
    stopped_.clear();
    stopped_done_ = 0;
  }
  const int code = write_within(fd_, bytes, stopped_done_, timeout_);
  if (code == 0) {
    stopped_.clear();
    stopped_done_ = 0;
    return 0;
  }
  if (code == error::kDeviceTimeout && stopped_done_ > 0 && stopped_.empty()) {
    stopped_.assign(bytes);
  }
  // A printer that is slow keeps its job and the bytes already taken; any
  // other failure (a reader gone, a device refusing) ends the job, and a
  // retry starts a new one from the start of the line.
  if (code != error::kDeviceTimeout) close_path();
  return code;
}

int DestinationPrinter::end_job() {
  if (other_) return other_->end_job();
  close_path();
  return 0;
}

void DestinationPrinter::drop_job() {
  if (other_) {
    other_->drop_job();
    return;
  }
  close_path();
}

void DestinationPrinter::name_job(std::string_view name) {
  if (other_) other_->name_job(name);
}

bool DestinationPrinter::each_document_from_environment() {
  const char* v = std::getenv("RENTORA_PDF_PER_DOCUMENT");
  return v != nullptr && std::string_view(v) == "1";
}

void DestinationPrinter::file_each_document() {
  if (pdf_ != nullptr) pdf_->file_each_document();
}

bool DestinationPrinter::files_documents() const {
  return other_ && other_->files_documents();
}

void DestinationPrinter::begin_document(const TenantDocument& document) {
  if (other_) other_->begin_document(document);
}

void DestinationPrinter::document_balance(float balance) {
  if (other_) other_->document_balance(balance);
}

int DestinationPrinter::end_document() {
  return other_ ? other_->end_document() : 0;
}

void DestinationPrinter::drop_document() {
  if (other_) other_->drop_document();
}

void DestinationPrinter::close_path() {
  stopped_.clear();
  stopped_done_ = 0;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace rentora
