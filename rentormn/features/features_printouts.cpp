#include "rentormn/features/features_printouts.h"

#include <string>

#include "common/layouts.h"
#include "common/number_format.h"
#include "common/tenant_markers.h"
#include "rentormn/state/session.h"
#include "rentormn/report_common/printing_interrupt.h"
#include "rentormn/report_common/report_date.h"
#include "rentormn/report_common/tenant_documents.h"

namespace rentora {

namespace {

// The printing screen: the notice on row 1 and the address bar below it,
// shown before the page is sent.
void show_printing_screen(Session& s, std::string_view notice, std::string_view address) {
  Console& con = s.con;
  con.normal();
  con.clear();
  con.print_line(notice);
  show_address_bar(con, address);
  con.show();
}

}  // namespace

void print_features_page(Session& s, int p, std::string_view status_line,
                         std::string_view current_address, const FeaturesSheet& sheet) {
  Printer& pr = s.printer;
  pr.blank_lines(5);
  pr.print_line("P#: " + list_number(static_cast<float>(p)));
  pr.print_line(status_line);
  pr.print_line(current_address);
  pr.blank_lines(2);
  // Each section's items, numbered 1 to 44, followed by an empty line.
  for (const FeatureSectionInfo& section : feature_sections()) {
    for (int k = section.first_item; k <= section.last_item; ++k) {
      pr.print_line(item_label(k, feature_item(k)) + sheet.item(k));
    }
    pr.newline();
  }
  pr.print_line("COMMENT 1> " + sheet.comments[0]);
  pr.print_line("COMMENT 2> " + sheet.comments[1]);
  pr.form_feed();
}

void print_features_sheet(Session& s, int p, std::string_view tenant_name,
                          std::string_view current_address, const FeaturesSheet& sheet) {
  show_printing_screen(s, "PRINTING FEATURES ... ", current_address);
  // Printed from the features menu, where no report date is asked: today's.
  TenantDocument about = tenant_document(s, s.name(), document_kind::kFeatures, DocumentDate::Today);
  about.number = p;
  PrintedDocument document(s, about);
  print_features_page(s, p, "TENANT: " + std::string(tenant_name), current_address, sheet);
  document.end();
}

void vacant_properties_features_report(Session& s) {
  // 1. The features file and the report date.
  if (!s.files.is_open(Channel::Name)) s.files.open(Channel::Name);
  if (!s.files.is_open(Channel::Features)) s.files.open(Channel::Features);
  report_date_entry(s);
  s.report.ListedCount = 0;
  // 2. Every property whose own sheet is stored and whose tenant is vacant.
  const Record& sheet_record = s.files.buffer(Channel::Features);
  const Record& t = s.name();
  for (int p = 1; p <= s.settings.max_property_number; ++p) {
    s.files.read(Channel::Features, p);
    s.files.read(Channel::Name, p);
    if (!holds_features_of(sheet_record, p) || !tenant::holds_property(t, p) ||
        !tenant::is_vacant_name(t.text(tenant::TenantName))) {
      continue;
    }
    const std::string address = current_address(t);
    show_printing_screen(s, "PRINTING FEATURES ...PRESS `Q' TO INTERRUPT PRINTING", address);
    PrintedDocument document(s, tenant_document(s, t, document_kind::kFeatures));
    print_features_page(s, p, "CURRENT STATUS: VACANT", address, features_sheet_from(sheet_record));
    document.end();
    ++s.report.ListedCount;
    printing_interrupt_check(s);
    if (printing_interrupted(s)) return;
  }
  // 3.
  s.files.close(Channel::Features);
}

}  // namespace rentora
