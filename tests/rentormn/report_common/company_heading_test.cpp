/*
 * Checks how the company heading is centred on an 80-column page and what it sends to the printer.
 * A table pins the column arithmetic first; two tests then run the whole heading on a test office
 * and compare the printout character by character, once with a filled company record and once with
 * a blank one.
 */
#include "rentormn/report_common/company_heading.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::TestOffice;

struct CentreCase {
  int length;
  int column;
};

class CentredColumn : public ::testing::TestWithParam<CentreCase> {};

// The expected columns follow 40 - length / 2, with halves going to the even number and 1 as the
// floor: 14 gives 33, 25 gives 27.5 and so 28, 95 gives -7.5 and so 1.
TEST_P(CentredColumn, RoundsHalvesToTheEvenColumnAndNeverGoesBelowOne) {
  EXPECT_EQ(centred_column(GetParam().length), GetParam().column) << GetParam().length;
}

INSTANTIATE_TEST_SUITE_P(Lengths, CentredColumn,
                         ::testing::Values(CentreCase{25, 28},  // 27.5 to the even 28
                                           CentreCase{23, 28},  // 28.5 to the even 28
                                           CentreCase{27, 26},  // 26.5 to the even 26
                                           CentreCase{14, 33}, CentreCase{0, 40},
                                           CentreCase{1, 40},  // 39.5 to the even 40
                                           CentreCase{78, 1},
                                           CentreCase{79, 1},  // 0.5 to 0, then 1
                                           CentreCase{80, 1}, CentreCase{95, 1}),
                         [](const auto& i) {
                           return testing::case_name_of("length", i.param.length);
                         });

TEST(CompanyHeading, PrintsTheFourHeadingTextsCentredUnderTwoEmptyLinesAndAboveTheRule) {
  TestOffice o;
  auto& h = o.s.settings.CompanyHeading;
  h[1] = "TWENTY-FIVE CHARACTERS CO";  // 25: column 28
  h[2] = "19 ELM ST";
  h[3] = "AMES IA 50010";   // "19 ELM ST, AMES IA 50010", 24: column 28
  h[4] = "(515) 555-0199";  // 14: column 33
  o.s.report.PageLineCount = 4;
  company_heading(o.s);
  // Column 28 means 27 spaces in front, so each run of spaces is one shorter than its column.
  const std::string expected = std::string("\n\n") +                 //
                               std::string(27, ' ') + h[1] + "\n" +  //
                               std::string(27, ' ') + "19 ELM ST, AMES IA 50010\n" +
                               std::string(32, ' ') + h[4] + "\n" +  //
                               "\n\n" + std::string(80, '-') + "\n";
  EXPECT_EQ(o.printed(), expected);
  EXPECT_EQ(o.s.report.PageLineCount, 10);  // 8 lines printed, 6 counted
  EXPECT_TRUE(o.s.traps.shared_trap_installed());
}

TEST(CompanyHeading, ABlankCompanyFilePrintsTheCommaOfTheSecondLineCentred) {
  TestOffice o{TestOffice::NoCompany{}};
  o.load_settings();
  company_heading(o.s);
  // Empty texts start at column 40, after 39 spaces; the second line still holds ", ", two
  // characters, and so starts at column 39.
  const std::string expected = std::string("\n\n") + std::string(39, ' ') + "\n" +
                               std::string(38, ' ') + ", \n" + std::string(39, ' ') + "\n\n\n" +
                               std::string(80, '-') + "\n";
  EXPECT_EQ(o.printed(), expected);
}

}  // namespace
}  // namespace rentora
