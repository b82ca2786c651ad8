#include "common/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/cp437.h"

namespace rentora {

// ---- Printer line --------------------------------------------------------

void Printer::send(std::size_t length, const Where& where) {
  if (length == 0 || sending_) return;
  sending_ = true;
  for (;;) {
    const int code = port_.send(std::string_view(held_).substr(0, length));
    if (code == 0) break;
    try {
      errors_.raise(code, where);
    } catch (...) {
      // The report is given up: what was held for the printer is never printed.
      held_.clear();
      line_start_ = 0;
      columns_ = 0;
      sending_ = false;
      throw;
    }
  }
  sending_ = false;
  held_.erase(0, length);
  line_start_ -= length;
  job_sent_ = true;
}

void Printer::line_ended(const Where& where) {
  line_start_ = held_.size();
  columns_ = 0;
  // The job's first line goes out at once, so that a printer that is not
  // ready is found there; later lines gather into blocks.
  if (!job_sent_ || line_start_ >= port_.block_size()) send(line_start_, where);
}

void Printer::print(std::string_view text, const Where& where) {
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(kWidth - columns_);
    const std::size_t n = text.size() < room ? text.size() : room;
    held_.append(text.data(), n);
    columns_ += static_cast<int>(n);
    text.remove_prefix(n);
    if (columns_ == kWidth) newline(where);
  }
}

void Printer::newline(const Where& where) {
  held_ += "\r\n";
  line_ended(where);
}

void Printer::at_column(int n, const Where& where) {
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
  held_ += "\f\r\n";
  line_ended(where);
  // A page ends here: it goes to the printer now.
  flush(where);
}

void Printer::control(std::string_view bytes, const Where&) {
  held_ += bytes;
}

void Printer::flush(const Where& where) {
  send(line_start_, where);
}

void Printer::end_job(const Where& where) {
  send(held_.size(), where);
  held_.clear();
  line_start_ = 0;
  columns_ = 0;
  job_sent_ = false;
  port_.end_job();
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

void CapturePrinter::end_job() {
  if (!job_.empty()) jobs_.push_back(job_);
  job_.clear();
}

void CapturePrinter::fail_at_send(int n, int code, int times) {
  fail_in_ = n;
  fail_code_ = code;
  fail_times_ = times;
}

// ---- Destination (production form) --------------------------------------------

DestinationPrinter::DestinationPrinter(std::string destination)
    : destination_(std::move(destination)) {
  if (destination_.empty()) destination_ = "RENTORA.PRN";
}

DestinationPrinter::~DestinationPrinter() {
  end_job();
}

std::string DestinationPrinter::from_environment() {
  const char* v = std::getenv("RENTORA_PRINTER");
  return v ? std::string(v) : std::string();
}

int DestinationPrinter::start_job() {
  if (destination_[0] == '|') {
    // The office's print command, run by the shell as configured.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return printer_error_code(errno);
    ::signal(SIGPIPE, SIG_IGN);
    const pid_t pid = ::fork();
    if (pid < 0) {
      const int e = errno;
      ::close(fds[0]);
      ::close(fds[1]);
      return printer_error_code(e);
    }
    if (pid == 0) {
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
    fd_ = fds[1];
    child_ = pid;
    text_file_ = false;
    return 0;
  }
  struct stat st {};
  const bool exists = ::stat(destination_.c_str(), &st) == 0;
  if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    // A device or a pipe takes the bytes as sent. The open does not wait for
    // a printer that is not there.
    const int fd = ::open(destination_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return printer_error_code(errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    text_file_ = false;
    return 0;
  }
  const int fd = ::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0660);
  if (fd < 0) return printer_error_code(errno);
  fd_ = fd;
  text_file_ = true;
  return 0;
}

int DestinationPrinter::send(std::string_view bytes) {
  if (fd_ < 0) {
    if (const int code = start_job()) return code;
  }
  std::string converted;
  if (text_file_) {
    converted.reserve(bytes.size());
    cp437::append_text_utf8(converted, bytes);
    bytes = converted;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = printer_error_code(errno);
      // A broken pipe or device ends this job; a retry starts a new one.
      end_job();
      return code;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void DestinationPrinter::end_job() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (child_ > 0) {
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
  }
}

}  // namespace rentora
