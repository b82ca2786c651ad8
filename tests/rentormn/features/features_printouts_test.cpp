/*
 * Scripts a user's keys through the features printouts and checks what the test office's printer
 * and display took down. One group prints the sheet of the property on the ledger through
 * property_features and its menu key 6, so the text comes from the sheet held in memory. The other
 * runs the report over vacant properties, which reads stored sheets from RNPROPFL.DAT and needs
 * the tenant file open first, as run_report sees to. A script without a closing 7 leaves
 * property_features waiting for a key, and o.run then gives false; a dialogue that ends gives
 * true.
 */
#include "rentormn/features/features_printouts.h"

#include <gtest/gtest.h>

#include <string>

#include "common/layouts.h"
#include "common/text.h"
#include "rentormn/features/features_fixtures.h"
#include "rentormn/features/property_features.h"
#include "support/fixtures.h"
#include "support/harness.h"

namespace rentora {
namespace {

using testing::count_of;
using testing::golden;
using testing::let_property;
using testing::open_ledger;
using testing::stored_sheet;
using testing::StoredSheet;
using testing::tenant_named;
using testing::TestOffice;
using testing::write_sheet;

// 80 characters for a field of 65. After the 15 characters of "1   DIRECTIONS:" the first 65 fill
// an 80-column line, and the other 15, "HE LEFT, GREEN.", go on the next.
const std::string kDirections =
    "FROM MAIN STREET GO NORTH ON ELM, PAST THE PARK; THIRD HOUSE ON THE LEFT, GREEN.";

// The report goes by the tenant name: these tests have it list names that begin with VACANT, such
// as VACANT UNIT B, and pass over EMPTY.
TenantFields vacant(const std::string& address, const std::string& city,
                    const std::string& name = "VACANT") {
  TenantFields t = tenant_named(name, address);
  t.TenantCityStZip = city;
  return t;
}

// The report as the vacancy report starts it: the tenant file open.
bool run_report(TestOffice& o) {
  o.s.files.open(Channel::Name);
  return o.run([&] { vacant_properties_features_report(o.s); });
}

// ---- Sheet printout -----------------------------------------------------------------

TEST(FeaturesSheetPrintout, PrintsTheSheetInMemoryWithTheVisitsChanges) {
  TestOffice o;
  o.build.tenant(7, let_property());
  write_sheet(o, 7,
              StoredSheet{7,
                          {{2, "HOUSE-CORNER LOT"}, {4, "DOUBLE"}, {20, "3"}, {36, "CENTRAL"}},
                          {"", "KEYS AT OFFICE"}});
  const std::string before = stored_sheet(o, 7);
  open_ledger(o, 7);
  o.keys.type("1").line("1").line(kDirections).line("");       // directions, longer than the field
  o.keys.type("4").line("2").type("1").line("GAS").line("");   // heating
  o.keys.type("5").line("C").line("NEW ROOF 2025").line("K");  // comment 1
  o.keys.type("6");
  EXPECT_FALSE(o.run([&] { property_features(o.s); }));
  EXPECT_EQ(o.printer.bytes(), golden("features_sheet.prn"));
  // Printed from memory: nothing was stored.
  EXPECT_EQ(stored_sheet(o, 7), before);
  EXPECT_TRUE(o.display.saw_row(1, "PRINTING FEATURES ..."));
  const auto printing = o.display.frames_with(1, "PRINTING FEATURES ... ");
  ASSERT_FALSE(printing.empty());
  EXPECT_EQ(text::trim_right(printing.front()->row_utf8(2)),
            "CURRENT ADDRESS: 101 ELM STREET, SPRINGFIELD IL 62701");
  EXPECT_EQ(printing.front()->row_colours(2), std::string(80, 'b'));
  // Back at the features main menu.
  EXPECT_EQ(o.row(7), std::string(24, ' ') + "  Features Main Menu");
}

// Each sheet printed is a print job of its own, ended before the features
// main menu is back.
TEST(FeaturesSheetPrintout, EachSheetPrintedIsAPrintJobOfItsOwn) {
  TestOffice o;
  o.build.tenant(12, let_property());
  open_ledger(o, 12);
  // A job name left over from other printing. Neither sheet may go out under it, so the names
  // checked below are features twice and ledgers not at all.
  o.s.printer.name_job("ledgers");
  o.keys.type("6").type("6");
  EXPECT_FALSE(o.run([&] { property_features(o.s); }));
  EXPECT_EQ(o.printer.job_names(), (std::vector<std::string>{"features", "features"}));
  EXPECT_EQ(o.printer.jobs()[0], o.printer.jobs()[1]);
}

TEST(FeaturesSheetPrintout, ANewSheetPrintsEveryLabelWithNothingAfterIt) {
  // No sheet is written for property 12, so its items are empty in memory and the label ends the
  // line. A stored blank item would print its field's padding instead.
  TestOffice o;
  o.build.tenant(12, let_property());
  open_ledger(o, 12);
  o.keys.type("6");
  EXPECT_FALSE(o.run([&] { property_features(o.s); }));
  const auto lines = o.printed_lines();
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[5], "P#:  12 ");
  EXPECT_EQ(lines[10], "1   DIRECTIONS:");
  EXPECT_EQ(lines[27], "18  OTHER GENERAL FEATURES: ");
  // The printout numbers the items 1 to 44 straight through, while the screens start from 1 in
  // each section: STORAGE is 30 here and 1 on the Exterior screen.
  EXPECT_EQ(lines[29], "19  BATHROOMS: ");
  EXPECT_EQ(lines[41], "30  STORAGE: ");
  EXPECT_EQ(lines[56], "44  OTHER APPLIANCES: ");
  EXPECT_EQ(lines[58], "COMMENT 1> ");
  EXPECT_EQ(lines[59], "COMMENT 2> ");
  EXPECT_EQ(lines[60], "\f");
  for (int i : {0, 4, 8, 9, 28, 40, 47, 57}) EXPECT_EQ(lines[i], "") << "line " << i + 1;
}

// ---- Vacant-properties features report ----------------------------------------------

TEST(VacantFeaturesReport, AnInterruptionAfterTheSecondSheetLeavesTwoSheetsAndAFormFeed) {
  // Property 1 is let and 3 has no sheet, so the second sheet printed is that of property 4, and
  // property 5 is not reached.
  TestOffice o(5);
  o.build.tenant(1, let_property());
  o.build.tenant(2, vacant("14 MAPLE AVENUE", "SPRINGFIELD IL 62704"));
  o.build.tenant(3, vacant("16 MAPLE AVENUE", "SPRINGFIELD IL 62704"));
  o.build.tenant(4, vacant("200 OAK STREET APT 4", "SPRINGFIELD IL 62703", "VACANT APT"));
  o.build.tenant(5, vacant("18 MAPLE AVENUE", "SPRINGFIELD IL 62704"));
  write_sheet(o, 1, StoredSheet{1, {{2, "HOUSE"}}});
  write_sheet(o, 2, StoredSheet{2});  // stored after a visit without entries
  write_sheet(
      o, 4,
      StoredSheet{
          4,
          {{1, "NORTH ON OAK FROM MAIN"}, {2, "APARTMENT-UPSTAIRS"}, {19, "1 1/2"}, {20, "2"}},
          {"NO PETS", ""}});
  write_sheet(o, 5, StoredSheet{5});
  o.keys.line("");                       // report date: today
  o.keys.press_during_printing('q', 1);  // at the check after the second sheet
  o.keys.line("q");
  EXPECT_TRUE(run_report(o));
  EXPECT_EQ(o.printer.bytes(), golden("vacant_features_interrupted.prn"));
  // An interrupted report ends with a count of 0, not the two sheets printed, and closes the
  // tenant file too. A report run to its end keeps both, as the next test shows.
  EXPECT_EQ(o.s.report.ListedCount, 0);
  EXPECT_EQ(o.s.report.ReportDate, "12-23-26");
  EXPECT_FALSE(o.s.files.is_open(Channel::Features));
  EXPECT_FALSE(o.s.files.is_open(Channel::Name));
}

TEST(VacantFeaturesReport, PrintsOnlyVacantPropertiesWithTheirOwnStoredSheet) {
  TestOffice o(7);
  o.build.tenant(1, let_property());                                      // let
  o.build.tenant(2, vacant("2 ELM ST", "SPRINGFIELD"));                   // no sheet
  o.build.tenant(3, vacant("3 ELM ST", "SPRINGFIELD"));                   // sheet of 6
  o.build.tenant(4, vacant("4 ELM ST", "SPRINGFIELD"));                   // printed
  // Record 5 carries the number 9, so the report passes over it although its name is VACANT and a
  // sheet numbered 5 is stored.
  o.build.tenant_record(Channel::Name, 5, 9, vacant("5 ELM ST", "X"));    // damaged record
  o.build.tenant(6, vacant("6 ELM ST", "SPRINGFIELD", "VACANT UNIT B"));  // printed
  o.build.tenant(7, tenant_named("EMPTY"));
  for (int p : {1, 4, 5, 6, 7}) write_sheet(o, p, StoredSheet{p, {{5, "1200"}}});
  // The first field says whose sheet it is. With 6 in record 3, vacant property 3 counts as having
  // no sheet of its own.
  write_sheet(o, 3, StoredSheet{6, {{5, "1200"}}});
  o.keys.line("");
  EXPECT_TRUE(run_report(o));
  const std::string out = o.printed();
  EXPECT_EQ(count_of(out, "P#: "), 2);
  EXPECT_NE(out.find("P#:  4 \nCURRENT STATUS: VACANT\nCURRENT ADDRESS: 4 ELM ST, SPRINGFIELD\n"),
            std::string::npos);
  EXPECT_NE(out.find("P#:  6 \n"), std::string::npos);
  EXPECT_EQ(count_of(out, "\f"), 2);
  EXPECT_EQ(o.s.report.ListedCount, 2);
  EXPECT_TRUE(o.display.saw("ENTER REPORT DATE (MM-DD-YY) > "));
  EXPECT_TRUE(o.display.saw_row(1, "PRINTING FEATURES ...PRESS `Q' TO INTERRUPT PRINTING"));
  EXPECT_TRUE(o.display.saw_row(2, "CURRENT ADDRESS: 6 ELM ST, SPRINGFIELD"));
  // The features file is closed; the tenant file stays open for the vacancy report.
  EXPECT_FALSE(o.s.files.is_open(Channel::Features));
  EXPECT_TRUE(o.s.files.is_open(Channel::Name));
}

TEST(VacantFeaturesReport, WithoutAnySuchPropertyPrintsNothingAfterTheDate) {
  TestOffice o(3);
  o.build.tenant(1, vacant("1 ELM ST", "SPRINGFIELD"));
  o.keys.line("12/24/26");
  EXPECT_TRUE(run_report(o));
  EXPECT_TRUE(o.printer.bytes().empty());
  EXPECT_EQ(o.s.report.ReportDate, "12-24-26");
  EXPECT_EQ(o.s.report.ListedCount, 0);
}

TEST(VacantFeaturesReport, ResumingAtTheInterruptQuestionPrintsEverySheet) {
  TestOffice o(3);
  for (int p = 1; p <= 3; ++p) {
    o.build.tenant(p, vacant(std::to_string(p) + " ELM ST", "SPRINGFIELD"));
    write_sheet(o, p, StoredSheet{p});
  }
  o.keys.line("");
  // Check 0 comes after the first sheet. The empty answer below goes on printing, so sheets 2 and
  // 3 still come out and the count reaches 3.
  o.keys.press_during_printing('Q', 0);
  o.keys.line("");
  EXPECT_TRUE(run_report(o));
  EXPECT_TRUE(o.display.saw("*** PRINTING INTERRUPTED *** PRESS `Q' TO QUIT"));
  EXPECT_EQ(count_of(o.printed(), "CURRENT STATUS: VACANT"), 3);
  EXPECT_EQ(count_of(o.printed(), "\f"), 3);
  EXPECT_EQ(o.s.report.ListedCount, 3);
}

// A directions line typed longer than its field is printed whole from the
// sheet being edited, and cut to the field once the sheet is stored.
TEST(VacantFeaturesReport, PrintsTheStoredFieldsAtTheirWidth) {
  TestOffice o(1);
  o.build.tenant(1, vacant("1 ELM ST", "SPRINGFIELD"));
  open_ledger(o, 1);
  // Key 6 has to come before key 7: it prints the 80 characters while they are still in memory,
  // and leaving with 7 stores the field cut to 65.
  o.keys.type("1").line("1").line(kDirections).line("").type("6").type("7");
  EXPECT_TRUE(o.run([&] { property_features(o.s); }));
  const std::string whole = "1   DIRECTIONS:" + kDirections.substr(0, 65) + "\n" +
                            kDirections.substr(65) + "\n2   TYPE: \n";
  EXPECT_NE(o.printed().find(whole), std::string::npos);

  // The visit leaves the ledger's tenant file open, and run_report opens that file itself, so
  // everything is closed in between.
  o.s.files.close_all();
  // The printed text keeps growing from one printout to the next; this length separates the report
  // from the sheet before it.
  const std::size_t sheet_end = o.printed().size();
  o.keys.line("");
  EXPECT_TRUE(run_report(o));
  const std::string report = o.printed().substr(sheet_end);
  // The 80-character line ends itself; the line end after it leaves an empty line.
  const std::string cut = "1   DIRECTIONS:" + kDirections.substr(0, 65) +
                          "\n\n2   TYPE: " + std::string(36, ' ') + "\n";
  // TYPE was never filled in. Its 36 blanks are the padding of the stored field, where the sheet
  // in memory printed nothing after the label.
  EXPECT_NE(report.find(cut), std::string::npos);
  EXPECT_EQ(report.find(kDirections.substr(65)), std::string::npos);
}

}  // namespace
}  // namespace rentora
