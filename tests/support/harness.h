#pragma once
// The test office: a Session on real data files in a fresh temporary
// directory, driven by scripted keys, with a fixed clock, no pauses, a
// captured printer and a file system that can be told to fail.
#include <functional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/display.h"
#include "common/keyboard.h"
#include "common/printer.h"
#include "common/record.h"
#include "rentormn/state/session.h"
#include "support/capture_printer.h"
#include "support/console_forms.h"
#include "support/faulty_file_system.h"
#include "support/fixed_clock.h"
#include "tools/office_builder.h"

namespace rentora::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Keeps every distinct screen the program showed, in order.
class RecordingDisplay : public Display {
 public:
  void present(const Screen& screen) override;
  void bell() override { ++bells_; }
  int bells() const { return bells_; }
  const std::vector<Screen>& frames() const { return frames_; }
  // True when some shown screen had `text` on one of its rows.
  bool saw(const std::string& text) const;
  // True when some shown screen had exactly `text` on row r (trailing spaces
  // removed).
  bool saw_row(int r, const std::string& text) const;
  // The shown screens whose row r begins with `start`, in the order shown.
  std::vector<const Screen*> frames_with(int r, const std::string& start) const;
  // Row r (1-25) of the last shown screen, trailing spaces removed.
  std::string row(int r) const;

 private:
  std::vector<Screen> frames_;
  int bells_ = 0;
};

struct TestOffice {
  // An office with the default company record (capacity 25 unless given)
  // whose settings are loaded into the session, as at start-up.
  explicit TestOffice(int capacity = 25);
  // An office whose CATSETUP.DAT is left as the test writes it; the settings
  // are not loaded.
  struct NoCompany {};
  explicit TestOffice(NoCompany);

  // Runs a dialogue until it returns or the script runs out of keys.
  // Returns true when the dialogue returned by itself.
  bool run(const std::function<void()>& dialogue);
  // Loads the shared settings from CATSETUP.DAT as start-up does.
  void load_settings();

  // Screen row r (1-25) as UTF-8, trailing spaces removed.
  std::string row(int r) const;
  std::string colours(int r) const { return s.con.screen().row_colours(r); }
  std::string screen() const { return s.con.screen().dump(); }

  // The bytes of a data file (empty when missing), and record n of it.
  std::vector<std::uint8_t> bytes(const std::string& file) const;
  Record record(const std::string& file, std::size_t length, long n) const;
  Record tenant(long n) const;          // RNNAMEFL.DAT
  Record ledger_line(long n) const;     // RNLDGRFL.DAT
  Record message_record(long n) const;  // RNMESGFL.DAT

  // The printer output captured so far, with "\r\n" shown as "\n", and the
  // same split into its lines.
  std::string printed() const;
  std::vector<std::string> printed_lines() const;

  TempDir dir;
  ScriptedKeyboard keys;
  RecordingDisplay display;
  RecordedPauses pauses;
  FixedClock clock{Date{2026, 12, 23}, TimeOfDay{10, 30, 15}};
  FaultyFileSystem fs{dir.path()};
  CapturePrinter printer;
  Platform platform{display, keys, pauses, clock, fs, printer};
  Session s{platform};
  OfficeBuilder build{fs};
};

// A golden page file of the tests/golden folder, as its exact bytes.
std::string golden(const std::string& name);

// The whole contents of a file as bytes; empty when it is missing.
std::string read_file(const std::string& path);

// How often `part` stands in `text` (overlapping places counted).
int count_of(const std::string& text, const std::string& part);

}  // namespace rentora::testing
