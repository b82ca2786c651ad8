#pragma once
// The PDF destination: each print job becomes one PDF file, one page per
// form (a form feed, or 66 lines; see PdfDocument for the page). The pages
// are drawn and written as the job's forms are finished, to a temporary
// name in the destination's folder; the job's end puts the file in place
// under its own name, and a job given up removes it, so that no half-written
// file ever stands under a PDF's name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/job_copy.h"
#include "common/pdf_document.h"
#include "common/printed_forms.h"
#include "common/printer.h"

namespace rentora {

class PdfPrinter : public PrinterPort {
 public:
  // A destination ending in ".pdf" is one file; one ending in "/", or an
  // existing folder, receives one file per job named
  // RENTORA-YYYYMMDD-HHMMSS-<report>.pdf. No file is ever overwritten: a
  // name in use gets "-2", "-3", ... before its ".pdf". Paths in the device
  // directory are never PDF destinations.
  static bool is_pdf_destination(const std::string& destination);

  explicit PdfPrinter(std::string destination);
  ~PdfPrinter() override;
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  // The job's file is started at its first bytes, so that a folder that
  // cannot be written is found there; each form finished is a page written.
  // After a failure the next send starts the file again with the whole job.
  int send(std::string_view bytes) override;
  // Writes the file's end and puts it in place; a job without pages leaves
  // none. A failure keeps the job for a retry, which writes it again whole.
  int end_job() override;
  void drop_job() override;
  void name_job(std::string_view name) override;

  // The files written so far, in order.
  const std::vector<std::string>& files() const { return files_; }

 private:
  // The file being written: its temporary name, the document, the forms.
  int start_file();
  int draw(std::string_view bytes);
  int finish_file();
  // Puts the finished temporary file in place under the first free name.
  int place_file();
  void abandon_file();
  void forget_job();

  std::string destination_;
  bool folder_ = false;
  std::string name_;  // the report of the running job
  std::string stem_;  // the job's file name without its extension, once known
  JobCopy copy_;      // the job's bytes in the file so far, for a new start
  // The file being written.
  int fd_ = -1;
  std::string temporary_;
  std::unique_ptr<PdfDocument> document_;
  PrintedForms forms_;
  std::vector<std::string> files_;
};

}  // namespace rentora
