#pragma once
// The generated offices the benchmarks run on: an office written once per
// size, and one run of the main program on a fresh copy of it, with pauses
// recorded, not waited for, and the screen not kept.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/display.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/printer.h"
#include "rentormn/frame/startup.h"
#include "rentormn/state/session.h"
#include "support/harness.h"
#include "tools/office_builder.h"

namespace rentora::bench {

// An office written once: every property 1..capacity set up with `lines`
// ledger lines, as make_sample_office --capacity N --full --lines K does.
class OfficeTemplate {
 public:
  OfficeTemplate(int capacity, int lines) : capacity_(capacity) {
    PosixFileSystem fs(dir_.path());
    OfficeBuilder b(fs);
    CompanyFields c;
    c.PropertyCapacity = capacity;
    b.company(c);
    b.hold_open(true);
    for (int p = 1; p <= capacity; ++p) {
      TenantFields t;
      t.TenantName = "TENANT " + std::to_string(p);
      t.TenantAddress = std::to_string(100 + p) + " MAIN STREET";
      t.TenantCityStZip = "SPRINGFIELD IL 62704";
      t.MonthlyRent = 450;
      t.OwnerName = "OWNER ONE";
      std::vector<LineFields> l;
      for (int i = 0; i < lines; ++i) {
        l.push_back(i == 0 ? LineFields{0, "STARTING BALANCE", "01-01-26", ""}
                           : LineFields{i % 2 ? -450.0f : 450.0f,
                                        i % 2 ? "RENT CHARGED        " : "RENT PAYMENT        ",
                                        "12-01-26", ""});
      }
      b.property(p, t, l);
    }
    b.hold_open(false);
  }
  const std::string& path() const { return dir_.path(); }
  int capacity() const { return capacity_; }

 private:
  testing::TempDir dir_;
  int capacity_;
};

inline const OfficeTemplate& office(int capacity, int lines) {
  static std::map<std::pair<int, int>, std::unique_ptr<OfficeTemplate>> made;
  auto& t = made[{capacity, lines}];
  if (!t) t = std::make_unique<OfficeTemplate>(capacity, lines);
  return *t;
}

// One run of the main program on a fresh copy of an office.
struct Run {
  explicit Run(const OfficeTemplate& t) {
    for (const auto& f : std::filesystem::directory_iterator(t.path())) {
      const std::string copy = dir.file(f.path().filename().string());
      std::filesystem::copy_file(f.path(), copy);
      // On the disk before the run, so that the run's own closing pays only
      // for what it wrote.
      const int fd = ::open(copy.c_str(), O_RDONLY);
      if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
      }
    }
    load_company_file(s);
  }
  testing::TempDir dir;
  NullDisplay display;
  ScriptedKeyboard keys;
  RecordedPauses pauses;
  FixedClock clock{Date{2026, 12, 23}, TimeOfDay{10, 30, 15}};
  PosixFileSystem fs{dir.path()};
  CapturePrinter printer;
  Platform platform{display, keys, pauses, clock, fs, printer};
  Session s{platform};
};

}  // namespace rentora::bench
