#pragma once
// Printouts read back (command_output, from child_process.h, runs poppler's
// tools): whether poppler-utils is installed, a PDF's pages, the files
// a destination folder holds.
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

}  // namespace rentora::testing
