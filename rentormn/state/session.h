#pragma once
// The shared state of the main program: the platform, the console, the
// printer, the record stores with their channel buffers, the shared settings
// loaded at start-up, the message index, the ledger working values and the
// ReportState. One Session lives for one run of the program; every dialogue
// is a function of it.
#include <array>
#include <memory>
#include <string>

#include "common/console.h"
#include "common/platform.h"
#include "common/printer.h"
#include "common/record_files.h"
#include "rentormn/state/error_trap.h"
#include "rentormn/state/ledger_state.h"
#include "rentormn/state/report_state.h"

namespace rentora {

// The shared settings, loaded from CATSETUP.DAT at start-up and unchanged for the run.
struct Settings {
  std::array<std::string, 5> CompanyHeading;          // 1-4, trailing spaces removed
  std::array<std::string, 19> LedgerCodeDescription;  // 1-18, 20 characters each
  int max_property_number = 0;                          // from PropertyCapacity
  int max_message_records = 100;
  std::array<std::string, 5> MoneyFormat;  // 1-4
};

// The message index: record number of RNMESGFL.DAT to its property number
// (of RNMESGOF.DAT to its inactive record number for the inactive index).
struct MessageIndex {
  std::array<int, 101> entry{};  // entries 1-100
  long record_count = 0;
  long current_record = 0;  // the displayed property's message record, 0 for none
};

class Session {
 public:
  explicit Session(Platform& platform);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Platform& platform;
  Console con;
  ErrorTraps traps;  // before the stores and the printer, which raise through it
  RecordFiles files;
  Printer printer;
  Settings settings;
  MessageIndex messages;
  MessageIndex inactive_messages;  // RNMESGOF.DAT, built on entering the inactive ledgers
  LedgerState ledger;
  ReportState report;

  Clock& clock() { return platform.clock; }
  // Today's date as "MM-DD-YY".
  std::string today();

  // The record buffers of the channels most code uses.
  Record& name() { return files.buffer(Channel::Name); }
  Record& ledger_line() { return files.buffer(Channel::Ledger); }
  Record& message() { return files.buffer(Channel::Messages); }

  // Starts a new run: everything but the platform back to its initial state.
  void reset();
};

}  // namespace rentora
