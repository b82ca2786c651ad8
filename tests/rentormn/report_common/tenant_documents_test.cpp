// Tenant documents filed one PDF each: the reports mark where each begins
// and ends, and a PDF folder asked to file each document on its own makes a
// file per document with its row in index.csv.
#include "rentormn/report_common/tenant_documents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/pdf_printer.h"
#include "rentormn/reports/rent_invoices.h"
#include "rentormn/reports/report_menu.h"
#include "rentormn/state/error_trap.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "support/printouts.h"

namespace rentora {
namespace {

using testing::files_in;
using testing::let_property;
using testing::pdf_pages;
using testing::pdf_text_lines;
using testing::plain_pages;
using testing::poppler_installed;
using testing::read_file;
using testing::short_ledger;
using testing::split;
using testing::TestOffice;
using testing::text_lines;

// A test office whose printout also goes to a PDF folder that files each
// tenant document on its own.
struct FilingOffice {
  explicit FilingOffice(int capacity = 25) : o(capacity), folder(o.dir.file("pdf") + "/") {
    ::mkdir(folder.c_str(), 0700);
    pdf.file_each_document();
    o.printer.pass_on_to(pdf);
  }
  // The files of the folder, sorted.
  std::vector<std::string> files() const { return files_in(folder); }
  std::vector<std::string> index_lines() const {
    return split(read_file(folder + "index.csv"), '\n');
  }

  TestOffice o;
  std::string folder;
  PdfPrinter pdf{folder};
};

// A ledger of `lines` rent charges after its starting balance.
std::vector<LineFields> ledger_of(int lines) {
  std::vector<LineFields> ledger{testing::starting_balance(-100, "11-30-26")};
  ledger.insert(ledger.end(), static_cast<std::size_t>(lines),
                LineFields{-1, "RENT CHARGED", "12-01-26", ""});
  return ledger;
}

TenantFields tenant_called(const std::string& name) {
  TenantFields t = let_property();
  t.TenantName = name;
  return t;
}

// The text lines of each page of `pages`.
std::vector<std::vector<std::string>> texts_of(const std::vector<testing::Page>& pages) {
  std::vector<std::vector<std::string>> out;
  for (const auto& page : pages) out.push_back(text_lines(page));
  return out;
}

// ---- A run of invoices -------------------------------------------------------------

struct InvoiceRunCase {
  const char* what;
  const char* statements;  // the answer to the statement question
  std::vector<int> forms;  // of each tenant's document, in property order
};

class InvoiceRun : public ::testing::TestWithParam<InvoiceRunCase> {};

// Each tenant's invoice, with the statement after it, is one file of that
// tenant's pages of the printout; the index lists the files in order.
TEST_P(InvoiceRun, EachTenantsDocumentIsOneFileHoldingItsPartOfThePrintout) {
  const InvoiceRunCase& c = GetParam();
  FilingOffice f;
  f.o.build.property(1, tenant_called("MARY SMITH"), short_ledger());
  f.o.build.property(2, tenant_called("JOHN O'BRIEN"), ledger_of(40));
  f.o.build.property(4, tenant_called("ANN LEE"), ledger_of(3));
  f.o.keys.line("N").line("N").line(c.statements).line("A").line("A").line("");
  ASSERT_TRUE(f.o.run([&] { rent_invoices(f.o.s); }));
  f.o.s.printer.end_job();

  const std::vector<std::string> names = {"20261223-P0001-SMITH-MARY-invoice.pdf",
                                          "20261223-P0002-O-BRIEN-JOHN-invoice.pdf",
                                          "20261223-P0004-LEE-ANN-invoice.pdf"};
  std::vector<std::string> expected_files = names;
  expected_files.push_back("index.csv");
  EXPECT_EQ(f.files(), expected_files);

  // The index: its header, then a row per file as it was put in place.
  const auto rows = f.index_lines();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0],
            "file,date,property,tenant_name,tenant_address,tenant_city_st_zip,kind,balance\r");
  const char* balances[] = {"-600.00", "-590.00", "-553.00"};
  const char* shown[] = {"MARY SMITH", "JOHN O'BRIEN", "ANN LEE"};
  const int numbers[] = {1, 2, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i + 1], names[i] + ",2026-12-23," + std::to_string(numbers[i]) + "," + shown[i] +
                               ",101 ELM STREET,SPRINGFIELD IL 62701,invoice," + balances[i] +
                               "\r");
  }

  if (!poppler_installed()) GTEST_SKIP() << "poppler-utils is not installed";
  // The printout cut where each tenant's forms end.
  const auto printout = texts_of(plain_pages(f.o.printer.bytes()));
  std::size_t at = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    const std::string pdf = f.folder + names[i];
    ASSERT_EQ(pdf_pages(pdf), c.forms[i]);
    ASSERT_LE(at + static_cast<std::size_t>(c.forms[i]), printout.size());
    const std::vector<std::vector<std::string>> part(
        printout.begin() + static_cast<long>(at),
        printout.begin() + static_cast<long>(at) + c.forms[i]);
    EXPECT_EQ(pdf_text_lines(pdf), part);
    at += static_cast<std::size_t>(c.forms[i]);
  }
  EXPECT_EQ(at, printout.size()) << "the whole printout is in the tenants' files";
}

INSTANTIATE_TEST_SUITE_P(Statements, InvoiceRun,
                         ::testing::Values(InvoiceRunCase{"Alone", "N", {1, 1, 1}},
                                           InvoiceRunCase{"WithStatements", "Y", {2, 3, 2}}),
                         [](const auto& c) { return std::string(c.param.what); });

// "Q" at the printing interrupt ends the run after the document it follows.
TEST(FilingFolder, AnInterruptedRunEndsAfterTheCurrentDocument) {
  FilingOffice f;
  f.o.build.property(1, tenant_called("ANN ALPHA"), short_ledger());
  f.o.build.property(2, tenant_called("BOB BRAVO"), short_ledger());
  f.o.build.property(3, tenant_called("CY CHARLIE"), short_ledger());
  f.o.keys.line("N").line("N").line("Y").line("A").line("A").line("");
  f.o.keys.press_during_printing('Q', 1).line("Q");  // at the second check
  ASSERT_TRUE(f.o.run([&] { rent_invoices(f.o.s); }));
  f.o.s.printer.end_job();
  EXPECT_EQ(f.files(),
            (std::vector<std::string>{"20261223-P0001-ALPHA-ANN-invoice.pdf",
                                      "20261223-P0002-BRAVO-BOB-invoice.pdf", "index.csv"}));
  EXPECT_EQ(f.index_lines().size(), 3u);
}

// ---- A folder that fails part-way --------------------------------------------------

// Passes everything on to the PDF folder, but takes the folder away (a plain
// file in its place) as the third document begins, and puts it back as soon
// as a send has failed there: the office's fix before it answers.
struct FolderGoesAway : PrinterPort {
  FolderGoesAway(PdfPrinter& to, std::string path) : pdf(to), folder(std::move(path)) {}
  int send(std::string_view bytes) override {
    const int code = pdf.send(bytes);
    if (code != 0 && away) {
      std::remove(folder.c_str());
      std::rename((folder + ".away").c_str(), folder.c_str());
      away = false;
    }
    return code;
  }
  int end_job() override { return pdf.end_job(); }
  void drop_job() override { pdf.drop_job(); }
  bool files_documents() const override { return pdf.files_documents(); }
  void begin_document(const TenantDocument& d) override {
    if (++begun == 3) {
      std::rename(folder.c_str(), (folder + ".away").c_str());
      std::fclose(std::fopen(folder.c_str(), "w"));
      away = true;
    }
    pdf.begin_document(d);
  }
  void document_balance(float balance) override { pdf.document_balance(balance); }
  int end_document() override { return pdf.end_document(); }
  void drop_document() override { pdf.drop_document(); }

  PdfPrinter& pdf;
  std::string folder;  // without its "/"
  int begun = 0;
  bool away = false;
};

// The printer question; "Q" leaves the two documents filed before it, and
// ENTER starts the run again as on paper, filing every document anew beside
// the first copies. Never a file left half written, never a row for a file
// that is not there.
TEST(FilingFolder, ThatFailsPartWayAsksThePrinterQuestionAndKeepsOnlyWholeFilesAndTheirRows) {
  for (const char* answer : {"Q", ""}) {
    SCOPED_TRACE(*answer ? "Q" : "ENTER");
    testing::TestOffice o;
    const std::string folder = o.dir.file("pdf");
    ::mkdir(folder.c_str(), 0700);
    PdfPrinter pdf(folder + "/");
    pdf.file_each_document();
    FolderGoesAway port(pdf, folder);
    o.printer.pass_on_to(port);
    o.build.property(1, tenant_called("MARY SMITH"), short_ledger());
    o.build.property(2, tenant_called("JOHN O'BRIEN"), ledger_of(40));
    o.build.property(4, tenant_called("ANN LEE"), ledger_of(3));
    const auto run_answers = [&] {
      o.keys.line("N").line("N").line("Y").line("A").line("A").line("");
    };
    o.keys.type("6");
    run_answers();
    o.keys.line(answer);
    if (!*answer) {
      run_answers();
      o.keys.type("7");
    }
    ASSERT_TRUE(o.run([&] {
      try {
        report_printing_menu(o.s);
      } catch (const ToMainMenu&) {
      }
    }));
    o.s.printer.end_job();
    EXPECT_TRUE(o.display.saw("PRINTER NOT READY...."));
    EXPECT_TRUE(o.keys.empty());

    std::vector<std::string> expected = {"20261223-P0001-SMITH-MARY-invoice.pdf",
                                         "20261223-P0002-O-BRIEN-JOHN-invoice.pdf"};
    if (!*answer) {
      expected = {"20261223-P0001-SMITH-MARY-invoice-2.pdf",
                  "20261223-P0001-SMITH-MARY-invoice.pdf",
                  "20261223-P0002-O-BRIEN-JOHN-invoice-2.pdf",
                  "20261223-P0002-O-BRIEN-JOHN-invoice.pdf", "20261223-P0004-LEE-ANN-invoice.pdf"};
    }
    auto files = files_in(folder);
    ASSERT_FALSE(files.empty());
    ASSERT_EQ(files.back(), "index.csv");
    files.pop_back();
    EXPECT_EQ(files, expected);
    // The rows name exactly the files there, in the order they were filed.
    std::vector<std::string> listed;
    const auto rows = split(read_file(folder + "/index.csv"), '\n');
    for (std::size_t i = 1; i < rows.size(); ++i)
      listed.push_back(rows[i].substr(0, rows[i].find(',')));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
  }
}

}  // namespace
}  // namespace rentora
