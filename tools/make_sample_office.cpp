// Fills a data directory with a sample office: the company heading, the
// eighteen ledger-code descriptions, and a handful of properties with ledger
// lines and a message. With --capacity N --full every property 1..N is set up
// with --lines ledger lines each, for benchmarks.
//
//   make_sample_office [--capacity N] [--full] [--lines K] DIRECTORY
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/file_system.h"
#include "tools/office_builder.h"

using namespace rentora;

namespace {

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

void sample_office(OfficeBuilder& b) {
  CompanyFields c;
  b.company(c);
  const LineFields start{0, "STARTING BALANCE", "01-01-26", ""};
  auto rent = [](const char* date) { return LineFields{-450, "RENT CHARGED        ", date, ""}; };
  auto paid = [](const char* date, const char* remark) {
    return LineFields{450, "RENT PAYMENT        ", date, remark};
  };
  b.property(1, tenant("MARY SMITH", "101 ELM STREET", 450, "JOHN OWENS"),
             {start, rent("10-01-26"), paid("10-03-26", "CK 1041"), rent("11-01-26"),
              paid("11-02-26", "CK 1057"), rent("12-01-26")});
  b.property(2, tenant("JOHN SMITHSON", "103 ELM STREET", 525, "JOHN OWENS"),
             {start,
              {-525, "RENT CHARGED        ", "12-01-26", ""},
              {25, "LATE FEE PAID       ", "12-08-26", "CASH"}});
  b.property(3, tenant("ROBERT GARCIA", "12 MAPLE AVENUE", 600, "ALICE BAKER"),
             {{-150, "STARTING BALANCE", "01-01-26", ""},
              {-600, "RENT CHARGED        ", "12-01-26", ""},
              {750, "RENT PAYMENT        ", "12-05-26", "MO 88812"}});
  TenantFields vacant = tenant("VACANT", "14 MAPLE AVENUE", 0, "ALICE BAKER");
  vacant.HomePhone = vacant.WorkPhone = vacant.LeaseExpiration = vacant.Deposit = "";
  vacant.TenantSSN = vacant.RentDueDay = "";
  b.property(4, vacant, {{0, "STARTING BALANCE", "00-00-00", ""}});
  b.property(5, tenant("LINDA CHEN", "7 HARBOR COURT", 395.5f, "PETER WILLIAMS"),
             {start, {-395.5f, "RENT CHARGED        ", "12-01-26", ""}});
  b.property(6, tenant("JAMES O'NEIL", "2210 WEST LAKE DRIVE", 710, "PETER WILLIAMS"), {});
  b.message(1, 1, "PAYS ON THE 3RD - CALL BEFORE A LATE FEE", "EMP");
  b.message(2, 3, "EMP", "KEY AT THE OFFICE");
}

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

}  // namespace

int main(int argc, char** argv) {
  int capacity = 25;
  int lines = 10;
  bool full = false;
  const char* dir = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--capacity") && i + 1 < argc) {
      capacity = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--lines") && i + 1 < argc) {
      lines = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--full")) {
      full = true;
    } else {
      dir = argv[i];
    }
  }
  if (!dir || capacity < 1 || capacity > 32767 || lines < 0 || lines > 100) {
    std::fprintf(
        stderr,
        "usage: make_sample_office [--capacity 1-32767] [--full] [--lines 0-100] DIRECTORY\n");
    return 2;
  }
  ::mkdir(dir, 0770);
  PosixFileSystem fs(dir);
  OfficeBuilder b(fs);
  try {
    if (full) {
      full_office(b, capacity, lines);
    } else {
      sample_office(b);
    }
  } catch (const FatalError& e) {
    std::fprintf(stderr, "make_sample_office: could not write the office in %s: error %d\n", dir,
                 e.error.code);
    return 1;
  }
  return 0;
}
