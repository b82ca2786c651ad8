#include "rentora/check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "rentora/cli.h"
#include "rentora/office_files.h"
#include "rentora/programs_office.h"

namespace rentora {
namespace {

using testing::TestOffice;

std::vector<std::string> finding_lines(const TestOffice& o) {
  std::vector<std::string> lines;
  for (const auto& f : tool::check_office(tool::read_office(o.dir.path()))) {
    lines.push_back(tool::finding_line(f));
  }
  return lines;
}

TEST(Check, AnOfficeWrittenByTheProgramsIsClean) {
  TestOffice o(5);
  testing::write_office_by_programs(o);
  EXPECT_EQ(finding_lines(o), std::vector<std::string>{});
}

}  // namespace
}  // namespace rentora
