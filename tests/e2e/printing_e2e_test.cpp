// The printer destinations on the real program in a pseudo-terminal: PDF
// pages written as a long run goes and a run interrupted as on paper, the
// ledger screen's prints as files of their own, the page margin, and labels
// without a form feed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/printouts.h"
#include "support/pty_session.h"
#include "support/sample_dialogues.h"

namespace rentora {
namespace {

using namespace std::chrono_literals;
using testing::command_output;
using testing::files_in;
using testing::pdf_pages;
using testing::poppler_installed;
using testing::PtySession;
using testing::read_file;
using testing::TempDir;

// How often `text` came in the program's output so far.
std::size_t times_sent(const PtySession& p, const std::string& text) {
  std::size_t n = 0;
  for (auto at = p.output().find(text); at != std::string::npos;
       at = p.output().find(text, at + 1)) {
    ++n;
  }
  return n;
}

// Types `keys`, then reads the output until `text` is sent once more than
// before them (a screen drawn again, where the rows only would not tell).
bool type_and_wait_for_more(PtySession& p, const std::string& keys, const std::string& text) {
  const std::size_t before = times_sent(p, text);
  p.type(keys);
  for (int i = 0; i < 600 && times_sent(p, text) <= before; ++i) p.drain(50ms);
  return times_sent(p, text) > before;
}

// The report menu's statements of every property, no template, by property
// number, the ending number answered with `last`.
std::vector<PtySession::Step> statements_of_every_property(const std::string& last) {
  return {{"Rentora Main Menu", "3"},
          {"Select Report To Run", "3"},
          {"PRINT COLLECTION TEMPLATE AT BOTTOM OF REPORT (Y/N)?", "N\r"},
          {"TO SUPPRESS OWNER INFORMATION AND COMMENT", "\r"},
          {"ENTER STARTING TRANSACTION DATE", "\r"},
          {"ENTER ENDING TRANSACTION DATE", "\r"},
          {"TO INSERT ALL MESSAGES ON STATEMENTS", "\r"},
          {"LINE 1:", "\r"},
          {"(A)LL BALANCES OR (O)UTSTANDING BALANCES ONLY (A/O)?", "A\r"},
          {"Select Sort Type 1-5", "1"},
          {"ENTER REPORT DATE (MM-DD-YY) >", "\r"},
          {"ENTER STARTING P#", "\r"},
          {"ENTER ENDING P#", last}};
}

struct Printing : ::testing::Test {
  TempDir dir;
  std::string folder = dir.file("printed");
  void SetUp() override { ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0); }
  void make(const std::string& options = "") {
    const std::string command =
        std::string(SAMPLE_OFFICE_BINARY) + " " + options + " '" + dir.path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
};

// Statements of every property to a PDF folder. A "q" typed ahead is read
// by the printing-interrupt check before the first statement; resumed with
// a second "q" typed ahead, the check before the second statement asks
// again. While that question waits, the first statement's pages are in the
// job's file under its temporary name; "Q" ends the run as on paper, and
// the file takes its name with those pages.
TEST_F(Printing, APdfRunWritesItsPagesAsItGoesAndStopsWhenInterrupted) {
  if (!poppler_installed()) GTEST_SKIP() << "poppler-utils is not installed";
  make("--capacity 300 --full --lines 100");
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + folder + "/"});
  ASSERT_TRUE(p.answer(statements_of_every_property("\rq"))) << p.screen();
  ASSERT_TRUE(p.wait_for("*** PRINTING INTERRUPTED ***")) << p.screen();
  EXPECT_EQ(files_in(folder), std::vector<std::string>{}) << "nothing printed yet";
  ASSERT_TRUE(type_and_wait_for_more(p, "\rq", "INTERRUPTED")) << p.screen();
  const auto during = files_in(folder);
  ASSERT_EQ(during.size(), 1u);
  EXPECT_TRUE(during[0].ends_with("-statements.pdf.part")) << during[0];
  EXPECT_GT(std::filesystem::file_size(folder + "/" + during[0]), 0u);
  p.type("Q\r");
  ASSERT_TRUE(p.answer({{"Select Report To Run", "7"}, {"Rentora Main Menu", "8"}})) << p.screen();
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  const auto after = files_in(folder);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(std::regex_match(after[0], std::regex(R"(RENTORA-\d{8}-\d{6}-statements\.pdf)")))
      << after[0];
  const int pages = pdf_pages(folder + "/" + after[0]);
  EXPECT_GE(pages, 1);
  EXPECT_LT(pages, 300) << "the run went on past the interruption";
}

// A PDF that cannot be written to its end (here past the file-size limit,
// a full disk) leaves no file at all.
TEST_F(Printing, APdfRunGivenUpOnAFullDiskLeavesNoFile) {
  make("--capacity 300 --full --lines 100");
  const std::string wrapper = dir.file("limited.sh");
  std::ofstream(wrapper) << "#!/bin/sh\nulimit -f 400\nexec '" << RENTORMN_BINARY << "'\n";
  ASSERT_EQ(::chmod(wrapper.c_str(), 0700), 0);
  PtySession p(wrapper, dir.path(), {"RENTORA_PRINTER=" + folder + "/"});
  ASSERT_TRUE(p.answer(statements_of_every_property("\r"))) << p.screen();
  ASSERT_TRUE(p.wait_for("DISK IS FULL")) << p.screen();
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "8"}})) << p.screen();
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  EXPECT_EQ(files_in(folder), std::vector<std::string>{});
}

// The ledger screen's statement and features sheet are print jobs of their
// own: each is a whole PDF, named for what it prints, while the ledger is
// still on the screen. Every word of them stands a quarter inch or more
// inside the paper's edge.
TEST_F(Printing, TheLedgerScreensPrintsAreFilesOfTheirOwnAtOnce) {
  if (!poppler_installed()) GTEST_SKIP() << "poppler-utils is not installed";
  make();
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + folder + "/"});
  ASSERT_TRUE(p.answer(testing::print_statement_of_mary_smith())) << p.screen();
  ASSERT_TRUE(p.wait_for("(M)essage or (P)rint")) << p.screen();
  const auto statement = files_in(folder);
  ASSERT_EQ(statement.size(), 1u);
  EXPECT_TRUE(statement[0].ends_with("-statement.pdf")) << statement[0];
  EXPECT_EQ(pdf_pages(folder + "/" + statement[0]), 1);
  EXPECT_NE(command_output("pdftotext '" + folder + "/" + statement[0] + "' -").find("MARY SMITH"),
            std::string::npos);

  ASSERT_TRUE(p.answer({{"(M)essage or (P)rint", "F"}, {"Features Main Menu", ""}})) << p.screen();
  ASSERT_TRUE(type_and_wait_for_more(p, "6", "Features Main Menu")) << p.screen();
  auto both = files_in(folder);
  ASSERT_EQ(both.size(), 2u);
  both.erase(std::find(both.begin(), both.end(), statement[0]));
  EXPECT_TRUE(both[0].ends_with("-features.pdf")) << both[0];
  EXPECT_EQ(pdf_pages(folder + "/" + both[0]), 1);
  ASSERT_TRUE(p.answer({{"Select a number 1-7", "7"},
                        {"(M)essage or (P)rint", "E"},
                        {"Tenant Ledger Search Menu", "4"},
                        {"Rentora Main Menu", "8"}}))
      << p.screen();
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  EXPECT_EQ(files_in(folder).size(), 2u) << "leaving the ledgers makes no file";

  // Every word's box, as pdftotext finds it, is inside the quarter inch.
  const std::regex word(
      R"re(<word xMin="(-?[0-9.]+)" yMin="(-?[0-9.]+)" xMax="(-?[0-9.]+)" yMax="(-?[0-9.]+)">)re");
  int words = 0;
  for (const std::string& name : files_in(folder)) {
    const std::string boxes = command_output("pdftotext -bbox '" + folder + "/" + name + "' -");
    for (std::sregex_iterator m(boxes.begin(), boxes.end(), word), end; m != end; ++m, ++words) {
      EXPECT_GE(std::stod((*m)[1]), 18) << name << (*m)[0];
      EXPECT_GE(std::stod((*m)[2]), 18) << name << (*m)[0];
      EXPECT_LE(std::stod((*m)[3]), 612 - 18) << name << (*m)[0];
      EXPECT_LE(std::stod((*m)[4]), 792 - 18) << name << (*m)[0];
    }
  }
  EXPECT_GT(words, 50);
}

// Labels on continuous stock: the run ends with its last label, no form
// feed, when the miscellaneous menu ends the job.
TEST_F(Printing, MailingLabelsEndWithoutAFormFeed) {
  make();
  const std::string destination = dir.file("labels.txt");
  PtySession p(RENTORMN_BINARY, dir.path(), {"RENTORA_PRINTER=" + destination});
  ASSERT_TRUE(p.answer({{"Rentora Main Menu", "6"},
                        {"Select A Number 1-7", "6"},
                        {"DO YOU WISH TO PRINT A TEST LABEL (Y/N)", "N\r"},
                        {"LABEL TYPE: (T)enant, (O)wner, (C)ompany >", "T\r"},
                        {"ENTER STARTING P#", "\r"},
                        {"ENTER ENDING P#", "\r"},
                        {"DO YOU WISH TO PRINT MORE LABELS (Y/N)", "N\r"},
                        {"Select A Number 1-7", "7"},
                        {"Rentora Main Menu", "8"}}))
      << p.screen();
  EXPECT_EQ(p.wait_exit(), 0) << p.screen();
  const std::string printed = read_file(destination);
  EXPECT_NE(printed.find("   MARY SMITH"), std::string::npos) << printed;
  EXPECT_EQ(printed.find('\f'), std::string::npos) << printed;
  EXPECT_TRUE(printed.ends_with("\n\n\n\n")) << printed;
}

}  // namespace
}  // namespace rentora
