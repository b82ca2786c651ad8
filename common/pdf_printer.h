#pragma once
// The PDF destination: each print job becomes one PDF file, one page per
// form (a form feed, or 66 lines; see PdfDocument for the page). The pages
// are drawn and written as the job's forms are finished, to a temporary
// name in the destination's folder; the job's end puts the file in place
// under its own name, and a job given up removes it, so that no half-written
// file ever stands under a PDF's name.
//
// A folder can be asked to file each tenant document on its own: then every
// document the reports mark (an invoice with the statement after it, a
// statement, a features sheet, ...) is a PDF of its own, named by its date,
// number, tenant and kind (see document_file_stem), and listed in the
// folder's index.csv (see DocumentIndex) once it is in place. What the job
// prints outside its documents (a run's count, a listing) is the job's own
// file as before, without the empty forms between documents.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/job_copy.h"
#include "common/pdf_document.h"
#include "common/printed_forms.h"
#include "common/printer.h"
#include "common/tenant_document.h"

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

  // A folder files each tenant document on its own from now on; a ".pdf"
  // file stays one file per job.
  void file_each_document() { each_document_ = true; }

  // The file being made is started at its first bytes, so that a folder that
  // cannot be written is found there; each form finished is a page written.
  // After a failure the next send starts the file again with all it held.
  int send(std::string_view bytes) override;
  // Writes the file's end and puts it in place; a job without pages leaves
  // none. A failure keeps the job for a retry, which writes it again whole.
  // A document still running is dropped: only whole documents are filed.
  int end_job() override;
  void drop_job() override;
  void name_job(std::string_view name) override;

  bool files_documents() const override { return folder_ && each_document_; }
  void begin_document(const TenantDocument& document) override;
  void document_balance(float balance) override;
  // Puts the document's file in place and then adds its row to the index.
  // A failure of either leaves neither (a file put in place is taken away
  // again) and keeps the document for a retry, which writes it again whole.
  int end_document() override;
  void drop_document() override;

 private:
  // One PDF being made: the name it will take (without ".pdf"), the bytes
  // it holds so far (for a new start after a failure) and, while it is
  // written, its temporary file, document and forms.
  struct Output {
    std::string stem;
    std::string title;
    JobCopy copy;
    int fd = -1;
    std::string temporary;
    std::unique_ptr<PdfDocument> document;
    PrintedForms forms;
    bool empty_forms = true;  // forms with nothing printed on them are pages
    std::string placed;       // where the finished file was put
  };

  int start_file(Output& out);
  int draw(Output& out, std::string_view bytes);
  // Sends bytes to `out`, starting its file again first after a failure.
  int write(Output& out, std::string_view bytes);
  // Writes out's end and puts it in place (the file again whole after a
  // failure); 0 without a file when it holds no page.
  int complete(Output& out);
  int finish_file(Output& out);
  // Puts the finished temporary file in place under the first free name.
  int place_file(Output& out);
  void abandon_file(Output& out);
  void forget(Output& out);
  // The job's file: its name once the job has printed.
  void name_job_file();
  // The placed file of the running document listed in the index.
  int list_document();

  std::string destination_;
  bool folder_ = false;
  bool each_document_ = false;
  std::string name_;  // the report of the running job
  Output job_;
  Output tenant_;  // the running document's
  std::optional<TenantDocument> document_;
};

}  // namespace rentora
