// Fills a data directory with a sample office: the company heading, the
// eighteen ledger-code descriptions, and a handful of properties with ledger
// lines and a message. With --capacity N --full every property 1..N is set up
// with --lines ledger lines each, for benchmarks.
//
//   make_sample_office [--capacity N] [--full] [--lines K] DIRECTORY
//   make_sample_office --help
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "common/file_system.h"
#include "common/record_files.h"
#include "tools/office_builder.h"

using namespace rentora;

namespace {

// Builds a complete tenant record in which only the four arguments differ from one property to the
// next. Every other field is a fixed text, so two records made with the same arguments are
// identical.
TenantFields tenant(const char* name, const char* address, float rent, const char* owner) {
  TenantFields t;
  t.TenantName = name;
  t.TenantAddress = address;
  t.TenantCityStZip = "SPRINGFIELD IL 62704";
  t.HomePhone = "217-555-0142";
  t.WorkPhone = "217-555-0199";
  t.LeaseExpiration = "06-30-27";
  t.MonthlyRent = rent;
  t.RentDueDay = "01";
  t.Deposit = "500";
  t.TenantSSN = "000-00-0000";
  t.OwnerName = owner;
  t.OwnerAddress = "45 OAK LANE";
  t.OwnerCityStZip = "CHATHAM IL 62629";
  t.OwnerSSN = "000-00-0001";
  t.MgmtFee = "10%";
  t.RentComm = "5%";
  t.OwnerPhone = "217-555-0123";
  return t;
}

// The sample office sets up properties 1 to 6.
constexpr int kSampleProperties = 6;

// Writes the company record, then properties 1 to 6, then two messages. The capacity must be at
// least kSampleProperties, which main checks before it calls this.
void sample_office(OfficeBuilder& b, int capacity) {
  CompanyFields c;
  c.PropertyCapacity = capacity;
  b.company(c);
  const LineFields start{0, "STARTING BALANCE", "01-01-26", ""};
  // Charges are negative and payments positive, so a tenant who owes has a negative sum. Property
  // 1 gets three charges and two payments of 450 on a start of 0, which leaves -450.
  auto rent = [](const char* date) { return LineFields{-450, "RENT CHARGED        ", date, ""}; };
  auto paid = [](const char* date, const char* remark) {
    return LineFields{450, "RENT PAYMENT        ", date, remark};
  };
  b.property(1, tenant("MARY SMITH", "101 ELM STREET", 450, "JOHN OWENS"),
             {start, rent("10-01-26"), paid("10-03-26", "CK 1041"), rent("11-01-26"),
              paid("11-02-26", "CK 1057"), rent("12-01-26")});
  // Adds up to -500: the charge of -525 plus the 25 paid.
  b.property(2, tenant("JOHN SMITHSON", "103 ELM STREET", 525, "JOHN OWENS"),
             {start,
              {-525, "RENT CHARGED        ", "12-01-26", ""},
              {25, "LATE FEE PAID       ", "12-08-26", "CASH"}});
  // Starts with a debt carried over and ends settled: -150 - 600 + 750 = 0.
  b.property(3, tenant("ROBERT GARCIA", "12 MAPLE AVENUE", 600, "ALICE BAKER"),
             {{-150, "STARTING BALANCE", "01-01-26", ""},
              {-600, "RENT CHARGED        ", "12-01-26", ""},
              {750, "RENT PAYMENT        ", "12-05-26", "MO 88812"}});
  // Starts from an ordinary record and blanks what belongs to a tenant, so the owner's fields stay
  // filled in for the empty property.
  TenantFields vacant = tenant("VACANT", "14 MAPLE AVENUE", 0, "ALICE BAKER");
  vacant.HomePhone = vacant.WorkPhone = vacant.LeaseExpiration = vacant.Deposit = "";
  vacant.TenantSSN = vacant.RentDueDay = "";
  b.property(4, vacant, {{0, "STARTING BALANCE", "00-00-00", ""}});
  b.property(5, tenant("LINDA CHEN", "7 HARBOR COURT", 395.5f, "PETER WILLIAMS"),
             {start, {-395.5f, "RENT CHARGED        ", "12-01-26", ""}});
  // The one property set up without a single ledger line, not even a starting balance.
  b.property(6, tenant("JAMES O'NEIL", "2210 WEST LAKE DRIVE", 710, "PETER WILLIAMS"), {});
  b.message(1, 1, "PAYS ON THE 3RD - CALL BEFORE A LATE FEE", "EMP");
  b.message(2, 3, "EMP", "KEY AT THE OFFICE");
}

// Sets up every property from 1 to the capacity with the same ledger, so the amount written grows
// with capacity times lines. The names and addresses carry the property number and therefore
// differ: property 7 is TENANT 7 at 107 MAIN STREET.
void full_office(OfficeBuilder& b, int capacity, int lines) {
  CompanyFields c;
  c.PropertyCapacity = capacity;
  b.company(c);
  b.hold_open(true);
  for (int p = 1; p <= capacity; ++p) {
    const std::string name = "TENANT " + std::to_string(p);
    const std::string address = std::to_string(100 + p) + " MAIN STREET";
    std::vector<LineFields> l;
    for (int i = 0; i < lines; ++i) {
      l.push_back(i == 0 ? LineFields{0, "STARTING BALANCE", "01-01-26", ""}
                         : LineFields{i % 2 ? -450.0f : 450.0f,
                                      i % 2 ? "RENT CHARGED        " : "RENT PAYMENT        ",
                                      "12-01-26", ""});
    }
    b.property(p, tenant(name.c_str(), address.c_str(), 450, "OWNER ONE"), l);
  }
  b.hold_open(false);
}

// The limits quoted here are plain text. They repeat the ranges and defaults that main, Options
// and kSampleProperties hold, so a change to one has to be made in both places.
constexpr const char* kUsage =
    "usage: make_sample_office [--capacity N] [--full] [--lines K] DIRECTORY\n"
    "       make_sample_office --help\n"
    "\n"
    "Writes an office's data files into DIRECTORY (created when missing; a\n"
    "folder that already holds data files is refused).\n"
    "  --capacity N  the property capacity, 1-32767 (default 25; at least 6\n"
    "                without --full, for the six sample properties)\n"
    "  --full        set up every property 1..N, for benchmarks\n"
    "  --lines K     ledger lines of each property with --full, 0-100 (default 10)\n"
    "  --help        this text\n";

struct Options {
  int capacity = 25;
  int lines = 10;
  bool full = false;
  bool lines_given = false;
  std::string dir;
};

// A whole decimal number from `lowest` to `highest`, else nothing.
std::optional<int> whole_number(const char* text, int lowest, int highest) {
  char* end = nullptr;
  // strtol reports overflow through errno and never clears it, so an old error would otherwise
  // reject a good number.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // An unmoved end means no digits were read, and a leftover character rejects text such as 12x.
  // The range is tested while the value is still a long, before it is narrowed to int.
  if (end == text || *end != '\0' || errno != 0 || v < lowest || v > highest) return std::nullopt;
  return static_cast<int>(v);
}

// Returns the exit status 2, so that main can report and leave in one statement.
int usage_error(const std::string& problem) {
  std::fprintf(stderr, "make_sample_office: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

// Reads all the options before judging how they combine, so their order does not matter. The
// folder is made and looked through only after that, and the first record is written last of all.
// Exits with 2 for a refused request, 1 when the folder or the office cannot be written, and 0
// otherwise.
int main(int argc, char** argv) {
  Options o;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!options_end && (arg == "--help" || arg == "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!options_end && (arg == "--capacity" || arg == "--lines")) {
      if (i + 1 >= argc) return usage_error(arg + " needs a number");
      const bool capacity = arg == "--capacity";
      // Steps i onto the value, so the loop does not take it for a DIRECTORY and the message below
      // can quote it.
      const auto n = whole_number(argv[++i], capacity ? 1 : 0, capacity ? 32767 : 100);
      if (!n) return usage_error(arg + " " + argv[i] + ": not a number in its range");
      (capacity ? o.capacity : o.lines) = *n;
      // Once set it stays set, even when --capacity follows --lines.
      o.lines_given = o.lines_given || !capacity;
    } else if (!options_end && arg == "--full") {
      o.full = true;
    } else if (!options_end && arg == "--") {
      // From here on every argument is taken as the DIRECTORY, which allows a name that begins
      // with a dash.
      options_end = true;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      // A lone dash is too short to count as an option and is taken as the DIRECTORY.
      return usage_error("unknown option " + arg);
    } else if (!o.dir.empty()) {
      return usage_error("one DIRECTORY only");
    } else {
      o.dir = arg;
    }
  }
  if (o.dir.empty()) return usage_error("no DIRECTORY given");
  // sample_office takes no line count, so the option would otherwise be dropped without a word.
  if (o.lines_given && !o.full) return usage_error("--lines goes with --full");
  if (!o.full && o.capacity < kSampleProperties) {
    return usage_error("the sample office needs a capacity of at least 6");
  }
  // A folder that exists already is accepted here; its contents are looked at below. Only the last
  // part of the path is created, so its parent must exist.
  if (::mkdir(o.dir.c_str(), 0770) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "make_sample_office: cannot make %s: %s\n", o.dir.c_str(),
                 std::strerror(errno));
    return 1;
  }
  PosixFileSystem fs(o.dir);
  // Records past the new office's would stay behind in an old office's
  // files, and a real office would be lost: only a folder without data
  // files is written.
  for (int c = 1; c <= 8; ++c) {
    const char* name = file_spec(static_cast<Channel>(c)).name;
    bool found = false;
    // A look-up that fails refuses the folder just as a found file does, since the absence of data
    // is then not established.
    if (fs.exists(name, found) != 0 || found) {
      std::fprintf(stderr, "make_sample_office: %s already holds %s; give a new or empty folder\n",
                   o.dir.c_str(), name);
      return 2;
    }
  }
  OfficeBuilder b(fs);
  try {
    if (o.full) {
      full_office(b, o.capacity, o.lines);
    } else {
      sample_office(b, o.capacity);
    }
  } catch (const FatalError& e) {
    // Nothing written before the error is removed, so the folder may be left with part of an
    // office.
    std::fprintf(stderr, "make_sample_office: could not write the office in %s: error %d\n",
                 o.dir.c_str(), e.error.code);
    return 1;
  }
  return 0;
}
