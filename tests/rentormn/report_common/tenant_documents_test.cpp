// Tenant documents filed one PDF each: the reports mark where each begins
// and ends, and a PDF folder asked to file each document on its own makes a
// file per document with its row in index.csv.
#include "rentormn/report_common/tenant_documents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/pdf_printer.h"
#include "rentormn/reports/rent_invoices.h"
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

}  // namespace
}  // namespace rentora
