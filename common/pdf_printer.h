#pragma once
// The PDF destination: each print job becomes one PDF file, one page per
// form (a form feed, or 66 lines), laid out as the office printer prints it:
// 80 columns at 10 characters an inch and 6 lines an inch on US Letter, in
// an embedded monospace font that has every character of the PC set.
#include <string>
#include <string_view>
#include <vector>

#include "common/printer.h"

namespace rentora {

// The printed lines of each form, as the printer received them: a line end
// ends a line, the 66th ends the form, a form feed ejects it (the line end
// sent with it prints no line). Control sequences (an escape and its command
// byte) take no place; a carriage return alone goes back to column 1 of the
// same line. A form feed on a fresh form ejects no empty sheet.
std::vector<std::vector<std::string>> printed_forms(std::string_view printed);

// A PDF of the printed forms: US Letter pages, line n of a form 12 points
// (1/6 inch) below line n - 1, column c 7.2 points (1/10 inch) right of
// column c - 1 after a quarter-inch margin. Empty when cairo fails.
std::string pdf_of_forms(const std::vector<std::vector<std::string>>& forms,
                         std::string_view title);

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

  // The job's file is taken (created empty) at its first bytes, so that a
  // folder that cannot be written is found there; the bytes are kept.
  int send(std::string_view bytes) override;
  // Lays out the pages and writes the file; a job without pages leaves none.
  // A failure keeps the job for a retry.
  int end_job() override;
  void drop_job() override;
  void name_job(std::string_view name) override;

  // The files written so far, in order.
  const std::vector<std::string>& files() const { return files_; }

 private:
  int take_file();
  void forget_job();

  std::string destination_;
  bool folder_ = false;
  std::string name_;  // the report of the running job
  std::string path_;  // the job's file, once taken
  int fd_ = -1;
  std::string job_;  // the job's bytes as sent
  std::vector<std::string> files_;
};

}  // namespace rentora
