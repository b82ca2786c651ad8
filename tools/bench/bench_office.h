#pragma once
// The generated offices the benchmarks run on, and the pieces they share.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "support/fixed_clock.h"
#include "common/display.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/printer.h"
#include "rentormn/frame/startup.h"
#include "rentormn/state/session.h"
#include "support/harness.h"
#include "tools/bench/floors.h"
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
      // Names out of property order, so that the sorted runs sort.
      t.TenantName = "TENANT " + std::to_string((p * 7919) % capacity + 1);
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

// A fresh copy of the office files of folder `from` in `dir`, on the disk
// before the run, so that the run's own closing pays only for what it wrote.
inline void copy_office(const std::string& from, const testing::TempDir& dir) {
  for (const auto& f : std::filesystem::directory_iterator(from)) {
    const std::string copy = dir.file(f.path().filename().string());
    std::filesystem::copy_file(f.path(), copy);
    const int fd = ::open(copy.c_str(), O_RDONLY);
    if (fd >= 0) {
      ::fdatasync(fd);
      ::close(fd);
    }
  }
}
inline void copy_office(const OfficeTemplate& t, const testing::TempDir& dir) {
  copy_office(t.path(), dir);
}

}  // namespace rentora::bench

#include <sys/resource.h>
#include <time.h>

#include "common/display.h"
#include "common/frame_render.h"
#include "common/printer.h"

namespace rentora::bench {

// The system (kernel) part of this process's CPU time so far, in seconds.
inline double process_system_seconds() {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) * 1e-6;
}

// The page faults of this process so far (the first touches of fresh memory).
inline long process_page_faults() {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// A display that renders every frame as the terminal backend does and sends
// it to /dev/null, counting the bytes.
class RenderingDisplay : public Display {
 public:
  RenderingDisplay() : fd_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
  ~RenderingDisplay() override { ::close(fd_); }
  RenderingDisplay(const RenderingDisplay&) = delete;
  RenderingDisplay& operator=(const RenderingDisplay&) = delete;

  void present(const Screen& screen) override {
    const std::string& out = renderer_.frame(screen);
    if (!out.empty()) send(out);
  }
  void bell() override { send("\a"); }
  std::size_t bytes() const { return bytes_; }
  int writes() const { return writes_; }

 private:
  void send(const std::string& out) {
    ssize_t ignored = ::write(fd_, out.data(), out.size());
    (void)ignored;
    bytes_ += out.size();
    ++writes_;
  }
  FrameRenderer renderer_;
  int fd_;
  std::size_t bytes_ = 0;
  int writes_ = 0;
};

// The production printer destination on a plain file (the office default,
// RENTORA.PRN), counting what it is given.
class CountingFilePrinter : public PrinterPort {
 public:
  explicit CountingFilePrinter(std::string path) : device_(std::move(path)) {}
  int send(std::string_view bytes) override {
    ++sends_;
    bytes_ += bytes.size();
    return device_.send(bytes);
  }
  int end_job() override { return device_.end_job(); }
  std::size_t bytes() const { return bytes_; }
  long sends() const { return sends_; }

 private:
  DestinationPrinter device_;
  std::size_t bytes_ = 0;
  long sends_ = 0;
};

// The floor a report is measured against: a plain program that reads the same
// data files whole and writes `printed_bytes` bytes to a new file
// `printout`, both in 64 KiB blocks. Returns the CPU seconds it took.
inline double bulk_floor(const std::string& dir, const std::vector<std::string>& files,
                         std::size_t printed_bytes, const std::string& printout,
                         double* system_seconds = nullptr) {
  const double start = process_cpu_seconds();
  const double system_start = process_system_seconds();
  read_files(dir, files);
  write_blocks(printout, printed_bytes);
  const double took = process_cpu_seconds() - start;
  if (system_seconds != nullptr) *system_seconds += process_system_seconds() - system_start;
  ::unlink(printout.c_str());
  return took;
}

// One run of the main program on a fresh copy of an office, with pauses
// recorded, not waited for, no screen kept, and the printout written to
// RENTORA.PRN of the copy, as the office's default destination.
struct Run {
  explicit Run(const OfficeTemplate& t) {
    copy_office(t, dir);
    load_company_file(s);
  }
  testing::TempDir dir;
  NullDisplay display;
  ScriptedKeyboard keys;
  RecordedPauses pauses;
  FixedClock clock{Date{2026, 12, 23}, TimeOfDay{10, 30, 15}};
  PosixFileSystem fs{dir.path()};
  CountingFilePrinter printer{dir.file("RENTORA.PRN")};
  Platform platform{display, keys, pauses, clock, fs, printer};
  Session s{platform};
};

}  // namespace rentora::bench
