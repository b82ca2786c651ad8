#include "common/pdf_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "common/document_index.h"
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

// A report name as part of a job's file name, in lower case.
std::string job_name_part(std::string_view name) {
  std::string part = file_name_part(name);
  for (char& c : part) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return part.empty() ? "print" : part;
}

// True when nothing is printed on the form.
bool is_empty(const PrintedForms::Form& form) {
  return std::all_of(form.begin(), form.end(), [](const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
  });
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
  // The job's name is fixed with its file: a retry keeps it.
  if (job_.stem.empty()) name_ = name;
}

void PdfPrinter::name_job_file() {
  if (folder_) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    job_.stem = destination_ + "RENTORA-" + stamp + "-" + job_name_part(name_);
  } else {
    job_.stem = destination_.substr(0, destination_.size() - 4);
  }
  job_.title = name_.empty() ? "print" : name_;
  // Between documents filed on their own, the forms left empty are no pages.
  job_.empty_forms = !files_documents();
}

int PdfPrinter::start_file(Output& out) {
  if (out.stem.empty()) name_job_file();
  // The temporary file beside the one it becomes, created here so that no
  // other job (of this program or another) can take it.
  for (int n = 1; n < 10000; ++n) {
    std::string path = out.stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".pdf.part";
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0660);
    if (fd >= 0) {
      out.fd = fd;
      out.temporary = std::move(path);
      out.document = std::make_unique<PdfDocument>(out.fd, out.title);
      out.forms.reset();
      return 0;
    }
    if (errno != EEXIST) return pdf_error_code(errno);
  }
  return error::kDeviceUnavailable;
}

int PdfPrinter::draw(Output& out, std::string_view bytes) {
  return out.forms.follow(bytes, [&out](const PrintedForms::Form& form) {
    return out.empty_forms || !is_empty(form) ? out.document->add_page(form) : 0;
  });
}

int PdfPrinter::write(Output& out, std::string_view bytes) {
  // A file past the size limit is a full disk, never a signal.
  const HeldWriteSignals held;
  if (out.fd < 0) {
    if (const int code = start_file(out)) return code;
    // After a failure the file starts again with what it held.
    if (const int code = out.copy.replay([&](std::string_view kept) { return draw(out, kept); })) {
      abandon_file(out);
      return code;
    }
  }
  int code = draw(out, bytes);
  if (code == 0) code = out.copy.append(bytes);
  if (code != 0) abandon_file(out);
  return code;
}

int PdfPrinter::send(std::string_view bytes) {
  return write(document_ ? tenant_ : job_, bytes);
}

int PdfPrinter::complete(Output& out) {
  const HeldWriteSignals held;
  if (out.fd < 0) {
    if (out.copy.empty()) return 0;  // nothing printed
    // A retry after a failure writes the whole file again.
    if (const int code = start_file(out)) return code;
    if (const int code = out.copy.replay([&](std::string_view kept) { return draw(out, kept); })) {
      abandon_file(out);
      return code;
    }
  }
  return finish_file(out);
}

int PdfPrinter::end_job() {
  // A document cut off before its end is no document to send.
  if (document_) drop_document();
  if (const int code = complete(job_)) return code;
  forget(job_);
  name_.clear();
  return 0;
}

int PdfPrinter::finish_file(Output& out) {
  int code = out.forms.end([&out](const PrintedForms::Form& form) {
    return out.empty_forms || !is_empty(form) ? out.document->add_page(form) : 0;
  });
  if (code == 0 && out.document->pages() == 0) {
    // Nothing printed (control bytes only): no empty document is left.
    abandon_file(out);
    return 0;
  }
  if (code == 0) code = out.document->finish();
  out.document.reset();
  // On the disk before it has its name: a file under a PDF's name is whole.
  if (code == 0 && ::fdatasync(out.fd) != 0) code = pdf_error_code(errno);
  if (code == 0) {
    const int closed = ::close(out.fd);
    out.fd = -1;
    if (closed != 0 && errno != EINTR) code = pdf_error_code(errno);
  }
  if (code == 0) code = place_file(out);
  if (code != 0) abandon_file(out);
  return code;
}

int PdfPrinter::place_file(Output& out) {
  const std::string extension = folder_ ? ".pdf" : destination_.substr(destination_.size() - 4);
  for (int n = 1; n < 10000; ++n) {
    const std::string path = out.stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    // A link takes the name only when it is free; a file system without
    // links takes a rename to a name seen free.
    if (::link(out.temporary.c_str(), path.c_str()) == 0) {
      ::unlink(out.temporary.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else {
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0) continue;
      if (::rename(out.temporary.c_str(), path.c_str()) != 0) return pdf_error_code(errno);
    }
    out.temporary.clear();
    out.placed = path;
    return 0;
  }
  return error::kDeviceUnavailable;
}

void PdfPrinter::abandon_file(Output& out) {
  out.document.reset();
  if (out.fd >= 0) {
    ::close(out.fd);
    out.fd = -1;
  }
  if (!out.temporary.empty()) {
    ::unlink(out.temporary.c_str());
    out.temporary.clear();
  }
  out.forms.reset();
}

void PdfPrinter::forget(Output& out) {
  out.copy.clear();
  out.stem.clear();
  out.title.clear();
  out.placed.clear();
}

void PdfPrinter::drop_job() {
  drop_document();
  abandon_file(job_);
  forget(job_);
  name_.clear();
}

// ---- Tenant documents filed on their own ---------------------------------------

void PdfPrinter::begin_document(const TenantDocument& document) {
  if (!files_documents()) return;
  if (document_) drop_document();
  document_ = document;
  tenant_.stem = destination_ + document_file_stem(document);
  tenant_.title = document.kind;
}

void PdfPrinter::document_balance(float balance) {
  if (document_ && !document_->balance) document_->balance = balance;
}

int PdfPrinter::end_document() {
  if (!document_) return 0;
  // After the index failed the file was taken away again: it is put in
  // place anew before its row.
  if (tenant_.placed.empty()) {
    if (const int code = complete(tenant_)) return code;
  }
  if (!tenant_.placed.empty()) {
    if (const int code = list_document()) return code;
  }
  forget(tenant_);
  document_.reset();
  return 0;
}

int PdfPrinter::list_document() {
  const HeldWriteSignals held;
  // The file's name on the disk before the row that names it.
  int e = sync_folder(destination_);
  if (e == 0) {
    const std::string name = tenant_.placed.substr(tenant_.placed.rfind('/') + 1);
    e = DocumentIndex(destination_).append(name, *document_);
  }
  if (e == 0) return 0;
  // No file without its row: the document is written again by the retry.
  ::unlink(tenant_.placed.c_str());
  tenant_.placed.clear();
  return pdf_error_code(e);
}

void PdfPrinter::drop_document() {
  abandon_file(tenant_);
  forget(tenant_);
  document_.reset();
}

}  // namespace rentora
