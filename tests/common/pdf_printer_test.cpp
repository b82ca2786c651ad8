/*
 * Prints bytes through the PDF and destination printers into temporary folders and reads the
 * outcome back: return codes, file names and, where poppler-utils is installed, text, word
 * positions and page counts. Expected pages come from the plain rendering of the same bytes, and
 * both sides are turned into maps of words by line and column that compare directly. A job is
 * named first, then sent, then ended or dropped; tenant documents are begun and ended inside a job
 * and leave a row in the folder's index. Form splitting, page proportions and index rows are
 * checked without drawing a PDF.
 */
#include "common/pdf_printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "common/cp437.h"
#include "common/document_index.h"
#include "support/case_names.h"
#include "support/child_process.h"
#include "support/harness.h"
#include "support/printouts.h"

namespace rentora {
namespace {

using testing::command_output;
using testing::files_in;
using testing::golden;
using testing::Page;
using testing::pdf_pages;
using testing::plain_pages;
using testing::poppler_installed;
using testing::read_file;
using testing::split;
using testing::TempDir;
using testing::text_lines;

// ---- Forms of the printed bytes ----------------------------------------------

// The forms of a job's bytes, sent in pieces of `piece` bytes (0: at once).
std::vector<PrintedForms::Form> printed_forms(std::string_view printed, std::size_t piece = 0) {
  std::vector<PrintedForms::Form> forms;
  PrintedForms following;
  // Copies the form, since the list outlives the call, and returns 0, the code for success
  // throughout these tests.
  const auto take = [&](const PrintedForms::Form& form) {
    forms.push_back(form);
    return 0;
  };
  // A piece of 0 steps by the whole length, so the loop runs once; empty input skips the loop, so
  // a step of 0 cannot spin. The last piece may be short: 10 bytes in pieces of 7 go as 7 and 3,
  // because substr stops at the end.
  for (std::size_t at = 0; at < printed.size(); at += piece == 0 ? printed.size() : piece) {
    following.follow(printed.substr(at, piece == 0 ? printed.size() : piece), take);
  }
  // Nothing in the bytes closes a last form such as "TOTAL" with no line end, so it is this call
  // that has to hand it over.
  following.end(take);
  return forms;
}

struct FormCase {
  const char* name;
  std::string printed;
  std::vector<std::size_t> lines;  // lines of each form
};

// Gives lines L0, L1 and so on, each with its line end, so lines_of(66) fills one form exactly and
// what follows must start the next.
std::string lines_of(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "L" + std::to_string(i) + "\r\n";
  return out;
}

class FormsOfPrintedBytes : public ::testing::TestWithParam<FormCase> {};

// Wherever the bytes are cut into sends, the forms are the same.
TEST_P(FormsOfPrintedBytes, EndAtFormFeedsAndAfterSixtySixLines) {
  const auto forms = printed_forms(GetParam().printed);
  std::vector<std::size_t> lines;
  for (const auto& form : forms) lines.push_back(form.size());
  EXPECT_EQ(lines, GetParam().lines);
  // A piece of 1 parts each return from its line feed and each escape from the byte after it, so
  // the follower must carry its state from one call to the next.
  for (const std::size_t piece : {1, 2, 3, 7}) {
    EXPECT_EQ(printed_forms(GetParam().printed, piece), forms) << piece;
  }
}

// A form feed ends only a form that has been started. In "\f\r\nA\r\n\f\r\n\f\r\n" the first and
// third feeds fall on fresh forms and the second ends the one holding A, which leaves one form.
// After 66 lines the form has already ended, so a feed there adds no empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormsOfPrintedBytes,
    ::testing::Values(
        FormCase{"nothing", "", {}}, FormCase{"control_bytes_only", "\x1b\x45", {}},
        FormCase{"one_line_unended", "TOTAL", {1}},
        FormCase{"form_feed_line_prints_no_line", "A\r\nB\r\n\f\r\nC\r\n", {2, 1}},
        FormCase{"text_before_form_feed_on_its_form", "A\r\nB\f\r\nC", {2, 1}},
        FormCase{"form_feed_on_a_fresh_form_ejects_no_sheet", "\f\r\nA\r\n\f\r\n\f\r\n", {1}},
        FormCase{"sixty_six_lines_fill_a_form", lines_of(66) + "NEXT\r\n", {66, 1}},
        FormCase{"full_form_then_form_feed", lines_of(66) + "\f\r\nNEXT", {66, 1}},
        FormCase{"blank_lines_are_lines", "\r\n\r\n\r\nX\r\n", {4}}),
    [](const auto& c) { return testing::case_name(c.param.name); });

TEST(PrintedFormsText, ControlSequencesTakeNoColumnAndALoneReturnStrikesOver) {
  // The literal is broken after each escape because a hex escape takes in all hex digits that
  // follow it: "\x45BAL" would swallow the B and the A.
  const std::string printed =
      "\x1b\x45"
      "BAL\x1b\x46"
      "ANCE\r\nNAME\r____  X\r\n";
  // The return in the second line goes back to column 0. The four underscores strike over NAME
  // without replacing it, two blanks pass columns 4 and 5, and X lands in column 6, giving "NAME
  // X".
  for (const std::size_t piece : {0, 1, 4}) {
    const auto forms = printed_forms(printed, piece);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0], (std::vector<std::string>{"BALANCE", "NAME  X"})) << piece;
  }
}

// ---- Reading the PDF back with poppler-utils -----------------------------------

// Each word of a page at its line and column (both from 0).
using Words = std::map<std::pair<int, int>, std::string>;

// Builds the expected side of the comparison with pdf_words, so both must split words at blanks
// and count lines and columns from 0.
Words words_of(const Page& page) {
  Words words;
  for (std::size_t n = 0; n < page.size(); ++n) {
    // Goes back through CP437 so that one element is one printed column. "Café" is five bytes in
    // UTF-8 but four columns, and byte offsets would move the words after it to the right.
    const std::u32string line = [&] {
      std::u32string u;
      for (char c : cp437::from_utf8(page[n])) u += cp437::to_unicode(static_cast<std::uint8_t>(c));
      return u;
    }();
    for (std::size_t c = 0; c < line.size();) {
      if (line[c] == U' ') {
        ++c;
        continue;
      }
      std::string word;
      const std::size_t start = c;
      while (c < line.size() && line[c] != U' ') cp437::append_utf8(word, line[c++]);
      words[{static_cast<int>(n), static_cast<int>(start)}] = word;
    }
  }
  return words;
}

// The ampersand is decoded last: done first, "&amp;lt;" would become "&lt;" and then "<", though
// the page shows "&lt;".
std::string unescaped(std::string s) {
  for (const auto& [entity, ch] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
    // Searching on from at + 1 passes over the character just put in, so a decoded ampersand is
    // not read again as the start of another entity.
    for (auto at = s.find(entity); at != std::string::npos; at = s.find(entity, at + 1)) {
      s.replace(at, entity.size(), ch);
    }
  }
  return s;
}

// The words of every page of a PDF at the line and column where they stand,
// on the page's grid of lines and columns.
std::vector<Words> pdf_words(const std::string& pdf) {
  std::vector<Words> pages;
  const std::regex word(
      R"re(<word xMin="(-?[0-9.]+)" yMin="(-?[0-9.]+)" xMax="-?[0-9.]+" yMax="(-?[0-9.]+)">([^<]*)</word>)re");
  for (const std::string& line : split(command_output("pdftotext -bbox '" + pdf + "' -"), '\n')) {
    // A page tag opens a map even when no word follows, so blank pages keep their place and the
    // index stays the page number.
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    std::smatch m;
    if (pages.empty() || !std::regex_search(line, m, word)) continue;
    const double x = std::stod(m[1]);
    const double middle = (std::stod(m[2]) + std::stod(m[3])) / 2;
    // Rounds to the nearest column, since a word's left edge may lie slightly to either side of
    // its column's start.
    const int column =
        static_cast<int>(std::lround((x - pdf_page::kLeft) / pdf_page::kColumnWidth));
    const int row = static_cast<int>((middle - pdf_page::kTop) / pdf_page::kLineHeight);
    pages.back()[{row, column}] = unescaped(m[4]);
  }
  return pages;
}

// Prints `printed` as one job to `destination`; the file it made.
std::string print_job(const std::string& destination, const std::string& printed,
                      const std::string& name = "") {
  // The name has to come before the first send, because a running job keeps the name it started
  // with. An empty name leaves the choice to the printer.
  DestinationPrinter port(destination);
  if (!name.empty()) port.name_job(name);
  // EXPECT is used because the fatal ASSERT forms return without a value and so compile only in
  // functions that return void.
  EXPECT_EQ(port.send(printed), 0);
  EXPECT_EQ(port.end_job(), 0);
  // This is the path asked for. It is the file written only if the name was free; otherwise the
  // job went to a numbered name beside it.
  return destination;
}

// ---- The three printouts -------------------------------------------------------

struct PrintoutCase {
  const char* golden;
  int pages;
};

class PdfPrintout : public ::testing::TestWithParam<PrintoutCase> {};

TEST_P(PdfPrintout, EveryFormIsALetterPageWithTheTextOfThePlainFilePrintout) {
  if (!poppler_installed()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDir dir;
  const std::string printed = golden(GetParam().golden);
  const std::string pdf = print_job(dir.file("job.pdf"), printed);

  const std::string info = command_output("pdfinfo '" + pdf + "'");
  // The line end in the searched text makes the count exact: without it, one page would also match
  // a count of 10 or 12.
  EXPECT_NE(info.find("Pages:           " + std::to_string(GetParam().pages) + "\n"),
            std::string::npos)
      << info;
  // The size is in points, 72 to an inch: 612 by 792 is 8.5 by 11 inches.
  EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
  // Every font is embedded (the "emb" column of pdffonts).
  const auto fonts = split(command_output("pdffonts '" + pdf + "'"), '\n');
  // pdffonts prints two heading lines first, so three lines mean at least one font, and the check
  // below starts at index 2.
  ASSERT_GE(fonts.size(), 3u);
  for (std::size_t i = 2; i < fonts.size(); ++i) {
    EXPECT_NE(fonts[i].find(" yes "), std::string::npos) << fonts[i];
  }

  const auto plain = plain_pages(printed);
  ASSERT_EQ(plain.size(), static_cast<std::size_t>(GetParam().pages));
  // pdftotext ends each page with a form feed, so the split can leave a piece after the last page;
  // that is why the size is checked as a minimum. The count of placed pages is exact.
  auto layout = split(command_output("pdftotext -layout '" + pdf + "' -"), '\f');
  ASSERT_GE(layout.size(), plain.size());
  const auto placed = pdf_words(pdf);
  ASSERT_EQ(placed.size(), plain.size());
  for (std::size_t p = 0; p < plain.size(); ++p) {
    // Line for line the text of the page ...
    EXPECT_EQ(text_lines(split(layout[p], '\n')), text_lines(plain[p])) << "page " << p + 1;
    // ... and each word on its line and in its columns.
    EXPECT_EQ(placed[p], words_of(plain[p])) << "page " << p + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, PdfPrintout,
                         ::testing::Values(PrintoutCase{"statement_long.prn", 2},
                                           PrintoutCase{"listing_by_property.prn", 1},
                                           PrintoutCase{"invoice_with_markers.prn", 1}),
                         [](const auto& c) { return testing::case_name(c.param.golden); });

TEST(PdfCharacters, BoxDrawingAndAccentedCharactersComeBackAsPrinted) {
  if (!poppler_installed()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDir dir;
  // These are CP437 bytes: a box of double lines around "Café", then shades and the solid block,
  // the pound sign and the sharp s. The literal is broken before "12" because those digits would
  // be read as part of the \x9C escape.
  const std::string printed =
      "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n\xBA Caf\x82 \xBA\r\n\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC"
      "\r\n\xB0\xB1\xB2\xDB \x9C"
      "12 \xE1\r\n";
  const std::string pdf = print_job(dir.file("chars.pdf"), printed);
  const auto placed = pdf_words(pdf);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], words_of(plain_pages(printed)[0]));
  EXPECT_EQ(placed[0].at({1, 2}), "Café");
  EXPECT_EQ(placed[0].at({0, 0}), "╔══════╗");
}

// ---- The page's margin ---------------------------------------------------------------

// The characters that reach furthest fill a whole form: the solid block
// fills its cell and beyond, box strokes meet the lines above and below,
// descenders go below the line. Drawn at 144 dots an inch, no dot of ink
// lies within a quarter inch of the paper's edge, and the form still takes
// the page.
TEST(PdfPage, EveryCharacterOfAFullFormStaysAQuarterInchInsideThePapersEdge) {
  if (!poppler_installed()) GTEST_SKIP() << "poppler-utils is not installed";
  std::string printed;
  for (int line = 0; line < 66; ++line) {
    printed += line == 1    ? std::string(80, '\xBA')
               : line == 64 ? std::string(40, 'g') + std::string(40, '_')
               : line == 65 ? std::string(80, '\xC5')
                            : std::string(80, '\xDB');
    printed += "\r\n";
  }
  TempDir dir;
  const std::string pdf = print_job(dir.file("full.pdf"), printed);
  // A grey map: "P5", width, height, 255, then a byte a dot, row by row.
  const std::string map = command_output("pdftoppm -r 144 -gray '" + pdf + "' | cat");
  std::istringstream in(map);
  std::string magic;
  int width = 0, height = 0, top = 0;
  in >> magic >> width >> height >> top;
  // Takes just the one whitespace byte that ends the header. Skipping whitespace in general could
  // also eat the first dots, whose values may equal a blank or a line end.
  in.get();
  ASSERT_EQ(magic, "P5");
  ASSERT_EQ(width, 1224);  // 8.5 inches
  ASSERT_EQ(height, 1584);
  const std::string dots = map.substr(static_cast<std::size_t>(in.tellg()));
  // A second page would add another map behind the first, so equal sizes also show that 66 full
  // lines stay on one sheet.
  ASSERT_EQ(dots.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The bounds start inside out so that the first dot of ink sets all four. A blank page would
  // leave them so and pass the margin checks, but fail the height check, where last - first would
  // be negative.
  int left = width, right = -1, first = height, last = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Anything darker than white counts as ink, the pale grey of smoothed edges included. The
      // cast matters where char is signed, since 255 would otherwise read as -1.
      if (static_cast<unsigned char>(dots[static_cast<std::size_t>(y * width + x)]) == 255)
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
      first = std::min(first, y);
      last = std::max(last, y);
    }
  }
  constexpr int kQuarterInch = 36;
  EXPECT_GE(left, kQuarterInch);
  // right is the last inked dot itself, so it may be at most 1224 - 36 - 1 = 1187, which leaves 36
  // white dots beside it.
  EXPECT_LT(right, width - kQuarterInch);
  EXPECT_GE(first, kQuarterInch);
  EXPECT_LT(last, height - kQuarterInch);
  // 66 lines and 80 columns fill nearly all that is left.
  EXPECT_GT(last - first, static_cast<int>(2 * 66 * pdf_page::kLineHeight));
  // At 144 dots an inch a point is 2 dots, hence the factor. Ink exactly N dots wide gives right -
  // left = N - 1, and taking off 2 lets that pass the strict comparison.
  EXPECT_GT(right - left, static_cast<int>(2 * 80 * pdf_page::kColumnWidth) - 2);
}

TEST(PdfPage, LinesAndColumnsKeepThePrintersProportionsCentredOnThePage) {
  // Only the ratio is fixed, 5 to 3, so the grid can shrink to make room for the margins without
  // changing the characters' spacing in shape. The next two checks hold because left and right
  // margins are equal, as are top and bottom.
  EXPECT_DOUBLE_EQ(pdf_page::kLineHeight / pdf_page::kColumnWidth, 12 / 7.2);
  EXPECT_DOUBLE_EQ(pdf_page::kLeft * 2 + 80 * pdf_page::kColumnWidth, pdf_page::kWidth);
  EXPECT_DOUBLE_EQ(pdf_page::kTop * 2 + 66 * pdf_page::kLineHeight, pdf_page::kHeight);
}

// ---- Files and folders -------------------------------------------------------------

TEST(PdfDestination, PdfPathsAndFoldersAreTheDestinationsThatTakePdf) {
  TempDir dir;
  // A destination counts as PDF by its ending in either case, by a closing slash even if the
  // folder does not exist yet, or by being an existing folder. A command that merely mentions PDF
  // does not count.
  for (const auto& [destination, pdf] :
       std::vector<std::pair<std::string, bool>>{{dir.file("a.pdf"), true},
                                                 {dir.file("A.PDF"), true},
                                                 {dir.file("out") + "/", true},
                                                 {dir.path(), true},
                                                 {dir.file("a.txt"), false},
                                                 {"|lp -d PDF", false},
                                                 {"", false},
                                                 {"/dev/null", false}}) {
    EXPECT_EQ(PdfPrinter::is_pdf_destination(destination), pdf) << destination;
  }
}

TEST(PdfDestination, AFileNameInUseGetsTheNextNumberAndNothingIsOverwritten) {
  TempDir dir;
  // With statements-2.pdf taken beforehand, the three jobs get the plain name, then 3, then 4:
  // numbers in use are passed over.
  const std::string path = dir.file("statements.pdf");
  { std::ofstream(dir.file("statements-2.pdf")) << "KEEP"; }
  print_job(path, "FIRST\r\n");
  print_job(path, "SECOND\r\n");
  print_job(path, "THIRD\r\n");
  // The plain name comes last in the sorted list because a hyphen sorts before a full stop.
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"statements-2.pdf", "statements-3.pdf",
                                                            "statements-4.pdf", "statements.pdf"}));
  EXPECT_EQ(read_file(dir.file("statements-2.pdf")), "KEEP");
  if (poppler_installed()) {
    EXPECT_NE(command_output("pdftotext '" + dir.file("statements-4.pdf") + "' -").find("THIRD"),
              std::string::npos);
  }
}

TEST(PdfDestination, AFolderGetsOneFilePerJobNamedByDateTimeAndReport) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  DestinationPrinter port(folder);
  // One printer runs all four jobs, so each needs its own name. The empty one becomes "print", and
  // "Past Due/Notices" becomes "past-due-notices", so its slash cannot point into another folder.
  for (const char* name : {"statements", "statements", "", "Past Due/Notices"}) {
    port.name_job(name);
    ASSERT_EQ(port.send("PAGE\r\n"), 0);
    port.name_job("too-late");  // the running job keeps its name
    ASSERT_EQ(port.end_job(), 0);
  }
  ASSERT_EQ(port.end_job(), 0);  // a job without bytes makes no file
  const auto names = files_in(dir.path());
  ASSERT_EQ(names.size(), 4u);
  // The optional digit at the end allows for the two "statements" jobs falling in the same second,
  // when the later one needs a number.
  const std::regex pattern(R"(RENTORA-20\d{6}-\d{6}-[a-z-]+(-\d)?\.pdf)");
  std::map<std::string, int> reports;
  for (const auto& n : names) {
    EXPECT_TRUE(std::regex_match(n, pattern)) << n;
    // Cutting off the date, the time and such a number leaves the report's name, so both
    // "statements" files count under one key whatever the clock showed.
    ++reports[std::regex_replace(n, std::regex(R"(^RENTORA-\d{8}-\d{6}-|(-\d)?\.pdf$)"), "")];
  }
  EXPECT_EQ(reports,
            (std::map<std::string, int>{{"statements", 2}, {"print", 1}, {"past-due-notices", 1}}));
}

TEST(PdfDestination, AJobOfControlBytesOnlyLeavesNoFile) {
  TempDir dir;
  DestinationPrinter port(dir.file("x.pdf"));
  // ESC E prints nothing, so there is no page to write even though bytes were sent.
  ASSERT_EQ(port.send("\x1b\x45"), 0);
  ASSERT_EQ(port.end_job(), 0);
  EXPECT_TRUE(files_in(dir.path()).empty());
}

TEST(PdfDestination, AFolderThatCannotBeWrittenIsAPrinterNotThere) {
  TempDir dir;
  { std::ofstream(dir.file("plain")) << "x"; }
  for (const std::string& destination :
       {dir.file("missing") + "/", dir.file("missing/job.pdf"), dir.file("plain") + "/"}) {
    DestinationPrinter port(destination);
    // One line is enough to fail: the destination is tried before a form is finished, so the
    // operator's error comes at the first print. Ending the job afterwards returns 0, as nothing
    // of it remains.
    EXPECT_EQ(port.send("LINE\r\n"), error::kDeviceUnavailable) << destination;
    EXPECT_EQ(port.end_job(), 0) << destination;
  }
  // Root is not held back by permission bits and could write into a folder of mode 0500, so this
  // part runs only for other users.
  if (::geteuid() != 0) {
    const std::string locked = dir.file("locked");
    ::mkdir(locked.c_str(), 0500);
    DestinationPrinter port(locked);
    EXPECT_EQ(port.send("LINE\r\n"), error::kDeviceUnavailable);
  }
}

// ---- Pages written as the job goes ------------------------------------------------

// A form of `lines` numbered lines ended by a form feed.
std::string form_of(int number, int lines = 60) {
  std::string form;
  for (int i = 0; i < lines; ++i) form += "FORM " + std::to_string(number) + " LINE\r\n";
  // Sixty lines leave room on the form, so it is this feed that ends it. With 66 lines the form
  // would end by itself and the feed would fall on a fresh one.
  return form + "\f\r\n";
}

std::uintmax_t size_of(const std::string& path) {
  // With an error code passed in, file_size does not throw; on failure it returns the largest
  // value of its type.
  std::error_code ignored;
  return std::filesystem::file_size(path, ignored);
}

// Each form is drawn and written when it is finished, under a temporary
// name beside the file; the job's end puts the file in place whole.
TEST(PdfStreaming, EachFinishedFormIsWrittenAtOnceAndTheFileTakesItsNameAtTheEnd) {
  TempDir dir;
  DestinationPrinter port(dir.path() + "/");
  port.name_job("statements");
  std::vector<std::uintmax_t> sizes;
  for (int form = 1; form <= 3; ++form) {
    ASSERT_EQ(port.send(form_of(form)), 0);
    const auto names = files_in(dir.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].ends_with("-statements.pdf.part")) << names[0];
    // The size is read while the job is still open, so it shows only what has already left the
    // program's buffers.
    sizes.push_back(size_of(dir.file(names[0])));
  }
  EXPECT_LT(sizes[0], sizes[1]) << "the second page was written with its form";
  EXPECT_LT(sizes[1], sizes[2]) << "the third page was written with its form";
  ASSERT_EQ(port.end_job(), 0);
  const auto names = files_in(dir.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].ends_with("-statements.pdf")) << names[0];
  if (poppler_installed()) {
    EXPECT_EQ(pdf_pages(dir.file(names[0])), 3);
  }
}

// A job given up leaves no file, finished or not.
TEST(PdfStreaming, AJobGivenUpLeavesNoFile) {
  TempDir dir;
  for (const std::string& destination : {dir.path() + "/", dir.file("statements.pdf")}) {
    DestinationPrinter port(destination);
    ASSERT_EQ(port.send(form_of(1) + form_of(2)), 0);
    port.drop_job();
    EXPECT_TRUE(files_in(dir.path()).empty()) << destination;
    ASSERT_EQ(port.end_job(), 0) << "nothing is left of the job";
    EXPECT_TRUE(files_in(dir.path()).empty()) << destination;
  }
}

// A file that cannot be written part-way (here past the file-size limit,
// a full disk) is removed; the retry writes the whole job again.
TEST(PdfStreaming, AFailedPageRemovesThePartialFileAndTheRetryWritesTheWholeJob) {
  TempDir dir;
  // The limit holds for a whole process, and going past it raises a signal that ends the process
  // by default. The child keeps both away from the test program, and r.exited shows that the
  // printer survived the signal.
  const auto r = testing::in_child([&] {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard one stays, so the child may raise the soft limit
    // again for the retry.
    limit.rlim_cur = 20000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    DestinationPrinter port(dir.file("job.pdf"));
    int code = 0;
    int form = 0;
    while (code == 0 && form < 200) code = port.send(form_of(++form));
    // The 1 or 0 tells whether at least two forms went through before the failure, so a job that
    // failed at once would not pass as one failing part-way.
    std::string report = std::to_string(code) + " after " + std::to_string(form > 2) + " ";
    report += std::to_string(files_in(dir.path()).size()) + " ";
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Sends only the form that failed. The forms accepted before it are not sent again, so the
    // printer must have kept them to write the whole job anew.
    report += std::to_string(port.send(form_of(form))) + " ";
    report += std::to_string(port.end_job()) + " " + std::to_string(form);
    return report;
  });
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
  // The failure, past the first forms; no file left; the retry and the end.
  const int forms = std::stoi(r.output.substr(r.output.rfind(' ')));
  // In order: the code, 1 for a failure past the second form, 0 files left, 0 from the repeated
  // send, 0 from the end, and the number of forms, which must also be the page count.
  EXPECT_EQ(r.output, std::to_string(error::kDiskFull) + " after 1 0 0 0 " + std::to_string(forms));
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"job.pdf"});
  if (poppler_installed()) {
    EXPECT_EQ(pdf_pages(dir.file("job.pdf")), forms);
  }
}

// ---- A destination that writes at the end of the job ------------------------------

// Fails the first `failures` ends of a job with `code`.
struct FailingEnd : CapturePrinter {
  int failures = 0;
  int dropped = 0;
  // A failing end does not reach the base class, so no job is captured until the failures are used
  // up.
  int end_job() override {
    if (failures > 0) {
      --failures;
      return error::kDiskFull;
    }
    return CapturePrinter::end_job();
  }
  void drop_job() override { ++dropped; }
};

// Returning from on_error lets the printer try again, while throwing gives the job up; codes keeps
// one entry for each failed attempt.
struct Counting : ErrorHandler {
  std::vector<int> codes;
  bool give_up = false;
  void on_error(const RuntimeError& e) override {
    codes.push_back(e.code);
    if (give_up) throw e;
  }
};

TEST(PdfJobEnd, AFailureAtTheEndOfAJobIsRaisedThereARetryWritesItAgainAGiveUpDropsIt) {
  FailingEnd port;
  Counting errors;
  Printer printer{port, errors};
  // Two failures mean three attempts: two codes are recorded, the third attempt succeeds, and the
  // text is captured as one job with nothing dropped.
  port.failures = 2;
  printer.print_line("TOTAL");
  printer.end_job();
  EXPECT_EQ(errors.codes, (std::vector<int>{error::kDiskFull, error::kDiskFull}));
  EXPECT_EQ(port.jobs().size(), 1u);
  EXPECT_EQ(port.dropped, 0);

  errors.give_up = true;
  port.failures = 1;
  printer.print_line("AGAIN");
  // The handler's throw passes out through end_job, and the job must have been dropped once on the
  // way.
  EXPECT_THROW(printer.end_job(), RuntimeError);
  EXPECT_EQ(port.dropped, 1);
}

// ---- Tenant documents filed on their own ----------------------------------------

TenantDocument document_of(const std::string& name_in_file, std::optional<float> balance = {}) {
  // The day and number show as 20270102-P0012 in the file's name but as 2027-01-02 and 12 in the
  // index. The file's name uses name_in_file, the index row tenant_name.
  TenantDocument d;
  d.kind = "invoice";
  d.day = 20270102;
  d.number = 12;
  d.tenant_name = "MARY SMITH";
  d.name_in_file = name_in_file;
  d.tenant_address = "101 ELM STREET";
  d.tenant_city_st_zip = "SPRINGFIELD IL 62701";
  d.balance = balance;
  return d;
}

// Files a document of `bytes`: the end's code.
int file_document(PdfPrinter& port, const TenantDocument& d, const std::string& bytes) {
  port.begin_document(d);
  // A failed send returns at once and leaves the document open, so the caller still has to end or
  // drop it.
  if (const int code = port.send(bytes)) return code;
  return port.end_document();
}

// The name that document_of("SMITH MARY") leads to when it is free: day, number, name with its
// blank as a hyphen, then kind.
const std::string kMary = "20270102-P0012-SMITH-MARY-invoice.pdf";

TEST(PdfDocuments, EachIsAFileOfItsOwnAndWhatIsPrintedOutsideThemIsTheJobsFile) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  PdfPrinter port(folder);
  port.file_each_document();
  ASSERT_TRUE(port.files_documents());
  // A job of documents with only empty forms between them makes no file of its own.
  port.name_job("invoices");
  ASSERT_EQ(file_document(port, document_of("SMITH MARY"), form_of(1) + form_of(2)), 0);
  // These blank lines make a form with lines but no text, which must not give the job a file of
  // its own.
  ASSERT_EQ(port.send("\r\n\r\n\f\r\n"), 0);
  ASSERT_EQ(file_document(port, document_of("JONES ANN"), form_of(3)), 0);
  ASSERT_EQ(port.end_job(), 0);
  EXPECT_EQ(files_in(dir.path()),
            (std::vector<std::string>{"20270102-P0012-JONES-ANN-invoice.pdf", kMary, "index.csv"}));
  // A job that prints outside its documents keeps that in its own file.
  port.name_job("listing");
  ASSERT_EQ(port.send(form_of(4)), 0);
  ASSERT_EQ(file_document(port, document_of("LEE BO"), form_of(5)), 0);
  ASSERT_EQ(port.send("TOTAL 2\r\n"), 0);
  ASSERT_EQ(port.end_job(), 0);
  const auto names = files_in(dir.path());
  // The three files of the first job plus LEE BO's and the listing. Digits sort before capitals
  // and capitals before small letters, so the listing stands at index 3, just before index.csv.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_TRUE(names[3].starts_with("RENTORA-") && names[3].ends_with("-listing.pdf")) << names[3];
  if (poppler_installed()) {
    EXPECT_EQ(pdf_pages(dir.file(kMary)), 2);
    EXPECT_EQ(pdf_pages(dir.file("20270102-P0012-LEE-BO-invoice.pdf")), 1);
    const auto job = testing::pdf_text_lines(dir.file(names[3]));
    ASSERT_EQ(job.size(), 2u);
    // The feed of form 4 ended the first page, so the total opens the second. The document printed
    // between them must not appear here.
    EXPECT_EQ(job[1], std::vector<std::string>{"TOTAL 2"});
  }
}

TEST(PdfDocuments, ANameInUseGetsTheNextNumberAndTheIndexNamesTheFileWritten) {
  TempDir dir;
  { std::ofstream(dir.file(kMary)) << "KEEP"; }
  PdfPrinter port(dir.path());
  port.file_each_document();
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(file_document(port, document_of("SMITH MARY"), form_of(i)), 0);
  ASSERT_EQ(port.end_job(), 0);
  EXPECT_EQ(
      files_in(dir.path()),
      (std::vector<std::string>{"20270102-P0012-SMITH-MARY-invoice-2.pdf",
                                "20270102-P0012-SMITH-MARY-invoice-3.pdf", kMary, "index.csv"}));
  EXPECT_EQ(read_file(dir.file(kMary)), "KEEP");
  // The first row is the header. The others must carry the numbered names really used, not the
  // name that was taken.
  const auto rows = split(read_file(dir.file("index.csv")), '\n');
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].starts_with("20270102-P0012-SMITH-MARY-invoice-2.pdf,")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("20270102-P0012-SMITH-MARY-invoice-3.pdf,")) << rows[2];
}

TEST(PdfDocuments, OnlyAFolderFilesThemAPdfPathStaysOneFilePerJob) {
  TempDir dir;
  PdfPrinter port(dir.file("run.pdf"));
  // On a path to a single PDF the request has no effect, and files_documents is how a caller can
  // tell.
  port.file_each_document();
  EXPECT_FALSE(port.files_documents());
  EXPECT_FALSE(DestinationPrinter(dir.file("run.pdf")).files_documents());
  EXPECT_FALSE(DestinationPrinter(dir.file("run.txt")).files_documents());
  DestinationPrinter folder(dir.path());
  EXPECT_FALSE(folder.files_documents()) << "not unless asked";
  folder.file_each_document();
  EXPECT_TRUE(folder.files_documents());
}

// The row is written after the file is in place; when it cannot be, the
// file is taken away again, and the retry files the whole document anew.
TEST(PdfDocuments, AnIndexThatCannotBeWrittenLeavesNoFileAndTheRetryFilesTheDocumentWhole) {
  TempDir dir;
  const std::string index = dir.file("index.csv");
  ::mkdir(index.c_str(), 0700);  // no file can be made under its name
  PdfPrinter port(dir.path());
  port.file_each_document();
  port.begin_document(document_of("SMITH MARY"));
  ASSERT_EQ(port.send(form_of(1)), 0);
  ASSERT_EQ(port.send(form_of(2)), 0);
  EXPECT_EQ(port.end_document(), error::kDeviceUnavailable);
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"index.csv"});
  // Ending again without sending anything shows that the printer keeps the document's bytes after
  // a failed end.
  EXPECT_EQ(port.end_document(), error::kDeviceUnavailable) << "still failing";
  ::rmdir(index.c_str());
  ASSERT_EQ(port.end_document(), 0);
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{kMary, "index.csv"}));
  // The header and one row: the two failed attempts must leave no rows behind.
  EXPECT_EQ(split(read_file(index), '\n').size(), 2u);
  if (poppler_installed()) {
    EXPECT_EQ(pdf_pages(dir.file(kMary)), 2);
  }
}

TEST(PdfDocuments, ADocumentDroppedOrLeftOpenAtTheJobsEndLeavesNothing) {
  TempDir dir;
  PdfPrinter port(dir.path());
  port.file_each_document();
  port.begin_document(document_of("SMITH MARY"));
  // PART leaves a form unfinished after a finished one, so both the page already written and the
  // text still held have to be discarded.
  ASSERT_EQ(port.send(form_of(1) + "PART"), 0);
  port.drop_document();
  EXPECT_TRUE(files_in(dir.path()).empty());
  port.begin_document(document_of("SMITH MARY"));
  ASSERT_EQ(port.send(form_of(1) + "PART"), 0);
  EXPECT_EQ(files_in(dir.path()).size(), 1u) << "the document's file being written";
  // The job's end does not complete an open document; it discards it and still returns 0.
  ASSERT_EQ(port.end_job(), 0);
  EXPECT_TRUE(files_in(dir.path()).empty());
  port.begin_document(document_of("SMITH MARY"));
  ASSERT_EQ(port.send(form_of(1)), 0);
  port.drop_job();
  EXPECT_TRUE(files_in(dir.path()).empty());
}

// ---- The index of the documents ---------------------------------------------------

TEST(DocumentIndexRows, AreInTheExportsCsvForms) {
  TenantDocument d = document_of("", -1234.5f);
  EXPECT_EQ(
      DocumentIndex::row("a.pdf", d),
      "a.pdf,2027-01-02,12,MARY SMITH,101 ELM STREET,SPRINGFIELD IL 62701,invoice,-1234.50\r\n");
  // Quotes and commas quoted, a formula guarded, PC characters as UTF-8,
  // no balance an empty field, a balance that prints as zero unsigned.
  d.tenant_name = "SMITH, \"BUD\" JOS\x82";
  d.tenant_address = "=HYPERLINK(\"x\")";
  d.tenant_city_st_zip = "";
  d.balance.reset();
  // The comma and quotes put the name in quotes with its own quotes doubled. The address gets an
  // apostrophe before its equals sign so that a spreadsheet takes it as text. The empty city and
  // balance still keep their commas.
  EXPECT_EQ(DocumentIndex::row("a.pdf", d),
            "a.pdf,2027-01-02,12,\"SMITH, \"\"BUD\"\" "
            "JOS\xC3\xA9\",\"'=HYPERLINK(\"\"x\"\")\",,invoice,\r\n");
  // Rounded to two places this would print as -0.00, so the sign has to go.
  d.balance = -0.004f;
  EXPECT_TRUE(DocumentIndex::row("a.pdf", d).ends_with(",invoice,0.00\r\n"));
}

TEST(DocumentIndexFile, GetsItsHeaderOnceWhenItIsNew) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  const TenantDocument d = document_of("");
  // A new object for each row means that the choice to write the header must rest on the file, not
  // on something remembered between calls.
  ASSERT_EQ(DocumentIndex(folder).append("a.pdf", d), 0);
  ASSERT_EQ(DocumentIndex(folder).append("b.pdf", d), 0);
  EXPECT_EQ(read_file(dir.file("index.csv")), std::string(DocumentIndex::kHeader) +
                                                  DocumentIndex::row("a.pdf", d) +
                                                  DocumentIndex::row("b.pdf", d));
  // An index.csv that holds rows already is only appended to.
  TempDir other;
  { std::ofstream(other.file("index.csv")) << "OLD\r\n"; }
  // The old file has no header and gets none: being non-empty is enough, whatever it holds.
  ASSERT_EQ(DocumentIndex(other.path() + "/").append("a.pdf", d), 0);
  EXPECT_EQ(read_file(other.file("index.csv")), "OLD\r\n" + DocumentIndex::row("a.pdf", d));
}

}  // namespace
}  // namespace rentora
