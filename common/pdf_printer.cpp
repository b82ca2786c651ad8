#include "common/pdf_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "common/write_signals.h"

namespace rentora {

namespace {

bool ends_with_pdf(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".pdf";
}

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int pdf_error_code(int e) {
  // A PDF is a file on a disk: a disk that cannot take it is full; a folder
  // that cannot be written, or is missing, is a printer that is not there.
  if (e == ENOSPC || e == EDQUOT || e == EFBIG) return disk_error_code(e);
  if (e == EROFS || e == ENAMETOOLONG || e == ELOOP) return error::kDeviceUnavailable;
  return printer_error_code(e);
}

// A report name as part of a file name: lower-case letters, digits and "-".
std::string file_name_part(std::string_view name) {
  std::string part;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (keep) {
      part += c;
    } else if (!part.empty() && part.back() != '-') {
      part += '-';
    }
  }
  while (!part.empty() && part.back() == '-') part.pop_back();
  return part.empty() ? "print" : part;
}

}  // namespace

bool PdfPrinter::is_pdf_destination(const std::string& destination) {
  if (destination.empty() || destination[0] == '|') return false;
  if (!ends_with_pdf(destination) && destination.back() != '/' && !is_folder(destination)) {
    return false;
  }
  // Nothing is ever created in the device directory: such a path stays a
  // device path (and a device that is not there).
  const std::string entry = ends_with_pdf(destination)  ? destination
                            : destination.back() == '/' ? destination + "x"
                                                        : destination + "/x";
  return !in_device_directory(entry);
}

PdfPrinter::PdfPrinter(std::string destination) : destination_(std::move(destination)) {
  folder_ = !ends_with_pdf(destination_);
  if (folder_ && destination_.back() != '/') destination_ += '/';
}

PdfPrinter::~PdfPrinter() {
  if (end_job() != 0) drop_job();
}

void PdfPrinter::name_job(std::string_view name) {
  if (stem_.empty()) name_ = name;
}

int PdfPrinter::start_file() {
  if (stem_.empty()) {
    // The job's name is fixed at its first bytes: a retry keeps it.
    if (folder_) {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      ::localtime_r(&now, &local);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
      stem_ = destination_ + "RENTORA-" + stamp + "-" + file_name_part(name_);
    } else {
      stem_ = destination_.substr(0, destination_.size() - 4);
    }
  }
  // The temporary file beside the one it becomes, created here so that no
  // other job (of this program or another) can take it.
  for (int n = 1; n < 10000; ++n) {
    std::string path = stem_ + (n == 1 ? "" : "-" + std::to_string(n)) + ".pdf.part";
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0660);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = std::move(path);
      document_ = std::make_unique<PdfDocument>(fd_, name_.empty() ? "print" : name_);
      forms_.reset();
      return 0;
    }
    if (errno != EEXIST) return pdf_error_code(errno);
  }
  return error::kDeviceUnavailable;
}

int PdfPrinter::draw(std::string_view bytes) {
  return forms_.follow(
      bytes, [this](const PrintedForms::Form& form) { return document_->add_page(form); });
}

int PdfPrinter::send(std::string_view bytes) {
  // A file past the size limit is a full disk, never a signal.
  const HeldWriteSignals held;
  if (fd_ < 0) {
    if (const int code = start_file()) return code;
    // After a failure the file starts again with what the job printed.
    if (const int code = copy_.replay([this](std::string_view kept) { return draw(kept); })) {
      abandon_file();
      return code;
    }
  }
  int code = draw(bytes);
  if (code == 0) code = copy_.append(bytes);
  if (code != 0) abandon_file();
  return code;
}

int PdfPrinter::end_job() {
  const HeldWriteSignals held;
  if (fd_ < 0) {
    if (copy_.empty()) {
      forget_job();
      return 0;  // nothing printed
    }
    // A retry after a failure writes the whole job again.
    if (const int code = start_file()) return code;
    if (const int code = copy_.replay([this](std::string_view kept) { return draw(kept); })) {
      abandon_file();
      return code;
    }
  }
  if (const int code = finish_file()) return code;
  forget_job();
  return 0;
}

int PdfPrinter::finish_file() {
  int code =
      forms_.end([this](const PrintedForms::Form& form) { return document_->add_page(form); });
  if (code == 0 && document_->pages() == 0) {
    // Nothing printed (control bytes only): no empty document is left.
    abandon_file();
    return 0;
  }
  if (code == 0) code = document_->finish();
  document_.reset();
  // On the disk before it has its name: a file under a PDF's name is whole.
  if (code == 0 && ::fdatasync(fd_) != 0) code = pdf_error_code(errno);
  if (code == 0) {
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) code = pdf_error_code(errno);
  }
  if (code == 0) code = place_file();
  if (code != 0) abandon_file();
  return code;
}

int PdfPrinter::place_file() {
  const std::string extension = folder_ ? ".pdf" : destination_.substr(destination_.size() - 4);
  for (int n = 1; n < 10000; ++n) {
    const std::string path = stem_ + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    // A link takes the name only when it is free; a file system without
    // links takes a rename to a name seen free.
    if (::link(temporary_.c_str(), path.c_str()) == 0) {
      ::unlink(temporary_.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else {
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0) continue;
      if (::rename(temporary_.c_str(), path.c_str()) != 0) return pdf_error_code(errno);
    }
    temporary_.clear();
    files_.push_back(path);
    return 0;
  }
  return error::kDeviceUnavailable;
}

void PdfPrinter::abandon_file() {
  document_.reset();
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  forms_.reset();
}

void PdfPrinter::drop_job() {
  abandon_file();
  forget_job();
}

void PdfPrinter::forget_job() {
  copy_.clear();
  stem_.clear();
  name_.clear();
}

}  // namespace rentora
