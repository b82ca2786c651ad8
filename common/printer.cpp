#include "common/printer.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "common/cp437.h"
#include "common/pdf_printer.h"
#include "common/printable_text.h"
#include "common/write_signals.h"

namespace rentora {

// ---- Printer line --------------------------------------------------------

void Printer::send(std::size_t length, const Where& where, bool block) {
  if (length == 0 || sending_) return;
  sending_ = true;
  for (;;) {
    const std::string_view bytes = held_.view().substr(0, length);
    const int code = text_lines_ ? port_.send_text(bytes, block)
                     : block     ? port_.send_block(bytes)
                                 : port_.send(bytes);
    if (code == 0) break;
    try {
      errors_.raise(code, where);
    } catch (...) {
      // The report is given up: what was held for the printer is never printed.
      held_.clear();
      line_start_ = 0;
      columns_ = 0;
      sending_ = false;
      given_up_ = true;
      if (on_sent_) on_sent_(false);
      throw;
    }
  }
  sending_ = false;
  given_up_ = false;
  const bool every_line = length >= line_start_;
  held_.erase_front(length);
  line_start_ -= length;
  if (every_line && on_sent_) on_sent_(true);
  if (!job_sent_) {
    // The destination is known once the job's first bytes reached it; the
    // line being printed is made a text line at its end like the others.
    job_sent_ = true;
    text_lines_ = port_.takes_text_lines();
  }
  // A destination taking text lines says how large its next block is.
  if (text_lines_) block_ = port_.block_size();
}

void Printer::text_line_ended(const Where& where) {
  const std::string_view line = held_.view().substr(line_start_);
  if (all_printable(line.substr(0, line.size() - 2))) {
    // Printable text moves the form by its line end alone and stands as it
    // is: only its line end is the text's own.
    if (!page_.line_end()) page_.follow(line);
    held_.truncate(held_.size() - 2);
    held_.append("\n", 1);
  } else {
    page_.follow(line);
    current_line_as_text();
  }
  line_start_ = held_.size();
  columns_ = 0;
  if (line_start_ >= block_) send_ended_lines(where);
}

void Printer::current_line_as_text() {
  const std::string_view text =
      cp437::text_utf8(held_.view().substr(line_start_), converted_);
  held_.truncate(line_start_);
  held_.append(text);
}

void Printer::send_ended_lines(const Where& where) {
  // The job's first line goes out at once, so that a printer that is not
  // ready is found there; later lines gather into blocks.
  if (!job_sent_) {
    // The room for a whole block is made once for the job, not grown to.
    block_ = port_.block_size();
    held_.reserve(block_ + 4 * (kWidth + 2));
    send(line_start_, where);
  } else {
    send(line_start_, where, true);
  }
}

void Printer::print_to_line_end(std::string_view text, const Where& where) {
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(kWidth - columns_);
    const std::size_t n = text.size() < room ? text.size() : room;
    held_.append(text.data(), n);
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
  held_.spaces(static_cast<std::size_t>(count));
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
  if (page_.at_top() && held_.size() == line_start_) return;
  held_.append("\f\r\n", 3);
  if (text_lines_) {
    text_line_ended(where);
  } else {
    line_ended(where);
  }
  // A page ends here: it goes to the printer now.
  flush(where);
}

void Printer::fill_page(const Where& where) {
  if (held_.size() != line_start_) newline(where);
  while (!page_.at_top()) newline(where);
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
  if (!page_.at_top() && !given_up_) form_feed(where);
  if (text_lines_) current_line_as_text();  // a line left open ends the job as it is
  send(held_.size(), where);
  held_.clear();
  line_start_ = 0;
  columns_ = 0;
  job_sent_ = false;
  text_lines_ = false;
  given_up_ = false;
  page_.top_of_form();
  // A destination that writes the job at its end reports its failure here.
  for (;;) {
    const int code = port_.end_job();
    if (code == 0) return;
    try {
      errors_.raise(code, where);
    } catch (...) {
      port_.drop_job();
      throw;
    }
  }
}

// ---- Capture (test form) ---------------------------------------------------

int CapturePrinter::send(std::string_view bytes) {
  ++sends_;
  // Each line end in the bytes is one more line towards the failing one.
  std::size_t lines = 0;
  for (char c : bytes) lines += c == '\n' ? 1 : 0;
  if (lines == 0) lines = 1;
  if (off_code_ != 0) {
    ++failures_;
    return off_code_;
  }
  if (fail_in_ > 0 && static_cast<std::size_t>(fail_in_) <= lines) {
    ++failures_;
    if (--fail_times_ > 0) {
      fail_in_ = 1;
    } else {
      fail_in_ = 0;
    }
    return fail_code_;
  }
  if (fail_in_ > 0) fail_in_ -= static_cast<int>(lines);
  bytes_ += bytes;
  job_ += bytes;
  return 0;
}

int CapturePrinter::end_job() {
  if (!job_.empty()) {
    jobs_.push_back(job_);
    job_names_.push_back(name_);
  }
  job_.clear();
  name_.clear();
  return 0;
}

void CapturePrinter::fail_at_send(int n, int code, int times) {
  fail_in_ = n;
  fail_code_ = code;
  fail_times_ = times;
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

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to `timeout` for a print command to end; false when it still runs.
bool reap(pid_t child, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == child || (r < 0 && errno != EINTR)) return true;
    if (Clock::now() >= deadline) return false;
    ::usleep(10000);
  }
}

}  // namespace

DestinationPrinter::DestinationPrinter(std::string destination, std::chrono::milliseconds timeout)
    : destination_(std::move(destination)), timeout_(timeout) {
  if (destination_.empty()) {
    destination_ = "RENTORA.PRN";
    default_file_ = true;
  } else if (PdfPrinter::is_pdf_destination(destination_)) {
    pdf_ = std::make_unique<PdfPrinter>(destination_);
  }
}

DestinationPrinter::~DestinationPrinter() {
  (void)write_kept();
  close_job();
}

void DestinationPrinter::use_folder(const std::string& folder) {
  if (default_file_) destination_ = folder + "/RENTORA.PRN";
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

int DestinationPrinter::error_code(int e) const {
  // A plain file that cannot grow is a full disk; on a device, FIFO or
  // command the printer refuses the bytes (ENOSPC is how the printer drivers
  // report a printer out of paper).
  if (kind_ == Kind::PlainFile && (e == ENOSPC || e == EDQUOT || e == EFBIG)) {
    return disk_error_code(e);
  }
  return printer_error_code(e);
}

int DestinationPrinter::start_command() {
  // The office's print command, run by the shell as configured.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return printer_error_code(errno);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return printer_error_code(e);
  }
  if (pid == 0) {
    // The command starts with the signals as a shell would give them.
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::dup2(fds[0], 0);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execl("/bin/sh", "sh", "-c", destination_.c_str() + 1, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  fd_ = fds[1];
  child_ = pid;
  kind_ = Kind::Command;
  return 0;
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
    file_end_ = static_cast<std::uint64_t>(st.st_size);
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

int DestinationPrinter::start_job() {
  return destination_[0] == '|' ? start_command() : open_path();
}

int DestinationPrinter::write_all(std::string_view bytes) {
  // A device, FIFO or command that went away raises no signal.
  const HeldWriteSignals held;
  auto deadline = Clock::now() + timeout_;
  while (stopped_done_ < bytes.size()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return error::kDeviceTimeout;
    struct pollfd p {
      fd_, POLLOUT, 0
    };
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno != EINTR) return error_code(errno);
    if (ready <= 0) continue;
    const ssize_t n = ::write(fd_, bytes.data() + stopped_done_, bytes.size() - stopped_done_);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return error_code(errno);
    }
    stopped_done_ += static_cast<std::size_t>(n);
    deadline = Clock::now() + timeout_;  // the printer took bytes: it is there
  }
  return 0;
}

int DestinationPrinter::send(std::string_view bytes) {
  return send_bytes(bytes, false, false);
}

int DestinationPrinter::send_block(std::string_view bytes) {
  return send_bytes(bytes, true, false);
}

bool DestinationPrinter::takes_text_lines() const {
  return !pdf_ && fd_ >= 0 && kind_ == Kind::PlainFile;
}

int DestinationPrinter::send_text(std::string_view bytes, bool block) {
  // A job's destination that was replaced by a device while the job ran
  // takes the rest of the job as the text it became.
  return send_bytes(bytes, block, true);
}

std::size_t DestinationPrinter::block_size() const {
  if (!takes_text_lines()) return kDefaultBlock;
  const auto left =
      kFilePart - static_cast<std::size_t>((file_end_ + kept_.size()) % kFilePart);
  return left < kFilePart / 4 ? left + kFilePart : left;
}

int DestinationPrinter::send_bytes(std::string_view bytes, bool block, bool text) {
  if (pdf_) return pdf_->send(bytes);
  if (fd_ < 0) {
    if (const int code = start_job()) return code;
  }
  if (kind_ == Kind::PlainFile) return send_to_file(bytes, block, text);
  // Only the retry of the very send a timeout stopped goes on where it was;
  // the bytes are kept only once a timeout has stopped them.
  if (stopped_done_ > 0 && bytes != stopped_) forget_unsent();
  const int code = write_all(bytes);
  if (code == 0) {
    forget_unsent();
    return 0;
  }
  if (code == error::kDeviceTimeout && stopped_done_ > 0 && stopped_.empty()) {
    stopped_.assign(bytes);
  }
  // A printer that is slow keeps its job and the bytes already taken; any
  // other failure (a reader gone, a device refusing) ends the job, and a
  // retry starts a new one from the start of the line.
  if (code != error::kDeviceTimeout) close_job();
  return code;
}

int DestinationPrinter::send_to_file(std::string_view bytes, bool block, bool text) {
  // The send is converted in the room the kept bytes are not in (text is
  // written as it comes); the kept bytes go first, and a block stops where a
  // part of the file ends (never inside the kept bytes), so that the file
  // grows by whole parts as it does when written in parts from the start.
  ByteBuffer& room = rooms_[free_room_];
  const std::string_view fresh = text ? bytes : cp437::text_utf8(bytes, room);
  const std::size_t kept = kept_.size();
  const std::size_t total = kept + fresh.size();
  std::size_t count = total;
  if (block) {
    const std::size_t past = static_cast<std::size_t>((file_end_ + total) % kFilePart);
    count = total >= past + kept ? total - past : kept;
  }
  const int code = write_to_file(fresh, count);
  failed_ = code != 0;
  if (code != 0) {
    // As on any destination, a retry starts again from an open.
    close_job();
    return code;
  }
  if (count - kept < fresh.size()) {
    // What is left of text is the sender's: it is kept in the room.
    const std::string_view rest = fresh.substr(count - kept);
    if (text) {
      room.clear();
      room.append(rest);
      kept_ = room.view();
    } else {
      kept_ = rest;
    }
    free_room_ ^= 1;
  }
  return 0;
}

int DestinationPrinter::write_to_file(std::string_view fresh, std::size_t count) {
  // A plain file raises the file-size signal only with a limit to pass, and
  // then nothing of the send is written past it.
  std::optional<HeldWriteSignals> held;
  if (size_limit_) {
    held.emplace();
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) + count > *size_limit_) {
      return error::kDiskFull;
    }
  }
  std::size_t done = 0;
  while (done < count) {
    // The kept bytes and the fresh ones in one write.
    struct iovec parts[2];
    int used = 0;
    if (done < kept_.size()) {
      parts[used++] = {const_cast<char*>(kept_.data() + done), kept_.size() - done};
    }
    const std::size_t from = done > kept_.size() ? done - kept_.size() : 0;
    const std::size_t upto = count - kept_.size();
    if (from < upto) parts[used++] = {const_cast<char*>(fresh.data() + from), upto - from};
    const ssize_t n = used == 1 ? ::write(fd_, parts[0].iov_base, parts[0].iov_len)
                                : ::writev(fd_, parts, used);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      // What the kept bytes still hold stays kept; the send's own bytes
      // are made again by the retry.
      kept_.remove_prefix(done < kept_.size() ? done : kept_.size());
      return error_code(errno);
    }
    done += static_cast<std::size_t>(n);
    file_end_ += static_cast<std::uint64_t>(n);
  }
  kept_ = {};
  return 0;
}

int DestinationPrinter::write_kept() {
  if (kept_.empty()) return 0;
  if (fd_ < 0) {
    if (const int code = open_path()) return code;
  }
  if (kind_ != Kind::PlainFile) {
    kept_ = {};  // the file is no longer one
    return 0;
  }
  return write_to_file({}, kept_.size());
}

void DestinationPrinter::forget_unsent() {
  stopped_.clear();
  stopped_done_ = 0;
}

int DestinationPrinter::end_job() {
  if (pdf_) return pdf_->end_job();
  // What the file kept back of the job's blocks is written now. After a
  // send that failed and was given up, it goes if it can: that failure was
  // already told.
  const int code = write_kept();
  if (code != 0 && !failed_) return code;
  kept_ = {};
  failed_ = false;
  close_job();
  return 0;
}

void DestinationPrinter::drop_job() {
  if (pdf_) pdf_->drop_job();
  kept_ = {};
  failed_ = false;
}

void DestinationPrinter::name_job(std::string_view name) {
  if (pdf_) pdf_->name_job(name);
}

void DestinationPrinter::close_job() {
  forget_unsent();
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (child_ > 0) {
    // A command that does not finish within the timeout after its input
    // ended is left to itself: the program does not hang on it.
    reap(child_, timeout_);
    child_ = -1;
  }
}

}  // namespace rentora
