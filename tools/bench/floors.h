#pragma once
// The floors the real programs' jobs are measured against: plain code doing
// the least any program must do for the same job on the same files (read
// them, write what the job writes, make it durable), in large blocks. Each
// returns the CPU seconds (user + system) it took in this process.
#include <cstddef>
#include <string>
#include <vector>

namespace rentora::bench {

// The CPU time of this process so far, in seconds.
double process_cpu_seconds();

// The named files of `dir` (all of them when `files` is empty) read whole
// in 64 KiB blocks.
void read_files(const std::string& dir, const std::vector<std::string>& files = {});
// A new file `path` of `bytes` bytes written in 64 KiB blocks.
void write_blocks(const std::string& path, std::size_t bytes);

// The files of `dir` read whole in 64 KiB blocks (all of them when `files`
// is empty).
double bulk_read_floor(const std::string& dir, const std::vector<std::string>& files = {});

// The automatic posting: RNNAMEFL.DAT and RNLDGRFL.DAT read whole, each of
// the `properties` tenant records and its new ledger line (after `lines`
// lines) written in place, and both files synced once.
double posting_floor(const std::string& dir, int properties, int lines);

// The year-end closing: every file of the office read whole and compressed
// with gzip into a file (the backup taken first), then each property's
// tenant record and whole block of 100 ledger records written in place, and
// both files synced once.
double closing_floor(const std::string& dir, int properties);

// A report: RNNAMEFL.DAT read whole and `printed_bytes` written to a new
// file in 64 KiB blocks.
double report_floor(const std::string& dir, std::size_t printed_bytes);

}  // namespace rentora::bench
