#include "rentormn/features/property_features.h"

#include <string>
#include <string_view>

#include "common/layouts.h"
#include "common/text.h"
#include "rentormn/features/feature_items.h"
#include "rentormn/features/features_printouts.h"
#include "rentormn/features/features_sheet.h"
#include "rentormn/state/session.h"

namespace rentora {

namespace {

// The rows of the entries below a section screen's list.
inline constexpr int kEntryTop = 24;      // all items: rows 24-25
inline constexpr int kWideEntryTop = 22;  // two option lines: rows 22-25
inline constexpr int kListBottom = 24;    // the screens above the entries: rows 1-24
inline constexpr int kSecondOptionColumn = 7;
inline constexpr int kCommentRows = 10;  // empty rows above a user comment

// One visit of a property's features: the property, its tenant and address
// as the ledger screen had them, and the working sheet.
struct FeaturesVisit {
  int P = 0;
  std::string tenant_name;
  std::string address;
  FeaturesSheet sheet;
};

enum class EntryMode { Single, All };

// ---- Entry forms ------------------------------------------------------------

// A guide of asterisks `width` wide on a row of its own, from the column where
// typing will start (right after the prompt), then the line entry on the next
// row, so that the answer is typed under the guide.
std::string guided_line(Console& con, std::string_view prompt, std::size_t width) {
  con.at_column(static_cast<int>(prompt.size()) + 1);
  con.print_line(std::string(width, '*'));
  return con.line(prompt);
}

// The typed answer of a line or question item, asked until it is short enough.
std::string typed_answer(Console& con, const FeatureItem& it) {
  for (;;) {
    con.print(it.lead);
    std::string answer;
    if (it.entry == FeatureEntry::Question) {
      answer = con.question(it.prompt, true);
    } else if (it.guide) {
      answer = guided_line(con, it.prompt, it.width());
    } else {
      answer = con.line(it.prompt);
    }
    if (it.upper) answer = text::upper(answer);
    if (it.at_most == 0 || answer.size() <= static_cast<std::size_t>(it.at_most)) return answer;
  }
}

// The area, then the grid location: "SE/S34". A value too long for the field
// asks the grid again; the area stays.
std::string area_grid(Console& con, const FeatureItem& it) {
  std::string area;
  do {
    area = text::upper(con.question(it.prompt, true));
  } while (area.size() > static_cast<std::size_t>(it.at_most));
  for (;;) {
    const std::string grid = text::upper(con.question(it.second_prompt, true));
    const std::string value = grid.empty() ? area : area + "/" + grid;
    if (value.size() <= it.width()) return value;
  }
}

// The option lines, then keys until one of the listed digits arrives.
std::string key_choice(Console& con, const FeatureItem& it) {
  con.print_line(it.option_lines[0]);
  if (!it.option_lines[1].empty()) {
    con.at_column(kSecondOptionColumn);
    con.print_line(it.option_lines[1]);
  }
  for (;;) {
    const int k = key_value(con.key());
    if (k >= 1 && k <= it.choice_count)
      return std::string(it.choices[static_cast<std::size_t>(k - 1)]);
  }
}

// The item comment: "-" and the comment, or nothing when none is typed.
std::string item_comment(Console& con) {
  for (;;) {
    const std::string comment = guided_line(con, "COMMENT:  ", kItemCommentWidth);
    if (comment.size() <= kItemCommentWidth) return comment.empty() ? "" : "-" + comment;
  }
}

// One item: its typed part, its key choice and its comment make the new value.
void enter_item(Console& con, FeaturesSheet& sheet, const FeatureItem& it, EntryMode mode) {
  // A choice with two option lines widens the entry rows while it is asked.
  const bool wide = !it.option_lines[1].empty();
  if (wide) {
    // The rows are cleared first: the entry before it (in all-items mode)
    // would otherwise show through behind the shorter option lines.
    con.set_window(kWideEntryTop, Screen::kRows);
    con.clear();
  }
  con.newline();
  std::string value;
  if (it.entry == FeatureEntry::AreaGrid) {
    value = area_grid(con, it);
  } else if (it.entry != FeatureEntry::None) {
    value = typed_answer(con, it);
  }
  if (it.choice_count > 0) value += key_choice(con, it);
  if (wide && mode == EntryMode::All) {
    con.clear();
    con.set_window(kEntryTop, Screen::kRows);
  }
  if (it.comment) value += item_comment(con);
  if (wide && mode == EntryMode::Single) {
    con.clear();
    con.set_window(1, kListBottom);
  }
  sheet.item(it.item) = value;
}

// Every item of the section in order, in the two bottom rows below the list.
void enter_all_items(Console& con, FeaturesSheet& sheet, const FeatureSectionInfo& section) {
  con.set_window(kEntryTop, Screen::kRows);
  con.clear();
  for (int k = section.first_item; k <= section.last_item; ++k) {
    enter_item(con, sheet, feature_item(k), EntryMode::All);
  }
  con.clear();
  con.set_window(1, kListBottom);
}

// ---- Section screens ----------------------------------------------------------

void draw_section(Console& con, const FeaturesVisit& v, const FeatureSectionInfo& section) {
  con.normal();
  con.clear();
  for (int i = 0; i < section.rows_before_bar; ++i) con.print_line();
  show_address_bar(con, v.address);
  for (int k = section.first_item; k <= section.last_item; ++k) {
    con.print_line(item_label(k - section.first_item + 1, feature_item(k)) + v.sheet.item(k));
  }
}

std::string selection_answer(Console& con) {
  con.bar();
  const std::string answer =
      text::upper(con.question("Select Number, (A)ll,(C)lear, or (E)xit >", false));
  con.normal();
  return answer;
}

void section_screen(Console& con, FeaturesVisit& v, const FeatureSectionInfo& section) {
  for (;;) {
    draw_section(con, v, section);
    for (;;) {
      const std::string answer = selection_answer(con);
      if (answer.size() > 2) break;
      if (answer.empty() || answer == "E") return;
      if (answer == "C") {
        for (int k = section.first_item; k <= section.last_item; ++k) v.sheet.item(k).clear();
        if (section.section == FeatureSection::Appliances) {
          for (std::string& c : v.sheet.comments) c.clear();
        }
        break;
      }
      if (answer == "A") {
        enter_all_items(con, v.sheet, section);
        break;
      }
      const float n = text::value_of(answer);
      if (n >= 1 && n <= static_cast<float>(section.count()) &&
          n == static_cast<float>(static_cast<int>(n))) {
        enter_item(con, v.sheet, feature_item(section.first_item + static_cast<int>(n) - 1),
                   EntryMode::Single);
        break;
      }
      if (!section.asks_again_on_bad_number) break;
    }
  }
}

// ---- User comments --------------------------------------------------------------

void user_comments(Console& con, FeaturesSheet& sheet) {
  for (int c = 1; c <= 2; ++c) {
    std::string& comment = sheet.comments[static_cast<std::size_t>(c - 1)];
    const std::string n = std::to_string(c);
    con.normal();
    con.clear();
    for (int i = 0; i < kCommentRows; ++i) con.print_line();
    con.bar();
    con.print(comment.empty() ? "(COMMENT " + n + " IS EMPTY)" : comment);
    con.normal();
    con.newline();
    con.print_line();
    std::string answer;
    do {
      answer = text::upper(con.question("COMMENT " + n + " > (C)hange,(E)rase,or (K)eep ", true));
    } while (answer.size() > features::CommentLine1.width);
    if (answer == "C") {
      con.clear();
      for (int i = 0; i < kCommentRows; ++i) con.print_line();
      comment = guided_line(con, "> ", features::CommentLine1.width);
    } else if (answer == "E") {
      comment.clear();
    }
  }
}

// ---- Features main menu ---------------------------------------------------------

int features_main_menu(Console& con) {
  static constexpr const char* kLines[7] = {
      "1  General Description", "2  Interior Features", "3  Exterior Features", "4  Appliances",
      "5  User Comments",       "6  Print Features",    "7  Exit Features"};
  con.normal();
  con.clear();
  print_menu_block(con, {6, 25, "  Features Main Menu  ", 1, 25, kLines});
  con.print_line();
  con.at_column(25);
  con.bar();
  con.print("  Select a number 1-7  ");
  con.normal();
  for (;;) {
    const int k = key_value(con.key());
    if (k >= 1 && k <= 7) return k;
  }
}

// ---- A visit ----------------------------------------------------------------------

void features_visit(Session& s) {
  Console& con = s.con;
  // Start of a visit.
  con.whole_window();
  const Record& t = s.name();
  FeaturesVisit v;
  v.P = t.integer(tenant::PropertyNumber);
  v.tenant_name = t.text(tenant::TenantName);
  v.address = current_address(t);
  if (!s.files.is_open(Channel::Features)) s.files.open(Channel::Features);
  s.files.read(Channel::Features, v.P);
  Record& stored = s.files.buffer(Channel::Features);
  if (holds_features_of(stored, v.P)) v.sheet = features_sheet_from(stored);
  for (;;) {
    const int choice = features_main_menu(con);
    if (choice <= 4) {
      section_screen(con, v, feature_sections()[static_cast<std::size_t>(choice - 1)]);
    } else if (choice == 5) {
      user_comments(con, v.sheet);
    } else if (choice == 6) {
      // Each sheet printed is a print job of its own.
      s.printer.name_job("features");
      print_features_sheet(s, v.P, v.tenant_name, v.address, v.sheet);
      s.printer.end_job();
    } else {
      break;
    }
  }
  // Leaving: the whole sheet into the record as read, written once.
  store_features_sheet(v.sheet, v.P, stored);
  s.files.write(Channel::Features, v.P);
  s.files.close(Channel::Features);
}

}  // namespace

void property_features(Session& s) {
  run_restartable(s.traps, [&] { features_visit(s); });
}

}  // namespace rentora
