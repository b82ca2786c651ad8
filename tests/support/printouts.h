#pragma once
// Printouts read back (command_output, from child_process.h, runs poppler's
// tools): whether poppler-utils is installed, a PDF's pages and their text,
// the pages of a plain-file printout, the files a destination folder holds.
#include <string>
#include <vector>

#include "support/child_process.h"

namespace rentora::testing {

// pdfinfo, pdftotext and pdffonts are there; the PDF tests skip without them.
bool poppler_installed();
// The pages of a PDF file as pdfinfo counts them; -1 when it reads none.
int pdf_pages(const std::string& pdf);
// The names of the files in `dir`, sorted.
std::vector<std::string> files_in(const std::string& dir);

// `text` cut at each `at` (the pieces without it).
std::vector<std::string> split(const std::string& text, char at);

// A page of the plain-file printout: its lines, as UTF-8.
using Page = std::vector<std::string>;
// Printed bytes as the plain-file printout (UTF-8, "\n" line ends) cut into
// pages: a form feed ends one, and so does its 66th line.
std::vector<Page> plain_pages(const std::string& printed);
// The lines of a page that hold text, trailing spaces removed and each run
// of spaces told as one (as pdftotext tells a gap between words).
std::vector<std::string> text_lines(const Page& page);
// The text lines of each page of a PDF, from pdftotext -layout.
std::vector<std::vector<std::string>> pdf_text_lines(const std::string& pdf);

}  // namespace rentora::testing
