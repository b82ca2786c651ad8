// A rent invoice printed on the real program in a pseudo-terminal, from the
// report menu to the printer destination.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/child_process.h"
#include "support/harness.h"
#include "support/printouts.h"
#include "support/pty_session.h"

namespace rentora {
namespace {

using testing::PtySession;
using testing::read_file;
using testing::TempDir;

void make_sample_office(const TempDir& dir) {
  const std::string command =
      std::string(SAMPLE_OFFICE_BINARY) + " '" + dir.path() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// The sample office in `dir` with an empty folder "printed" beside its files.
std::string sample_office_with_pdf_folder(const TempDir& dir) {
  make_sample_office(dir);
  const std::string folder = dir.file("printed");
  EXPECT_EQ(::mkdir(folder.c_str(), 0700), 0);
  return folder;
}

// Report menu key 6: the single invoice of property 1 with the company
// heading and the rent already charged, then out of the program.
void print_single_invoice_of_property_1(PtySession& p) {
  ASSERT_TRUE(
      p.answer({{"Rentora Main Menu", "3"},
                {"Select Report To Run", "6"},
                {"Do you want to print your company heading at top of report (Y/N)?", "y\r"},
                {"Has the rent for this month been charged to the tenant(s) yet?", "y\r"},
                {"Do you want to print a statement after each invoice (Y/N)?", "n\r"},
                {"(A)utomatic or (S)ingle invoices?", "s\r"},
                {"ENTER P# OR `Q' TO QUIT?", "1\r"},
                {"ENTER REPORT DATE (MM-DD-YY) >", "12-23-26\r"},
                {"DO YOU WISH TO PRINT ANOTHER (Y/N)?", "n\r"},
                {"Select Report To Run", "7"},
                {"Rentora Main Menu", "8"}}));
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
}

// MARY SMITH of the sample office owes this month's rent of $450.00, already
// charged: her invoice starts from $0.00, the balance line without a marker,
// and must still fill its 66-line page.
TEST(EndToEnd, SingleRentInvoiceToThePrinterDestination) {
  TempDir dir;
  make_sample_office(dir);
  const std::string destination = dir.file("invoices.txt");
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + destination});
  print_single_invoice_of_property_1(p);

  const std::string printed = read_file(destination);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 66) << printed;
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  for (const char* text :
       {"RENTORA PROPERTY MANAGEMENT", "TO:  MARY SMITH", "P# 1 ", "101 ELM STREET",
        "* * * *  R E N T   I N V O I C E  * * * *", "STARTING BALANCE    >     $0.00\n\n",
        "MONTHLY RENT CHARGE >   $450.00", "TOTAL AMOUNT DUE    >  -$450.00  (DEBIT)\n\n\n\n",
        "MAKE PAYMENT TO:", "________________20____"}) {
    EXPECT_NE(printed.find(text), std::string::npos) << text << "\n" << printed;
  }
}

// The same invoice with a folder as the printer destination: one PDF file
// named after the report, one Letter page holding the invoice.
TEST(EndToEnd, RentInvoiceToAPdfFolder) {
  if (!testing::poppler_installed()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDir dir;
  const std::string folder = sample_office_with_pdf_folder(dir);
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + folder});
  print_single_invoice_of_property_1(p);

  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    files.push_back(e.path().string());
  }
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_search(files[0], std::regex(R"(/RENTORA-\d{8}-\d{6}-invoices\.pdf$)")))
      << files[0];
  const std::string info = testing::command_output("pdfinfo '" + files[0] + "'");
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
  const std::string text = testing::command_output("pdftotext -layout '" + files[0] + "' -");
  for (const char* part : {"RENTORA PROPERTY MANAGEMENT", "MARY SMITH", "101 ELM STREET",
                           "MONTHLY RENT CHARGE", "$450.00", "MAKE PAYMENT TO:"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

// Every invoice of the sample office that owes, each with its statement,
// to a folder that files each tenant document on its own: one PDF per
// tenant and index.csv naming each.
TEST(EndToEnd, InvoiceRunToAPerDocumentPdfFolder) {
  if (!testing::poppler_installed()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDir dir;
  const std::string folder = sample_office_with_pdf_folder(dir);
  PtySession p(RENTORMN_BINARY, dir.path(),
               {"RENTORA_PRINTER=" + folder, "RENTORA_PDF_PER_DOCUMENT=1"});
  ASSERT_TRUE(
      p.answer({{"Rentora Main Menu", "3"},
                {"Select Report To Run", "6"},
                {"Do you want to print your company heading at top of report (Y/N)?", "y\r"},
                {"Has the rent for this month been charged to the tenant(s) yet?", "y\r"},
                {"Do you want to print a statement after each invoice (Y/N)?", "y\r"},
                {"(A)utomatic or (S)ingle invoices?", "a\r"},
                {"Criteria to use:", "a\r"},
                {"ENTER REPORT DATE (MM-DD-YY) >", "12-23-26\r"},
                {"Select Report To Run", "7"},
                {"Rentora Main Menu", "8"}}))
      << p.screen();
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();

  std::vector<std::string> pdfs;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name != "index.csv") pdfs.push_back(name);
  }
  std::sort(pdfs.begin(), pdfs.end());
  ASSERT_FALSE(pdfs.empty());
  EXPECT_EQ(pdfs[0], "20261223-P0001-SMITH-MARY-invoice.pdf");
  const std::string index = read_file(folder + "/index.csv");
  EXPECT_TRUE(index.starts_with("file,date,property,tenant_name,")) << index;
  EXPECT_NE(index.find("20261223-P0001-SMITH-MARY-invoice.pdf,2026-12-23,1,MARY SMITH,"
                       "101 ELM STREET,"),
            std::string::npos)
      << index;
  EXPECT_EQ(static_cast<std::size_t>(std::count(index.begin(), index.end(), '\n')), pdfs.size() + 1)
      << index;
  for (const std::string& pdf : pdfs) {
    SCOPED_TRACE(pdf);
    EXPECT_TRUE(std::regex_match(pdf, std::regex(R"(20261223-P\d{4}-[A-Z0-9-]+-invoice\.pdf)")));
    EXPECT_NE(index.find("\r\n" + pdf + ","), std::string::npos);
    const std::string path = folder + "/" + pdf;
    const std::string info = testing::command_output("pdfinfo '" + path + "'");
    EXPECT_EQ(info.find("Pages:           1\n"), std::string::npos) << "the statement too";
    const std::string text = testing::command_output("pdftotext -layout '" + path + "' -");
    EXPECT_NE(text.find("MONTHLY RENT CHARGE"), std::string::npos) << text;
    EXPECT_NE(text.find("BALANCE DUE:"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace rentora
