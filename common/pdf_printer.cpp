#include "common/pdf_printer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <ft2build.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <ctime>

#include "common/cp437.h"
#include "common/page_position.h"

namespace rentora {

namespace {

constexpr double kPageWidth = 612;                                      // 8.5 inches in points
constexpr double kPageHeight = 792;                                     // 11 inches
constexpr double kLeftMargin = 18;                                      // a quarter inch
constexpr double kColumnWidth = 7.2;                                    // 10 characters an inch
constexpr double kLineHeight = kPageHeight / PagePosition::kFormLines;  // 6 lines an inch
// The baseline stands this far below the top of its line: capitals and
// descenders fit the line, box-drawing strokes meet those of the next.
constexpr double kBaseline = 9.6;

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

cairo_status_t append_pdf(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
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
  std::string utf8;
  for (const char c : line)
    cp437::append_utf8(utf8, cp437::to_unicode(static_cast<std::uint8_t>(c)));
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), kLeftMargin, baseline,
                                       utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  if (static_cast<std::size_t>(count) == line.size()) {
    // Spaces are left out: each word stands at its columns.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      if (line[static_cast<std::size_t>(i)] == ' ') continue;
      glyphs[kept] = glyphs[i];
      glyphs[kept].x = kLeftMargin + kColumnWidth * i;
      ++kept;
    }
    count = kept;
  }
  cairo_show_glyphs(cr, glyphs, count);
  cairo_glyph_free(glyphs);
}

bool ends_with_pdf(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".pdf";
}

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int pdf_error_code(int e) {
  // A PDF is a file on a disk: a disk that cannot take it is full; a folder
  // that cannot be written, or is missing, is a printer that is not there.
  if (e == ENOSPC || e == EDQUOT || e == EFBIG) return disk_error_code(e);
  if (e == EROFS || e == ENAMETOOLONG || e == ELOOP) return error::kDeviceUnavailable;
  return printer_error_code(e);
}

// A report name as part of a file name: lower-case letters, digits and "-".
std::string file_name_part(std::string_view name) {
  std::string part;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (keep) {
      part += c;
    } else if (!part.empty() && part.back() != '-') {
      part += '-';
    }
  }
  while (!part.empty() && part.back() == '-') part.pop_back();
  return part.empty() ? "print" : part;
}

}  // namespace

std::vector<std::vector<std::string>> printed_forms(std::string_view printed) {
  std::vector<std::vector<std::string>> forms;
  std::vector<std::string> form;
  std::string line;
  std::size_t column = 0;
  bool after_form_feed = false;
  const auto end_line = [&] {
    form.push_back(std::move(line));
    line.clear();
    column = 0;
    if (form.size() == static_cast<std::size_t>(PagePosition::kFormLines)) {
      forms.push_back(std::move(form));
      form.clear();
    }
  };
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const char c = printed[i];
    switch (c) {
      case '\x1B':
        ++i;  // the command byte
        break;
      case '\r':
        column = 0;
        break;
      case '\n':
        if (after_form_feed && line.empty()) {
          after_form_feed = false;
        } else {
          end_line();
        }
        break;
      case '\f':
        // Text on the line before the form feed prints on the form it ejects.
        if (!line.empty()) end_line();
        if (!form.empty()) {
          forms.push_back(std::move(form));
          form.clear();
        }
        column = 0;
        after_form_feed = true;
        break;
      default:
        after_form_feed = false;
        if (line.size() <= column) line.resize(column + 1, ' ');
        // A character struck over another (after a lone carriage return)
        // leaves the first one standing.
        if (line[column] == ' ') line[column] = c;
        ++column;
        break;
    }
  }
  if (!line.empty()) end_line();
  if (!form.empty()) forms.push_back(std::move(form));
  return forms;
}

std::string pdf_of_forms(const std::vector<std::vector<std::string>>& forms,
                         std::string_view title) {
  std::string out;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_pdf, &out, kPageWidth, kPageHeight);
  const std::string title_text(title);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title_text.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Rentora");
  cairo_t* cr = cairo_create(surface);
  set_column_font(cr);
  for (const auto& form : forms) {
    for (std::size_t n = 0; n < form.size(); ++n) {
      draw_line(cr, form[n], kLineHeight * static_cast<double>(n) + kBaseline);
    }
    cairo_show_page(cr);
  }
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!drawn || !finished) out.clear();
  return out;
}

// ---- The destination ---------------------------------------------------------

bool PdfPrinter::is_pdf_destination(const std::string& destination) {
  if (destination.empty() || destination[0] == '|') return false;
  if (!ends_with_pdf(destination) && destination.back() != '/' && !is_folder(destination)) {
    return false;
  }
  // Nothing is ever created in the device directory: such a path stays a
  // device path (and a device that is not there).
  const std::string entry = ends_with_pdf(destination)  ? destination
                            : destination.back() == '/' ? destination + "x"
                                                        : destination + "/x";
  return !in_device_directory(entry);
}

PdfPrinter::PdfPrinter(std::string destination) : destination_(std::move(destination)) {
  folder_ = !ends_with_pdf(destination_);
  if (folder_ && destination_.back() != '/') destination_ += '/';
}

PdfPrinter::~PdfPrinter() {
  if (end_job() != 0) drop_job();
}

void PdfPrinter::name_job(std::string_view name) {
  if (fd_ < 0) name_ = name;
}

int PdfPrinter::take_file() {
  std::string stem;
  if (folder_) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    stem = destination_ + "RENTORA-" + stamp + "-" + file_name_part(name_);
  } else {
    stem = destination_.substr(0, destination_.size() - 4);
  }
  const std::string extension = folder_ ? ".pdf" : destination_.substr(destination_.size() - 4);
  // The first free name: the file is created here, so that no other job
  // (of this program or another) can take it.
  for (int n = 1; n < 10000; ++n) {
    std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0660);
    if (fd >= 0) {
      fd_ = fd;
      path_ = std::move(path);
      return 0;
    }
    if (errno != EEXIST) return pdf_error_code(errno);
  }
  return error::kDeviceUnavailable;
}

int PdfPrinter::send(std::string_view bytes) {
  if (fd_ < 0) {
    if (const int code = take_file()) return code;
  }
  job_.append(bytes);
  return 0;
}

int PdfPrinter::end_job() {
  if (fd_ < 0 && job_.empty()) {
    forget_job();
    return 0;
  }
  // A file lost at a failed close is taken afresh for the retry.
  if (fd_ < 0) {
    if (const int code = take_file()) return code;
  }
  const auto forms = printed_forms(job_);
  if (forms.empty()) {
    // Nothing printed (control bytes only): no empty document is left.
    drop_job();
    return 0;
  }
  const std::string pdf = pdf_of_forms(forms, name_.empty() ? "print" : name_);
  if (pdf.empty()) return error::kDeviceIo;
  // A retry writes the whole file again.
  if (::ftruncate(fd_, 0) != 0) return pdf_error_code(errno);
  std::size_t done = 0;
  while (done < pdf.size()) {
    const ssize_t n = ::pwrite(fd_, pdf.data() + done, pdf.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return pdf_error_code(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd_) != 0 && errno != EINTR) {
    const int e = errno;
    fd_ = -1;
    ::unlink(path_.c_str());
    return pdf_error_code(e);
  }
  fd_ = -1;
  files_.push_back(path_);
  forget_job();
  return 0;
}

void PdfPrinter::drop_job() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
  }
  forget_job();
}

void PdfPrinter::forget_job() {
  job_.clear();
  path_.clear();
  name_.clear();
}

}  // namespace rentora
