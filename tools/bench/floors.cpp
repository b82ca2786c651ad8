/*
 * Does the bare file work of the programs' jobs and measures it in process CPU time, so time spent
 * waiting for the disk does not count. The floors share the same steps: whole files are read
 * through one block buffer, then records are written in place or a new file is filled from that
 * buffer. Failed reads and writes are not reported, so a figure means something only when the
 * expected files are present and writable.
 */
#include "tools/bench/floors.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/layouts.h"

namespace rentora::bench {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

// One buffer serves both reading and writing, so nothing is allocated per file. Its contents last
// only until the next read, and two threads must not use it at once.
std::vector<char>& block() {
  static std::vector<char> b(kBlock);
  return b;
}

// Every plain file of `dir`, by name.
std::vector<std::string> files_of(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order; sorting makes every run read the files in the same one.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads `path` whole in blocks, handing each block to `take`.
template <class Take>
void read_whole(const std::string& path, Take&& take) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened is skipped silently, which makes the floor cheaper.
  if (fd < 0) return;
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, block().data(), kBlock, at);
    if (n <= 0) break;
    take(block().data(), static_cast<std::size_t>(n));
    // Advances by what was really read, so a short read leaves no gap; 0 at the end of the file,
    // or an error, ends the loop.
    at += n;
  }
  ::close(fd);
}

void write_at(int fd, const std::string& bytes, off_t at) {
  const ssize_t ignored = ::pwrite(fd, bytes.data(), bytes.size(), at);
  (void)ignored;
}

}  // namespace

double process_cpu_seconds() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void read_files(const std::string& dir, const std::vector<std::string>& files) {
  for (const std::string& name : files.empty() ? files_of(dir) : files) {
    read_whole(dir + "/" + name, [](const char*, std::size_t) {});
  }
}

void write_blocks(const std::string& path, std::size_t bytes) {
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  for (std::size_t left = bytes; left > 0;) {
    // The last block is cut to what is left: 150000 bytes go out as 65536, 65536 and 18928.
    const std::size_t n = std::min(left, kBlock);
    const ssize_t ignored = ::write(out, block().data(), n);
    (void)ignored;
    left -= n;
  }
  ::close(out);
}

double bulk_read_floor(const std::string& dir, const std::vector<std::string>& files) {
  const double start = process_cpu_seconds();
  read_files(dir, files);
  return process_cpu_seconds() - start;
}

double posting_floor(const std::string& dir, int properties, int lines) {
  const double start = process_cpu_seconds();
  read_files(dir, {"RNNAMEFL.DAT", "RNLDGRFL.DAT"});
  const int names = ::open((dir + "/RNNAMEFL.DAT").c_str(), O_RDWR | O_CLOEXEC);
  const int ledger = ::open((dir + "/RNLDGRFL.DAT").c_str(), O_RDWR | O_CLOEXEC);
  const std::string line(ledger::kLength, 'L'), record(tenant::kLength, 'T');
  for (int p = 1; p <= properties; ++p) {
    write_at(ledger, line, static_cast<off_t>((100L * p - 100 + lines) * ledger::kLength));
    write_at(names, record, static_cast<off_t>((p - 1) * tenant::kLength));
  }
  ::fdatasync(ledger);
  ::fdatasync(names);
  ::close(ledger);
  ::close(names);
  return process_cpu_seconds() - start;
}

double closing_floor(const std::string& dir, int properties) {
  const std::string archive = dir + "/floor.gz";
  // Listed before the archive is created in the same folder, otherwise floor.gz would be read into
  // itself. The listing also stays outside the measured time.
  const std::vector<std::string> names = files_of(dir);
  const double start = process_cpu_seconds();
  gzFile gz = ::gzopen(archive.c_str(), "wb");
  ::gzbuffer(gz, kBlock);
  for (const std::string& name : names) {
    read_whole(dir + "/" + name, [&](const char* bytes, std::size_t n) {
      ::gzwrite(gz, bytes, static_cast<unsigned>(n));
    });
  }
  ::gzclose(gz);
  const int tenants = ::open((dir + "/RNNAMEFL.DAT").c_str(), O_RDWR | O_CLOEXEC);
  const int ledger = ::open((dir + "/RNLDGRFL.DAT").c_str(), O_RDWR | O_CLOEXEC);
  const std::string lines(100 * ledger::kLength, 'L'), record(tenant::kLength, 'T');
  for (int p = 1; p <= properties; ++p) {
    // One write covers the property's whole block: property 3 starts at record 200 counted from
    // zero.
    write_at(ledger, lines, static_cast<off_t>((100L * p - 100) * ledger::kLength));
    write_at(tenants, record, static_cast<off_t>((p - 1) * tenant::kLength));
  }
  ::fdatasync(ledger);
  ::fdatasync(tenants);
  ::close(ledger);
  ::close(tenants);
  // Taken before the unlink, so that removing the archive is not counted.
  const double took = process_cpu_seconds() - start;
  ::unlink(archive.c_str());
  return took;
}

double report_floor(const std::string& dir, std::size_t printed_bytes) {
  const std::string printout = dir + "/floor.prn";
  const double start = process_cpu_seconds();
  read_files(dir, {"RNNAMEFL.DAT"});
  write_blocks(printout, printed_bytes);
  const double took = process_cpu_seconds() - start;
  ::unlink(printout.c_str());
  return took;
}

}  // namespace rentora::bench
