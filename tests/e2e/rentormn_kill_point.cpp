// RENTORMN built for the crash tests only: the real program, whose files
// are the production ones watched, killing itself with SIGKILL just before
// a chosen change of its files, so that a test stops it at a known point of
// an operation, whatever the machine's load. The point comes from
// RENTORA_KILL_AT, "CHANGE FILE N": before the N-th CHANGE (write, sync,
// truncate or remove) of FILE, counted from the start. Without it the
// program runs as the production one does. Only this test build reads it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "rentormn/frame/program.h"
#include "support/faulty_file_system.h"

namespace {

using rentora::DataFile;
using rentora::FileWatch;

class KillPoint : public FileWatch {
 public:
  KillPoint(Change change, std::string file, long n)
      : change_(change), file_(std::move(file)), left_(n) {}

  bool before(Change change, const std::string& name, DataFile*, std::uint64_t,
              std::span<const std::uint8_t>) override {
    if (change == change_ && name == file_ && --left_ == 0) ::kill(::getpid(), SIGKILL);
    return true;
  }

 private:
  Change change_;
  std::string file_;
  long left_;
};

bool change_named(const std::string& word, FileWatch::Change& change) {
  static const std::pair<const char*, FileWatch::Change> kNames[] = {
      {"write", FileWatch::Change::Write},
      {"sync", FileWatch::Change::Sync},
      {"truncate", FileWatch::Change::Truncate},
      {"remove", FileWatch::Change::Remove}};
  for (const auto& [name, value] : kNames) {
    if (word == name) {
      change = value;
      return true;
    }
  }
  return false;
}

}  // namespace

int main() {
  rentora::FaultyFileSystem files(".");
  const char* at = std::getenv("RENTORA_KILL_AT");
  if (at == nullptr) return rentora::run_program(files);
  std::istringstream words(at);
  std::string change_word, file;
  long n = 0;
  FileWatch::Change change{};
  if (!(words >> change_word >> file >> n) || n < 1 || !change_named(change_word, change)) {
    std::fprintf(stderr, "RENTORA_KILL_AT: want \"write|sync|truncate|remove FILE N\"\n");
    return 2;
  }
  KillPoint point(change, file, n);
  files.watch(&point);
  return rentora::run_program(files);
}
