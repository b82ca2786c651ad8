/*
 * Sets up an office in a temporary directory, runs dialogues against it and reads back what they
 * left behind. Dialogues act on the session, while the checks look at the recorded screens, the
 * captured printer bytes and the data files, which are read afresh from disk at each call. The
 * company record has to be written before the settings are loaded from it.
 */
#include "support/harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "common/layouts.h"
#include "common/text.h"
#include "rentormn/frame/startup.h"

namespace rentora::testing {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/rentora-test-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so the template must be writable and holds the
  // real path afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void RecordingDisplay::present(const Screen& screen) {
  // Compares with the last frame only, so a screen that comes back after a different one is
  // recorded again.
  if (frames_.empty() || !(frames_.back() == screen)) frames_.push_back(screen);
}

bool RecordingDisplay::saw(const std::string& text) const {
  for (const Screen& f : frames_) {
    for (int r = 1; r <= Screen::kRows; ++r) {
      if (f.row_utf8(r).find(text) != std::string::npos) return true;
    }
  }
  return false;
}

bool RecordingDisplay::saw_row(int r, const std::string& text) const {
  for (const Screen& f : frames_) {
    if (text::trim_right(f.row_utf8(r)) == text) return true;
  }
  return false;
}

std::vector<const Screen*> RecordingDisplay::frames_with(int r, const std::string& start) const {
  std::vector<const Screen*> found;
  for (const Screen& f : frames_) {
    // The pointers point into frames_, so they hold only until present() adds another frame.
    if (text::starts_with(f.row_utf8(r), start)) found.push_back(&f);
  }
  return found;
}

std::string RecordingDisplay::row(int r) const {
  return frames_.empty() ? std::string() : text::trim_right(frames_.back().row_utf8(r));
}

TestOffice::TestOffice(int capacity) {
  CompanyFields c;
  c.PropertyCapacity = capacity;
  build.company(c);
  load_settings();
}

TestOffice::TestOffice(NoCompany) {}

void TestOffice::load_settings() { load_company_file(s); }

bool TestOffice::run(const std::function<void()>& dialogue) {
  try {
    dialogue();
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

std::string TestOffice::row(int r) const {
  return text::trim_right(s.con.screen().row_utf8(r));
}

std::vector<std::uint8_t> TestOffice::bytes(const std::string& file) const {
  std::ifstream in(dir.file(file), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

Record TestOffice::record(const std::string& file, std::size_t length, long n) const {
  const auto all = bytes(file);
  Record r(length);
  // Records are numbered from 1: with a length of 100, record 3 starts at byte 200. The loop stops
  // at the end of the file, so a short or missing record keeps the rest of the new Record as
  // constructed.
  const std::size_t off = static_cast<std::size_t>(n - 1) * length;
  for (std::size_t i = 0; i < length && off + i < all.size(); ++i) r.data()[i] = all[off + i];
  return r;
}

Record TestOffice::tenant(long n) const { return record("RNNAMEFL.DAT", tenant::kLength, n); }
Record TestOffice::ledger_line(long n) const { return record("RNLDGRFL.DAT", ledger::kLength, n); }
Record TestOffice::message_record(long n) const {
  return record("RNMESGFL.DAT", message::kLength, n);
}

std::string TestOffice::printed() const {
  std::string out;
  const std::string& b = printer.bytes();
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Only a carriage return directly before a line feed is dropped; a lone one stays visible to
    // the test.
    if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') continue;
    out.push_back(b[i]);
  }
  return out;
}

std::vector<std::string> TestOffice::printed_lines() const {
  std::vector<std::string> lines;
  std::istringstream in(printed());
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string golden(const std::string& name) {
  const std::string path = std::string(RENTORA_GOLDEN_DIR) + "/" + name;
  // read_file returns an empty string for a missing file, so without this check a missing page
  // would look like an empty one.
  if (!std::filesystem::exists(path)) throw std::runtime_error("missing golden file " + name);
  return read_file(path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace rentora::testing
