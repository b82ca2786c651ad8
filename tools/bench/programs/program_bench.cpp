// Benchmarks of the real programs: RENTORMN driven through a pseudo-terminal
// (the screen it draws is part of the cost) for the automatic posting, the
// year-end closing and the sorted listing by name at 5,000 and 20,000
// properties, and the rentora tool's backup, restore, export of the ledgers
// and check at 20,000 properties of 100 lines. Each job runs on a fresh copy
// of a generated office and is measured by what the child used (CPU time,
// user + system, and peak memory, from wait4), against a floor measured in
// the same run: the least a program must do for the same job on the same
// files (tools/bench/floors.h). A RENTORMN job is its session less a walk
// of the same start-up and menus that leaves without running the job, both
// measured in the same run, so that the start-up and the menus do not sit in
// the job's time.
//
//   rentora_program_bench [--rentormn PATH] [--rentora PATH] [--against DIR]...
//                         [--make-office PATH] [--sizes N,N...] [--runs N]
//
// --rentormn and --rentora name the programs to measure (this build's by
// default); each --against DIR adds the rentormn and rentora of another
// build, run in the same jobs, so that two builds are compared side by side.
// --runs N (3 unless given) runs every job N times and keeps the least CPU
// time; --sizes the offices of the program jobs (5,000 and 20,000; the tool
// jobs run on the last).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/posting_steps.h"
#include "support/pty_session.h"
#include "tools/bench/bench_office.h"
#include "tools/bench/floors.h"

namespace {

using namespace std::chrono_literals;
using rentora::testing::PtySession;
using rentora::testing::TempDir;
namespace bench = rentora::bench;
namespace fs = std::filesystem;

// The programs of one build.
struct Build {
  std::string rentormn;
  std::string rentora;
};

// What a child used.
struct Usage {
  bool done = false;  // it ended as the job expects
  double cpu = 0;     // user + system seconds
  double peak_mb = 0;
};

Usage usage_of(const struct rusage& u, bool done) {
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return {done, seconds(u.ru_utime) + seconds(u.ru_stime), static_cast<double>(u.ru_maxrss) / 1024};
}

// Runs a command with its output thrown away and waits for it.
Usage run_command(const std::vector<std::string>& args) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage u {};
  if (child < 0 || ::wait4(child, &status, 0, &u) != child) return {};
  // check reports damage with 1; anything else but 0 is a failed job.
  const bool done = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
  return usage_of(u, done);
}

// An office written by make_sample_office --capacity N --full --lines K.
class Office {
 public:
  Office(const std::string& maker, int capacity, int lines) : capacity_(capacity), lines_(lines) {
    const Usage made = run_command({maker, "--capacity", std::to_string(capacity), "--full",
                                    "--lines", std::to_string(lines), folder_.path()});
    if (!made.done) throw std::runtime_error("make_sample_office failed");
  }
  int capacity() const { return capacity_; }
  int lines() const { return lines_; }
  std::string name() const { return std::to_string(capacity_) + " x " + std::to_string(lines_); }

  // A copy of the files in `dir`, on the disk before the job.
  void copy_to(const TempDir& dir) const { bench::copy_office(folder_.path(), dir); }

 private:
  TempDir folder_;
  int capacity_;
  int lines_;
};

// A dialogue of RENTORMN around one long job: the steps that start it, the
// text that shows once it has ended, and the steps back out of the program;
// then the walk, a session that starts the program, goes through the same
// menus and leaves it without running the job (its steps end with the one
// that quits the program). The job's own cost is the session's less the
// walk's.
struct Dialogue {
  std::vector<PtySession::Step> start;
  std::string ended;
  std::vector<PtySession::Step> leave;
  std::vector<PtySession::Step> walk;
};

Dialogue posting_dialogue() {
  std::vector<PtySession::Step> start = rentora::testing::automatic_posting_steps();
  std::vector<PtySession::Step> walk = start;
  walk.back().keys = "Q\r";
  walk.push_back({"Rentora Main Menu", "8"});
  start.push_back({"ENTER REPORT DATE", "\r"});
  return {start, "ALL LEDGERS POSTED", {{"Rentora Main Menu", "8"}}, walk};
}

const Dialogue kClosing{{{"Rentora Main Menu", "6"},
                         {"Select A Number 1-7", "4"},
                         {"TO CONTINUE OR `Q' TO QUIT", "\r"},
                         {"ENTER YEAR CLOSEOUT DATE", "12-31-26\r"},
                         {"ENTER NEW YEAR STARTING DATE", "01-01-27\r"},
                         {"`Q' TO QUIT >", "\r"},
                         {"ENTER REPORT DATE", "\r"}},
                        "Select A Number 1-7",
                        {{"Select A Number 1-7", "7"}, {"Rentora Main Menu", "8"}},
                        {{"Rentora Main Menu", "6"},
                         {"Select A Number 1-7", "4"},
                         {"TO CONTINUE OR `Q' TO QUIT", "\r"},
                         {"ENTER YEAR CLOSEOUT DATE", "12-31-26\r"},
                         {"ENTER NEW YEAR STARTING DATE", "01-01-27\r"},
                         {"`Q' TO QUIT >", "Q\r"},
                         {"Select A Number 1-7", "7"},
                         {"Rentora Main Menu", "8"}}};

const Dialogue kSortedByName{{{"Rentora Main Menu", "3"},
                              {"Select Report To Run", "2"},
                              {"Select Sort Type 1-5", "3"},
                              {"ENTER REPORT DATE", "\r"},
                              {"ENTER STARTING NAME", "\r"},
                              {"ENTER ENDING NAME", "\r"}},
                             "Select Report To Run",
                             {{"Select Report To Run", "7"}, {"Rentora Main Menu", "8"}},
                             {{"Rentora Main Menu", "3"},
                              {"Select Report To Run", "2"},
                              {"Select Sort Type 1-5", "5"},
                              {"Rentora Main Menu", "8"}}};

// Runs the dialogue on RENTORMN in `dir`. The deadlines only guard against
// a program that never answers; the time is not measured here.
Usage drive(const std::string& rentormn, const TempDir& dir, const Dialogue& d) {
  PtySession p(rentormn, dir.path());
  bool done = p.answer(d.start) && p.wait_for(d.ended, 30min) && p.answer(d.leave);
  done = p.wait_exit(1min) == 0 && done;
  if (!done)
    std::fprintf(stderr, "%s did not finish its job:\n%s\n", rentormn.c_str(), p.screen().c_str());
  return usage_of(p.usage(), done);
}

// Runs the dialogue's walk on RENTORMN in `dir`: the same start-up and
// menus, no job.
Usage walk(const std::string& rentormn, const TempDir& dir, const Dialogue& d) {
  PtySession p(rentormn, dir.path());
  bool done = p.answer(d.walk);
  done = p.wait_exit(1min) == 0 && done;
  if (!done)
    std::fprintf(stderr, "%s did not finish its walk:\n%s\n", rentormn.c_str(), p.screen().c_str());
  return usage_of(p.usage(), done);
}

std::uintmax_t size_of(const std::string& path) {
  std::error_code e;
  const std::uintmax_t n = fs::file_size(path, e);
  return e ? 0 : n;
}

// One row of the table: a job on an office, measured for each build (and,
// for a RENTORMN job, the walk of each build without the job).
struct Measured {
  double floor = 0;
  std::vector<Usage> builds;
  std::vector<Usage> walks;
};

void print_header() {
  std::printf(
      "| Job | Office | Program | Session CPU s | Walk CPU s | Job CPU s | Floor s | "
      "Job over floor | Peak MiB |\n");
  std::printf("|---|---|---|---:|---:|---:|---:|---:|---:|\n");
}

void print_rows(const std::string& job, const std::string& office,
                const std::vector<std::string>& programs, const Measured& m) {
  for (std::size_t b = 0; b < programs.size(); ++b) {
    const Usage& u = m.builds[b];
    if (!u.done) {
      std::printf("| %s | %s | %s | failed | | | | | |\n", job.c_str(), office.c_str(),
                  programs[b].c_str());
      continue;
    }
    // A job with a walk is the session less the walk; the tool's jobs are
    // their whole run.
    const bool walked = b < m.walks.size() && m.walks[b].done;
    const double job_cpu = walked ? std::max(0.0, u.cpu - m.walks[b].cpu) : u.cpu;
    char session[32] = "", walk_cpu[32] = "";
    if (walked) {
      std::snprintf(session, sizeof session, "%.4f", u.cpu);
      std::snprintf(walk_cpu, sizeof walk_cpu, "%.4f", m.walks[b].cpu);
    }
    std::printf("| %s | %s | %s | %s | %s | %.4f | %.4f | %.2fx | %.1f |\n", job.c_str(),
                office.c_str(), programs[b].c_str(), session, walk_cpu, job_cpu, m.floor,
                m.floor > 0 ? job_cpu / m.floor : 0, u.peak_mb);
  }
  std::fflush(stdout);
}

// Keeps the least CPU time and the largest peak of the runs.
void keep_best(Usage& best, const Usage& run, bool first) {
  if (first || !run.done) {
    best = run;
    return;
  }
  if (!best.done) return;
  best.cpu = std::min(best.cpu, run.cpu);
  best.peak_mb = std::max(best.peak_mb, run.peak_mb);
}

// A RENTORMN job: each build on a fresh copy, `runs` times, interleaved;
// the floor on a fresh copy too, its least time of at least three runs.
Measured program_job(const Office& office, const std::vector<Build>& builds, const Dialogue& d,
                     int runs,
                     const std::function<double(const TempDir&, std::uintmax_t printed)>& floor) {
  Measured m;
  m.builds.resize(builds.size());
  m.walks.resize(builds.size());
  std::uintmax_t printed = 0;
  for (int r = 0; r < runs; ++r) {
    for (std::size_t b = 0; b < builds.size(); ++b) {
      TempDir dir;
      office.copy_to(dir);
      keep_best(m.builds[b], drive(builds[b].rentormn, dir, d), r == 0);
      printed = std::max(printed, size_of(dir.file("RENTORA.PRN")));
      TempDir walked;
      office.copy_to(walked);
      keep_best(m.walks[b], walk(builds[b].rentormn, walked, d), r == 0);
    }
  }
  for (int r = 0; r < std::max(3, runs); ++r) {
    TempDir dir;
    office.copy_to(dir);
    const double took = floor(dir, printed);
    m.floor = r == 0 ? took : std::min(m.floor, took);
  }
  return m;
}

// The tool's jobs on one office for each build: a backup, the restore of
// that backup, the export of the ledgers and the check, in that order on
// the same copy.
std::vector<Measured> tool_jobs(const Office& office, const std::vector<Build>& builds, int runs) {
  std::vector<Measured> m(4);
  for (Measured& job : m) job.builds.resize(builds.size());
  for (int r = 0; r < runs; ++r) {
    for (std::size_t b = 0; b < builds.size(); ++b) {
      TempDir dir, archives, saved, out;
      office.copy_to(dir);
      const std::string& tool = builds[b].rentora;
      keep_best(m[0].builds[b], run_command({tool, "backup", dir.path(), "--to", archives.path()}),
                r == 0);
      std::string archive;
      for (const auto& f : fs::directory_iterator(archives.path())) archive = f.path().string();
      keep_best(m[1].builds[b],
                archive.empty() ? Usage{}
                                : run_command({tool, "restore", archive, dir.path(), "--save-to",
                                               saved.path()}),
                r == 0);
      keep_best(
          m[2].builds[b],
          run_command({tool, "export", "ledgers", dir.path(), "--output", out.file("ledgers.csv")}),
          r == 0);
      keep_best(m[3].builds[b], run_command({tool, "check", dir.path()}), r == 0);
    }
  }
  double floor = 0;
  for (int r = 0; r < std::max(3, runs); ++r) {
    TempDir dir;
    office.copy_to(dir);
    const double took = bench::bulk_read_floor(dir.path());
    floor = r == 0 ? took : std::min(floor, took);
  }
  for (Measured& job : m) job.floor = floor;
  return m;
}

std::vector<int> sizes_from(const std::string& text) {
  std::vector<int> sizes;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    sizes.push_back(std::atoi(text.substr(at, comma - at).c_str()));
    at = comma + 1;
  }
  return sizes;
}

int usage_error() {
  std::fprintf(stderr,
               "usage: rentora_program_bench [--rentormn PATH] [--rentora PATH] "
               "[--against DIR]...\n"
               "                             [--make-office PATH] [--sizes N,N...] [--runs N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Build> builds{{RENTORMN_BINARY, RENTORA_BINARY}};
  std::string maker = SAMPLE_OFFICE_BINARY;
  std::vector<int> sizes{5000, 20000};
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage_error();
    const std::string value = argv[++i];
    if (arg == "--rentormn") {
      builds[0].rentormn = value;
    } else if (arg == "--rentora") {
      builds[0].rentora = value;
    } else if (arg == "--against") {
      builds.push_back({value + "/rentormn", value + "/rentora"});
    } else if (arg == "--make-office") {
      maker = value;
    } else if (arg == "--sizes") {
      sizes = sizes_from(value);
    } else if (arg == "--runs") {
      runs = std::max(1, std::atoi(value.c_str()));
    } else {
      return usage_error();
    }
  }
  // The office's default destination: RENTORA.PRN in the data folder.
  ::unsetenv("RENTORA_PRINTER");
  ::unsetenv("RENTORA_PRINTER_TIMEOUT");
  std::vector<std::string> rentormns, rentoras;
  for (const Build& b : builds) {
    rentormns.push_back(b.rentormn);
    rentoras.push_back(b.rentora);
  }

  std::printf(
      "Real programs on generated offices (P properties x L ledger lines). CPU is the child's\n"
      "user + system time, peak its ru_maxrss; the floor is measured in this run. A RENTORMN\n"
      "job is its session (start, menus, the job, quit) less the walk (the same start, menus\n"
      "and quit without the job), both measured in this run, the least of the runs each; a\n"
      "tool job is its whole run.\n\n");
  print_header();
  for (const int n : sizes) {
    // The posting needs room for its line in every ledger.
    const Office full(maker, n, 100), posting(maker, n, 99);
    print_rows("automatic posting (rent)", posting.name(), rentormns,
               program_job(posting, builds, posting_dialogue(), runs,
                           [&](const TempDir& dir, std::uintmax_t) {
                             return bench::posting_floor(dir.path(), n, posting.lines());
                           }));
    print_rows("year-end closing", full.name(), rentormns,
               program_job(full, builds, kClosing, runs, [&](const TempDir& dir, std::uintmax_t) {
                 return bench::closing_floor(dir.path(), n);
               }));
    print_rows("sorted listing by name", full.name(), rentormns,
               program_job(full, builds, kSortedByName, runs,
                           [&](const TempDir& dir, std::uintmax_t printed) {
                             return bench::report_floor(dir.path(), printed);
                           }));
  }
  const Office tool_office(maker, sizes.back(), 100);
  const std::vector<Measured> tool = tool_jobs(tool_office, builds, runs);
  const char* names[] = {"rentora backup", "rentora restore", "rentora export ledgers",
                         "rentora check"};
  for (std::size_t j = 0; j < tool.size(); ++j) {
    print_rows(names[j], tool_office.name(), rentoras, tool[j]);
  }
  std::printf(
      "\nFloors: posting, RNNAMEFL.DAT and RNLDGRFL.DAT read whole, the posting's records written\n"
      "in place, each file synced once; closing, every file read and gzipped, every block and\n"
      "tenant record written in place, synced once; sorted listing, RNNAMEFL.DAT read and the\n"
      "printout's bytes written in 64 KiB blocks; the tool, every file of the office read "
      "whole.\n");
  return 0;
}
