// Tenant documents: the file names they are filed under, and the printer
// telling a port where each begins and ends only when the port files them.
#include "common/tenant_document.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/printer.h"
#include "support/capture_printer.h"

namespace rentora {
namespace {

struct StemCase {
  const char* name_in_file;  // PC characters
  bool inactive;
  const char* stem;
};

TEST(TenantDocumentFile, NamedByDateNumberNameAndKindWithOnlyLettersDigitsAndHyphens) {
  const StemCase cases[] = {
      {"SMITH MARY", false, "20270102-P0012-SMITH-MARY-invoice"},
      {"smith mary", false, "20270102-P0012-SMITH-MARY-invoice"},
      // Accented letters without their accents (PC characters).
      {"MU\xA5OZ JOS\x82", false, "20270102-P0012-MUNOZ-JOSE-invoice"},
      {"STRA\xE1"
       "E M\x9ALLER",
       false, "20270102-P0012-STRASSE-MULLER-invoice"},
      // Quotes, slashes and other marks: each run one hyphen, none at the ends.
      {"O'BRIEN/JONES \"JR.\"", false, "20270102-P0012-O-BRIEN-JONES-JR-invoice"},
      {"../../ETC PASSWD", false, "20270102-P0012-ETC-PASSWD-invoice"},
      {"  APT 2B  ", false, "20270102-P0012-APT-2B-invoice"},
      // A name with nothing left is left out.
      {"", false, "20270102-P0012-invoice"},
      {"*** \xB0\xDB ***", false, "20270102-P0012-invoice"},
      // A former tenant's record number.
      {"SMITH MARY", true, "20270102-R0012-SMITH-MARY-invoice"},
  };
  for (const StemCase& c : cases) {
    TenantDocument d;
    d.kind = "invoice";
    d.day = 20270102;
    d.number = 12;
    d.inactive = c.inactive;
    d.name_in_file = c.name_in_file;
    EXPECT_EQ(document_file_stem(d), c.stem) << c.name_in_file;
  }
}

// ---- The printer's document calls ----------------------------------------------

struct Raising : ErrorHandler {
  void on_error(const RuntimeError& e) override { throw e; }
};

// A port that files documents, recording the calls in the bytes it takes.
struct FilingPort : CapturePrinter {
  bool files_documents() const override { return true; }
  void begin_document(const TenantDocument& d) override { send("<" + d.kind + ">"); }
  int end_document() override { return send("</>"); }
  void drop_document() override { send("<dropped>"); }
};

// Prints a small run of two documents with lines before, between and after
// them, a line left open across an end, and a document cut off.
template <class Port>
void print_run(Port& port) {
  Raising errors;
  Printer printer{port, errors};
  TenantDocument invoice;
  invoice.kind = "invoice";
  printer.print_line("HEADING");
  printer.begin_document(invoice);
  printer.print_line("PAGE 1");
  TenantDocument statement;
  statement.kind = "statement";
  printer.begin_document(statement);  // inside the invoice: part of it
  printer.print_line("STATEMENT");
  printer.end_document();
  printer.print("OPEN");
  printer.end_document();
  printer.print_line(" LINE");
  printer.begin_document(invoice);
  printer.print_line("PAGE 2");
  printer.cut_document();
  printer.print_line("TOTAL");
  printer.end_job();
}

TEST(PrinterDocuments, APortThatDoesNotFileDocumentsGetsTheSameBytesInTheSameSends) {
  for (const std::size_t block : {std::size_t{0}, PrinterPort::kDefaultBlock}) {
    CapturePrinter plain;
    plain.take_blocks(block);
    print_run(plain);
    CapturePrinter without;
    without.take_blocks(block);
    {
      Raising errors;
      Printer printer{without, errors};
      printer.print_line("HEADING");
      printer.print_line("PAGE 1");
      printer.print_line("STATEMENT");
      printer.print("OPEN");
      printer.print_line(" LINE");
      printer.print_line("PAGE 2");
      printer.print_line("TOTAL");
      printer.end_job();
    }
    EXPECT_EQ(plain.bytes(), without.bytes()) << block;
    EXPECT_EQ(plain.sends(), without.sends()) << block;
  }
}

TEST(PrinterDocuments, AFilingPortGetsEachDocumentsBytesBetweenItsBeginAndEnd) {
  FilingPort port;
  port.take_blocks();
  print_run(port);
  EXPECT_EQ(port.bytes(),
            "HEADING\r\n<invoice>PAGE 1\r\nSTATEMENT\r\nOPEN</> LINE\r\n<invoice>"
            "<dropped>TOTAL\r\n\f\r\n");
}

}  // namespace
}  // namespace rentora
