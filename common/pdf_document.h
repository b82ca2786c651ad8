#pragma once
// One PDF document written page by page: each printed form is drawn and
// written out as soon as it is added, so that only the page being drawn is
// held. The pages are US Letter, laid out as the office printer prints a
// form (80 columns at 10 characters an inch, 66 lines at 6 lines an inch)
// reduced to 94% and centred, so that every character, the box-drawing
// strokes included, stays at least a quarter inch inside the paper's edge,
// where office laser printers print. The font is DejaVu Sans Mono, embedded,
// which has every character of the PC set.
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rentora {

namespace pdf_page {
inline constexpr double kWidth = 612;                 // 8.5 inches, in points
inline constexpr double kHeight = 792;                // 11 inches
inline constexpr double kScale = 0.94;                // of the printer's own form
inline constexpr double kColumnWidth = 7.2 * kScale;  // 10 characters an inch, reduced
inline constexpr double kLineHeight = 12 * kScale;    // 6 lines an inch, reduced
// Where column 1 of line 1 stands: the 80 x 66 form centred on the page.
inline constexpr double kLeft = (kWidth - 80 * kColumnWidth) / 2;
inline constexpr double kTop = (kHeight - 66 * kLineHeight) / 2;
// The least room left between anything drawn and the paper's edge.
inline constexpr double kMargin = 18;  // a quarter inch
}  // namespace pdf_page

class PdfDocument {
 public:
  // A document titled `title`, written to `fd` (which stays the caller's).
  PdfDocument(int fd, std::string_view title);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Draws a form's lines (PC characters) as the next page and writes it
  // out. 0, or the error code of the failure; after one the document is
  // lost and only to be given up.
  int add_page(const std::vector<std::string>& lines);
  // Writes what ends the document (fonts, page tree). 0, or the error code.
  int finish();
  int pages() const { return pages_; }

  // Where cairo writes the document as it goes.
  struct Output {
    int fd = -1;
    int error = 0;  // errno of a failed write
  };

 private:
  int failure() const;

  Output out_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int pages_ = 0;
};

}  // namespace rentora
