#include "common/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <cerrno>

#include "common/cp437.h"
#include "common/errors.h"

namespace rentora {

namespace {

using namespace pdf_page;

// The baseline stands this far below the top of its line: capitals and
// descenders fit the line, box-drawing strokes meet those of the next.
constexpr double kBaseline = 9.6 * kScale;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

void done_face(void* face) {
  FT_Done_Face(static_cast<FT_Face>(face));
}

// DejaVu Sans Mono from its file (the set-up installs it); the font of that
// name through fontconfig when the file is missing. Made once and kept.
cairo_font_face_t* monospace_face() {
  static cairo_font_face_t* const face = [] {
    static FT_Library library = nullptr;
    FT_Face ft = nullptr;
    if ((library != nullptr || FT_Init_FreeType(&library) == 0) &&
        FT_New_Face(library, kFontFile, 0, &ft) == 0) {
      cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(ft, 0);
      static const cairo_user_data_key_t key{};
      if (cairo_font_face_set_user_data(f, &key, ft, done_face) == CAIRO_STATUS_SUCCESS) return f;
      cairo_font_face_destroy(f);
      FT_Done_Face(ft);
    }
    return cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                      CAIRO_FONT_WEIGHT_NORMAL);
  }();
  return face;
}

// Sets the font at the size where a character is one column wide.
void set_column_font(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_font_face(cr, monospace_face());
  cairo_set_font_size(cr, 12);
  cairo_text_extents_t m{};
  cairo_text_extents(cr, "M", &m);
  if (m.x_advance > 0) cairo_set_font_size(cr, 12 * kColumnWidth / m.x_advance);
}

// Draws one printed line; each character stands in its own column.
void draw_line(cairo_t* cr, std::string_view line, double baseline) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (line.empty()) return;
  const std::string utf8 = cp437::to_utf8(line);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), kLeft, baseline, utf8.data(),
                                       static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                       nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  if (static_cast<std::size_t>(count) == line.size()) {
    // Spaces are left out: each word stands at its columns.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      if (line[static_cast<std::size_t>(i)] == ' ') continue;
      glyphs[kept] = glyphs[i];
      glyphs[kept].x = kLeft + kColumnWidth * i;
      ++kept;
    }
    count = kept;
  }
  cairo_show_glyphs(cr, glyphs, count);
  cairo_glyph_free(glyphs);
}

cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<PdfDocument::Output*>(closure);
  while (length > 0) {
    const ssize_t n = ::write(out->fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      out->error = n < 0 ? errno : ENOSPC;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfDocument::PdfDocument(int fd, std::string_view title) {
  out_.fd = fd;
  surface_ = cairo_pdf_surface_create_for_stream(write_out, &out_, kWidth, kHeight);
  const std::string title_text(title);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title_text.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Rentora");
  cr_ = cairo_create(surface_);
  set_column_font(cr_);
}

PdfDocument::~PdfDocument() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

int PdfDocument::failure() const {
  if (cairo_status(cr_) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS) {
    return 0;
  }
  if (out_.error == 0) return error::kDeviceIo;
  // A PDF is a file on a disk: a disk that cannot take it is full; a folder
  // that cannot be written is a printer that is not there.
  const int e = out_.error;
  if (e == ENOSPC || e == EDQUOT || e == EFBIG) return disk_error_code(e);
  return printer_error_code(e);
}

int PdfDocument::add_page(const std::vector<std::string>& lines) {
  if (const int code = failure()) return code;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    draw_line(cr_, lines[n], kTop + kLineHeight * static_cast<double>(n) + kBaseline);
  }
  cairo_show_page(cr_);
  cairo_surface_flush(surface_);
  ++pages_;
  return failure();
}

int PdfDocument::finish() {
  if (const int code = failure()) return code;
  cairo_surface_finish(surface_);
  return failure();
}

}  // namespace rentora
