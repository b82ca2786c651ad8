/*
 * Turns an argument list into one run of a command and an exit status. run_rentora finds the
 * command in a table that gives its help text and the options it accepts, parse sorts the other
 * words against those options, and a function per command checks the values, fills a request and
 * hands it to the module that does the work. Wrong usage and failed operations travel up as
 * ToolError to run_rentora, which prints them and returns 2. Results go to one stream and messages
 * to another, and the date comes from the clock passed in, so nothing here touches the process's
 * own streams or time.
 */
#include "rentora/cli.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "common/file_system.h"
#include "common/journal.h"
#include "common/output_file.h"
#include "common/record_files.h"
#include "common/text.h"
#include "common/version.h"
#include "domain/backup.h"
#include "domain/ledger_codes.h"
#include "domain/office_files.h"
#include "domain/statement_dates.h"
#include "domain/tool_error.h"
#include "rentora/check.h"
#include "rentora/export.h"
#include "rentora/import.h"
#include "rentora/late_fees.h"
#include "rentora/office_records.h"

namespace rentora::tool {
namespace {

using Kind = ToolError::Kind;

// Printed on `out` with status 0 when help is asked for, and on `err` with status 2 when the
// command is missing or unknown.
constexpr const char* kOverview =
    "usage: rentora COMMAND [ARGUMENTS]\n"
    "       rentora --help | --version\n"
    "\n"
    "The office's data files in a data directory (DIR, the current directory\n"
    "when not given), beside RENTORMN and CATSETUP:\n"
    "\n"
    "  check    report damaged records, one line per finding\n"
    "  backup   write a compressed archive of the eight data files\n"
    "  restore  put an archive back, saving the current files first\n"
    "  export   tenant records, ledger lines or the account summary as CSV or JSON Lines\n"
    "  late-fees  post a late fee to every let property whose rent is overdue\n"
    "  import   set up or update properties from a CSV of the tenants export\n"
    "\n"
    "rentora COMMAND --help describes each. Exit status: 0 done, 1 damage found\n"
    "(check), damaged records left out (export), a property passed over\n"
    "(late-fees) or errors in the file (import), 2 nothing could be done.\n"
    "\n"
    "Environment: rentora reads no variables of its own.\n";

// This and the help texts below are reached through the table in commands(), which pairs each with
// the options its command accepts; an option added to one belongs in the other too.
constexpr const char* kCheckHelp =
    "usage: rentora check [DIR]\n"
    "\n"
    "Reads the eight data files, never writing them, while no program holds them,\n"
    "and prints one line per finding: the file, the record and the field, and what\n"
    "is wrong. Exit status 0 when nothing is found, 1 when damage is found, 2 when\n"
    "the files could not be read (missing directory, no office there: no\n"
    "CATSETUP.DAT, a file in use, an operation of RENTORMN cut off and not yet\n"
    "undone: start RENTORMN once to undo it).\n";

constexpr const char* kBackupHelp =
    "usage: rentora backup [DIR] [--to FOLDER]\n"
    "\n"
    "Writes RENTORA-YYYYMMDD-HHMMSS.tar.gz, a gzip-compressed tar archive of the\n"
    "eight data files, into FOLDER (DIR/BACKUP when not given; made when missing),\n"
    "while no program holds the files, and reads it back to compare every byte\n"
    "before it counts as made. Prints the archive's path. An operation of RENTORMN\n"
    "cut off (RENTORA.JNL) is first undone, as RENTORMN's start would undo it.\n";

constexpr const char* kRestoreHelp =
    "usage: rentora restore ARCHIVE [DIR] [--save-to FOLDER]\n"
    "\n"
    "Puts the eight files of a backup archive back into DIR, only when no program\n"
    "holds them. An operation of RENTORMN cut off is first undone and the current\n"
    "files saved as another backup in FOLDER (DIR/BACKUP when not given); the\n"
    "journal RENTORA.JNL is removed once the files are in place. An archive holding\n"
    "anything but the eight plain files (folders, links, other names, paths) is\n"
    "refused and nothing changes.\n";

constexpr const char* kExportHelp =
    "usage: rentora export tenants [DIR] [--inactive] [OUTPUT OPTIONS]\n"
    "       rentora export ledgers [DIR] [--inactive] [--from DATE] [--to DATE]\n"
    "                              [--property N] [OUTPUT OPTIONS]\n"
    "       rentora export summary [DIR] --from MM-DD --to MM-DD [OUTPUT OPTIONS]\n"
    "\n"
    "tenants  one row per set-up property (with --inactive: per inactive record)\n"
    "ledgers  one row per ledger line, with its ledger code and running balance;\n"
    "         DATE is YYYY-MM-DD or MM-DD-YY; --property N keeps one property\n"
    "         (with --inactive: the tenants who moved out of property N)\n"
    "summary  the account summary's totals by ledger code, per property and for\n"
    "         the office; the dates are month and day, as the report asks them\n"
    "\n"
    "Output options:\n"
    "  --format csv|json   CSV (the default) or JSON Lines\n"
    "  --output FILE       write to FILE instead of standard output (made readable\n"
    "                      by its owner only)\n"
    "  --bom               begin the CSV with a UTF-8 byte-order mark, for\n"
    "                      spreadsheets that need one to read UTF-8\n"
    "\n"
    "Text is UTF-8, dates YYYY-MM-DD (a stored date that is no calendar date is\n"
    "kept in the _text column beside it), amounts with two decimals. In CSV a\n"
    "text that a spreadsheet would take for a formula (one beginning with =, +,\n"
    "-, @, a tab or a carriage return) gets an apostrophe in front. Damaged\n"
    "records are named on standard error and left out (exit status 1). Files left\n"
    "half written by an operation of RENTORMN cut off are not read (exit status 2):\n"
    "start RENTORMN once to undo it.\n";

// The limits named here are enforced in command_late_fees: 0 to 27 for --after-day, and an expense
// code for --code. Change text and check together.
constexpr const char* kLateFeesHelp =
    "usage: rentora late-fees [DIR] --amount A --code N [--after-day D] [--min-due M]\n"
    "                         [--date MM-DD-YY] [--dry-run] [--format csv]\n"
    "\n"
    "Posts a charge of A under ledger code N (one of the expense codes 10-18 of\n"
    "CATSETUP.DAT: a late fee is owed by the tenant) to every let property (not\n"
    "EMPTY or VACANT) whose balance owes more than M (default 0: any amount) and\n"
    "whose grace period is over on the posting date (--date, default today): the\n"
    "rent due day plus D days (default 5, at most 27) has passed, in this month\n"
    "or, for a grace that runs into it, last month's (a due day past a month's\n"
    "end is its last day). A property whose ledger already has a line of that\n"
    "description dated in the posting month gets none, so a second run in the\n"
    "same month posts nothing. Each fee is a ledger line dated the posting date,\n"
    "as the ledger screen adds it, and the balance is stored as the ledger\n"
    "screen stores it; all fees are written as one operation through RENTORMN's\n"
    "journal, so that a crash leaves all of them or none.\n"
    "\n"
    "Prints a table of property, tenant, balance before, fee and balance after\n"
    "(--format csv: as CSV); with --dry-run what would be posted, writing nothing.\n"
    "A property due a fee that cannot take one (a full ledger, a due day that is\n"
    "no day of the month, a damaged ledger pointer) is named on standard error\n"
    "(exit status 1). A file in use by a program refuses the run (exit status 2).\n";

constexpr const char* kImportHelp =
    "usage: rentora import tenants FILE.csv [DIR] [--update] [--dry-run]\n"
    "\n"
    "Sets up properties from a CSV file with the header names that rentora export\n"
    "tenants writes (export, edit in a spreadsheet, import again). The whole file\n"
    "is judged before anything is written: every field must fit its record field\n"
    "without being cut, dates are YYYY-MM-DD or MM-DD-YY, amounts numbers with at\n"
    "most two decimals, property numbers from 1 to the office's capacity, text\n"
    "UTF-8 that code page 437 can hold. Each error is named with its line and\n"
    "column, and any error means nothing is written (exit status 1).\n"
    "\n"
    "Without --update only free properties (EMPTY, or never set up) are set up,\n"
    "as new property setup sets them up; a property already set up is an error.\n"
    "A current_balance that is not zero, for a property whose ledger is empty,\n"
    "becomes its first line: STARTING BALANCE dated today. With --update the\n"
    "columns named in the header replace those fields of properties already set\n"
    "up, and nothing else of their records changes: their balance is their\n"
    "ledger's, so current_balance is ignored for them (the line printed says so).\n"
    "The import is one operation through RENTORMN's journal: all or nothing.\n"
    "Prints one line per property set up or updated; with --dry-run what would\n"
    "be, writing nothing.\n";

// The words of a command line after the command's name, sorted by parse. Nothing in it has been
// judged beyond the option names; the command functions check counts and values.
struct Parsed {
  // In the order typed, including words such as "tenants" that choose what to export or import, so
  // a directory may sit at index 0, 1 or 2.
  std::vector<std::string> positional;
  // Keyed by the option with its dashes, as in "--to". An option given twice keeps its last value.
  std::map<std::string, std::string> values;
  // Also keyed with the dashes; a flag given twice counts once.
  std::set<std::string> flags;
};

// Options of a command: those that take a value and plain flags.
Parsed parse(const std::vector<std::string>& args, const std::set<std::string>& with_value,
             const std::set<std::string>& plain) {
  Parsed p;
  // Starts at 1 because args[0] is the command's own name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Everything after a bare "--" is positional, which is how a folder or file whose name begins
    // with a dash can be given.
    if (a == "--") {
      p.positional.insert(p.positional.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    // The size test leaves a lone "-" to be a positional argument instead of an option without a
    // name.
    if (a.size() > 1 && a[0] == '-') {
      std::string name = a;
      std::optional<std::string> value;
      // Splits at the first equals sign, so "--to=a=b" gives the name "--to" and the value "a=b".
      if (const auto eq = a.find('='); eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      }
      // Folded into the long name so that the option tables need to list just "--help".
      if (name == "-h") name = "--help";
      if (with_value.count(name)) {
        if (!value) {
          // The next word is taken as the value whatever it looks like: in "--to --help" the
          // folder is "--help". Stepping i here keeps that word from being read again as an
          // argument. A negative amount can be given this way too.
          if (i + 1 >= args.size()) throw ToolError(Kind::Usage, name + " needs a value");
          value = args[++i];
        }
        p.values[name] = *value;
      } else if (plain.count(name) && !value) {
        p.flags.insert(name);
      } else {
        // Reached as well by a plain flag that was given a value, such as "--dry-run=yes", because
        // flags accept none.
        throw ToolError(Kind::Usage, "unknown option " + a);
      }
      continue;
    }
    p.positional.push_back(a);
  }
  return p;
}

// An option left out and one given empty look the same through this function when the fallback is
// empty: "--output=" writes to standard output just as no --output does. Callers that must tell
// the two apart ask p.values.count first.
std::string value_or(const Parsed& p, const std::string& name, const std::string& fallback = "") {
  const auto it = p.values.find(name);
  return it == p.values.end() ? fallback : it->second;
}

// Refuses surplus positional arguments, naming the first one too many. The limit n includes words
// such as "tenants", so export, with its subject and DIR, allows 2.
void at_most(const Parsed& p, std::size_t n) {
  if (p.positional.size() > n) {
    throw ToolError(Kind::Usage, "unexpected argument " + p.positional[n]);
  }
}

// A whole number written in digits alone, from `lowest` to `highest`.
std::optional<int> whole_number(const std::string& n, int lowest, int highest) {
  // Nine digits at most keep the value within 999999999, which fits an int, so std::stoi below
  // cannot overflow and throw. Signs, spaces and the empty string are refused; leading zeros are
  // accepted, so "007" is 7 but ten zeros are too long.
  if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int number = std::stoi(n);
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

// A warning, before the findings, when others may write the data folder
// or a data file: anyone could change the records or leave a journal.
void warn_of_open_files(const std::string& dir, std::ostream& err) {
  // The warnings go to `err` and leave the exit status alone, so a check that warns can still
  // return 0.
  PosixFileSystem fs(dir);
  for (const std::string& name : open_to_others(fs)) {
    err << "rentora check: " << dir << ": warning: every user may write "
        << (name == "." ? std::string("the data folder") : name)
        << "; take the write permission for others away (chmod o-w)\n";
  }
}

// The directory is the optional single argument, "." when left out. The status is the one
// run_check returns, not one worked out here.
int command_check(const Parsed& p, std::ostream& out, std::ostream& err) {
  at_most(p, 1);
  const std::string dir = p.positional.empty() ? "." : p.positional[0];
  warn_of_open_files(dir, err);
  return run_check(dir, out, err);
}

int command_backup(const Parsed& p, std::ostream& out, std::ostream& err, Clock& clock) {
  at_most(p, 1);
  const std::string dir = p.positional.empty() ? "." : p.positional[0];
  // An operation cut off is undone first, as RENTORMN's start would undo it.
  if (undo_interrupted_operation(dir)) {
    err << "rentora backup: " << dir << ": an interrupted operation of RENTORMN was undone first\n";
  }
  // An empty --to leaves the choice of folder to backup_office. The undo above has to come first,
  // so that the archive does not hold a half-finished operation.
  const std::string archive = backup_office(dir, value_or(p, "--to"), moment_of(clock));
  // The path stands alone on `out`, so a script can capture it, while the sentence for the reader
  // goes to `err`.
  out << archive << "\n";
  err << "rentora backup: " << dir << " backed up to " << archive << "\n";
  return 0;
}

// Takes ARCHIVE and then DIR. The archive is required, since there is no default for what to put
// back.
int command_restore(const Parsed& p, std::ostream& out, std::ostream& err, Clock& clock) {
  at_most(p, 2);
  if (p.positional.empty()) throw ToolError(Kind::Usage, "restore needs the ARCHIVE to put back");
  const std::string& archive = p.positional[0];
  const std::string dir = p.positional.size() > 1 ? p.positional[1] : ".";
  const std::string saved =
      restore_office(archive, dir, value_or(p, "--save-to"), moment_of(clock));
  // An empty result means there were no current files to save. Nothing is printed on `out` then,
  // so a script reading it gets a path exactly when a backup of the replaced files exists.
  if (saved.empty()) {
    err << "rentora restore: " << dir << " restored from " << archive
        << "; it held no data file to save\n";
    return 0;
  }
  out << saved << "\n";
  err << "rentora restore: " << dir << " restored from " << archive
      << "; the files it replaced are saved in " << saved << "\n";
  return 0;
}

// The output file an export names, opened and emptied; never one of the
// office's data files or its journal, whether named as they are or reached
// another way.
std::unique_ptr<OutputFile> open_output(const std::string& output, const std::string& dir) {
  // Splits the path by hand into folder and name: "a/b.csv" gives "a" and "b.csv", "b.csv" gives
  // "." and "b.csv", and "/b.csv" gives "/" because the part before the slash would be empty.
  const auto slash = output.find_last_of('/');
  const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : output.substr(0, slash));
  auto refuse = [&] {
    return ToolError(Kind::Usage, "--output " + output + " is one of the office's data files");
  };
  // Judged by name before the open, so a data file or journal named directly is refused without
  // being opened, even when it does not exist yet in the office's directory.
  if ((is_data_file_name(name) || name == kJournalName) && OutputFile::same_file(folder, dir)) {
    throw refuse();
  }
  std::unique_ptr<OutputFile> file;
  // OutputFile calls return 0 on success and a system error number otherwise, which system_failure
  // turns into the message.
  if (const int e = OutputFile::open(output, file)) {
    if (e == ELOOP) {
      throw ToolError(Kind::CannotWrite,
                      output +
                          " is a symbolic link of another user and is not followed (name "
                          "the file it leads to, if that is the one meant)");
    }
    throw system_failure(Kind::CannotWrite, output, e);
  }
  // Now that the file is open, it is compared with each data file itself, which catches one
  // reached under another name, such as through a link. This must stay before empty(), which would
  // otherwise wipe the office's records.
  for (Channel c : kAllFiles) {
    if (file->is(dir + "/" + file_spec(c).name)) throw refuse();
  }
  if (file->is(dir + "/" + kJournalName)) throw refuse();
  // The old contents go at this point and no earlier, once every refusal above has been passed.
  if (const int e = file->empty()) throw system_failure(Kind::CannotWrite, output, e);
  return file;
}

// Builds and checks the whole request first, then locks the office, and opens the output last.
// Returns 1 when write_export left records out and 0 otherwise; failures leave as exceptions.
int command_export(const Parsed& p, std::ostream& out, std::ostream& err, Clock& clock) {
  at_most(p, 2);
  if (p.positional.empty()) {
    throw ToolError(Kind::Usage, "export needs what to export: tenants, ledgers or summary");
  }
  ExportRequest q;
  const std::string& what = p.positional[0];
  if (what == "tenants") {
    q.kind = ExportKind::Tenants;
  } else if (what == "ledgers") {
    q.kind = ExportKind::Ledgers;
  } else if (what == "summary") {
    q.kind = ExportKind::Summary;
  } else {
    throw ToolError(Kind::Usage, "cannot export " + what + "; choose tenants, ledgers or summary");
  }
  const std::string dir = p.positional.size() > 1 ? p.positional[1] : ".";
  q.inactive = p.flags.count("--inactive") != 0;
  q.from = value_or(p, "--from");
  q.to = value_or(p, "--to");
  if (p.values.count("--property")) {
    const std::string n = value_or(p, "--property");
    // Zero is refused along with anything not made of digits. The upper limit is the largest
    // number whole_number can read, not the office's capacity.
    const auto number = whole_number(n, 1, 999999999);
    if (!number) throw ToolError(Kind::Usage, "--property " + n + ": not a property number");
    q.property = *number;
  }
  // Refused instead of ignored, so that nobody takes the totals of the whole office for those of
  // one property.
  if (q.kind == ExportKind::Summary && q.property) {
    throw ToolError(Kind::Usage, "--property chooses ledger lines; the summary takes all");
  }
  const std::string format = value_or(p, "--format", "csv");
  if (format == "csv") {
    // "json" and "jsonl" below choose the same format, one JSON object per line; there is no form
    // that wraps the rows in an array.
    q.format = OutputFormat::Csv;
  } else if (format == "json" || format == "jsonl") {
    q.format = OutputFormat::JsonLines;
  } else {
    throw ToolError(Kind::Usage, "--format " + format + ": choose csv or json");
  }
  q.byte_order_mark = p.flags.count("--bom") != 0;
  // Done before the locks are taken, so a request that is refused here never holds up the programs
  // using the office.
  q = checked_request(q, clock.today().year);
  const std::string output = value_or(p, "--output");

  // The files stay locked while the rows are written, so that they are one
  // office from the first row to the last.
  const OfficeLocks locks(dir, LockMode::Shared);
  require_office(locks);
  // Counts the damaged records left out; any number above zero becomes exit status 1, although the
  // rows that could be read were written.
  int skipped = 0;
  if (output.empty()) {
    skipped = write_export(locks, q, clock.today().year, out, err);
  } else {
    // Opened after the locks and require_office have succeeded, because opening empties the file:
    // a busy or missing office leaves an earlier export under that name untouched.
    const std::unique_ptr<OutputFile> file = open_output(output, dir);
    OutputFileBuffer buffer(*file);
    std::ostream stream(&buffer);
    try {
      try {
        skipped = write_export(locks, q, clock.today().year, stream, err);
      } catch (const ToolError& e) {
        // A zero here means the stream took everything and the error arose elsewhere, so it passes
        // unchanged. Otherwise the writer's general message is replaced by one naming the file and
        // the system's reason.
        if (buffer.error() == 0) throw;
        throw system_failure(Kind::CannotWrite, output, buffer.error());
      }
      // Closing is checked too, because a system may report a failed write as late as that; an
      // export is not complete until this returns 0.
      if (const int e = file->close()) throw system_failure(Kind::CannotWrite, output, e);
    } catch (...) {
      // Runs for exceptions of every type, a failed close included, so that a partial export is
      // not left to pass for a whole one. The exception then goes on to the caller.
      file->discard();
      throw;
    }
  }
  return skipped > 0 ? 1 : 0;
}

// A posting date typed as MM-DD-YY or MM/DD/YY, in its stored form.
std::string posting_date(const std::string& typed, int today_year) {
  // Slashes become dashes before the check, so "03/05/24" is judged and returned as "03-05-24",
  // the form in which dates are stored.
  const std::string stored = text::replace_all(typed, '/', '-');
  if (!real_calendar_day(stored, today_year)) {
    throw ToolError(Kind::Usage, "--date " + typed + ": not a date (MM-DD-YY)");
  }
  return stored;
}

// Checks every option before the office's files are touched. Options left out keep the defaults
// that LateFeeRequest starts with, which is why the optional ones are assigned only when present.
int command_late_fees(const Parsed& p, std::ostream& out, std::ostream& err, Clock& clock) {
  at_most(p, 1);
  const int today_year = clock.today().year;
  LateFeeRequest q;
  // Presence is tested apart from the value: a missing --amount gets this message, while an empty
  // one goes on to amount_value and is refused as a bad amount.
  if (!p.values.count("--amount")) throw ToolError(Kind::Usage, "late-fees needs --amount A");
  if (!p.values.count("--code")) throw ToolError(Kind::Usage, "late-fees needs --code N");
  const std::string amount = value_or(p, "--amount");
  const auto fee = amount_value(amount);
  // amount_value accepts a minus sign and zero, so "-5" and "0.00" parse and are turned away by
  // the second test.
  if (!fee || *fee <= 0) {
    throw ToolError(Kind::Usage, "--amount " + amount + ": a fee above 0, such as 25 or 25.50");
  }
  q.amount = *fee;
  const std::string code = value_or(p, "--code");
  // The range takes in the income codes on purpose, so that 5 gets the fuller explanation below
  // while 19 is simply no ledger code.
  const auto number = whole_number(code, 1, 18);
  if (!number) throw ToolError(Kind::Usage, "--code " + code + ": not a ledger code (1-18)");
  if (!is_expense_code(static_cast<float>(*number))) {
    throw ToolError(Kind::Usage, "--code " + code +
                                     " is an income code (1-9), which would credit the tenant; "
                                     "a late fee is a charge, under one of the expense codes "
                                     "10-18");
  }
  q.code = *number;
  if (p.values.count("--after-day")) {
    const std::string d = value_or(p, "--after-day");
    // Zero is allowed and means no days of grace after the due day.
    const auto days = whole_number(d, 0, 27);
    if (!days) throw ToolError(Kind::Usage, "--after-day " + d + ": a number of days, 0 to 27");
    q.after_day = *days;
  }
  if (p.values.count("--min-due")) {
    const std::string m = value_or(p, "--min-due");
    const auto least = amount_value(m);
    if (!least || *least < 0) {
      throw ToolError(Kind::Usage, "--min-due " + m + ": an amount of 0 or more, such as 50");
    }
    q.min_due = *least;
  }
  // Both branches give the stored form of a date: a typed one through posting_date, or today's
  // from the clock.
  q.date = p.values.count("--date") ? posting_date(value_or(p, "--date"), today_year)
                                    : date_text(clock.today());
  q.dry_run = p.flags.count("--dry-run") != 0;
  if (p.values.count("--format")) {
    const std::string format = value_or(p, "--format");
    if (format != "csv") {
      throw ToolError(Kind::Usage, "--format " + format + ": csv (the table is the default)");
    }
    q.csv = true;
  }
  PosixFileSystem files(p.positional.empty() ? "." : p.positional[0]);
  return run_late_fees(files, q, today_year, out, err);
}

// Takes "tenants", the CSV file and DIR, in that order, so three positional arguments at most. The
// contents of the file are judged by run_import, not here.
int command_import(const Parsed& p, std::ostream& out, std::ostream& err, Clock& clock) {
  at_most(p, 3);
  if (p.positional.empty() || p.positional[0] != "tenants") {
    throw ToolError(Kind::Usage, "import takes tenants: rentora import tenants FILE.csv [DIR]");
  }
  if (p.positional.size() < 2) throw ToolError(Kind::Usage, "import tenants needs the FILE.csv");
  const std::string& csv = p.positional[1];
  const std::filesystem::path path(csv);
  // run_import takes a file system for the folder and a bare file name: "data/in.csv" becomes
  // "data" and "in.csv". A name without a folder has an empty parent path, which becomes "." on
  // the next line.
  const std::string folder = path.parent_path().string();
  PosixFileSystem csv_folder(folder.empty() ? "." : folder);
  PosixFileSystem office(p.positional.size() > 2 ? p.positional[2] : ".");
  ImportRequest q;
  q.update = p.flags.count("--update") != 0;
  q.dry_run = p.flags.count("--dry-run") != 0;
  // The path as typed goes along beside the bare name.
  return run_import(office, csv_folder, path.filename().string(), csv, q, clock.today(), out, err);
}

// What the command line accepts for one command: parse refuses an option found in neither set.
struct Command {
  const char* help;
  std::set<std::string> with_value;
  std::set<std::string> plain;
};

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid. Each entry lists "--help", since parse has no option of its own.
const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> kCommands = {
      {"check", {kCheckHelp, {}, {"--help"}}},
      {"backup", {kBackupHelp, {"--to"}, {"--help"}}},
      {"restore", {kRestoreHelp, {"--save-to"}, {"--help"}}},
      {"export",
       {kExportHelp,
        {"--from", "--to", "--property", "--format", "--output"},
        {"--help", "--inactive", "--bom"}}},
      {"late-fees",
       {kLateFeesHelp,
        {"--amount", "--code", "--after-day", "--min-due", "--date", "--format"},
        {"--help", "--dry-run"}}},
      {"import", {kImportHelp, {}, {"--help", "--update", "--dry-run"}}},
  };
  return kCommands;
}

}  // namespace

// Handles the words that need no office first, then parses and dispatches. A ToolError becomes a
// message and status 2; an exception of another type passes through to the caller.
int run_rentora(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                Clock& clock) {
  if (args.empty()) {
    err << kOverview;
    return 2;
  }
  const std::string& name = args[0];
  if (name == "--version") {
    out << version_line("rentora");
    return 0;
  }
  if (name == "--help" || name == "-h" || name == "help") {
    // Lets "rentora help export" print the help of that command; a name that is not in the table
    // gets the general text instead, still with status 0.
    if (args.size() > 1 && commands().count(args[1])) {
      out << commands().at(args[1]).help;
    } else {
      out << kOverview;
    }
    return 0;
  }
  const auto it = commands().find(name);
  if (it == commands().end()) {
    err << "rentora: unknown command " << name << "\n\n" << kOverview;
    return 2;
  }
  const Command& command = it->second;
  try {
    const Parsed p = parse(args, command.with_value, command.plain);
    // Tested after parsing but before the command checks its arguments, so "restore --help" works
    // without an ARCHIVE, while an unknown option beside --help is still an error.
    if (p.flags.count("--help")) {
      out << command.help;
      return 0;
    }
    if (name == "check") return command_check(p, out, err);
    if (name == "backup") return command_backup(p, out, err, clock);
    if (name == "restore") return command_restore(p, out, err, clock);
    if (name == "late-fees") return command_late_fees(p, out, err, clock);
    if (name == "import") return command_import(p, out, err, clock);
    // Export is what remains once the other names are ruled out. A command added to the table
    // needs its own line above, or it would run as an export.
    return command_export(p, out, err, clock);
  } catch (const ToolError& e) {
    err << "rentora " << name << ": " << e.what() << "\n";
    // The hint is kept to errors in the call itself; for a file in use or a failed write the help
    // text would be no use.
    if (e.kind() == Kind::Usage) err << "(rentora " << name << " --help shows how to call it)\n";
    return 2;
  }
}

}  // namespace rentora::tool
