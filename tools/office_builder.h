#pragma once
// Writes an office's data files record by record through the record stores:
// the sample office, test fixtures and benchmark offices are all made here.
#include <array>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/file_system.h"
#include "common/record_files.h"

namespace rentora {

struct TenantFields {
  std::string TenantName;
  std::string TenantAddress;
  std::string TenantCityStZip;
  std::string HomePhone;
  std::string WorkPhone;
  std::string LeaseExpiration;
  float CurrentBalance = 0;
  float MonthlyRent = 0;
  std::string RentDueDay;
  std::string Deposit;
  std::string TenantSSN;
  std::string OwnerName;
  std::string OwnerAddress;
  std::string OwnerCityStZip;
  std::string OwnerSSN;
  std::string MgmtFee;
  std::string RentComm;
  std::string OwnerPhone;
  float LastLedgerRecord = 0;
  std::string Comment;
};

struct LineFields {
  float Amount = 0;
  std::string Description;
  std::string TransactionDate;
  std::string Remark;
};

struct CompanyFields {
  std::string CompanyName = "RENTORA PROPERTY MANAGEMENT";
  std::string CompanyAddress = "1200 MAIN STREET";
  std::string CompanyCityStZip = "SPRINGFIELD, IL 62701";
  std::string CompanyPhone = "(217) 555-0100";
  std::array<std::string, 19> LedgerCodeDescription = {"",
                                                       "RENT PAYMENT",
                                                       "LATE FEE PAID",
                                                       "DEPOSIT PAID",
                                                       "PET DEPOSIT PAID",
                                                       "REPAIR PAYMENT",
                                                       "UTILITY PAYMENT",
                                                       "MISC RECEIPT",
                                                       "NSF CHECK PAID",
                                                       "OTHER INCOME",
                                                       "RENT CHARGED",
                                                       "LATE FEE CHARGED",
                                                       "DEPOSIT CHARGED",
                                                       "PET DEP CHARGED",
                                                       "REPAIR CHARGED",
                                                       "UTILITY CHARGED",
                                                       "MISC CHARGE",
                                                       "NSF CHECK CHARGE",
                                                       "OTHER CHARGE"};
  int PropertyCapacity = 25;
};

class OfficeBuilder {
 public:
  explicit OfficeBuilder(FileSystem& fs) : files_(fs, errors_) {}

  void company(const CompanyFields& c);
  // Writes RNNAMEFL.DAT record `property` with PropertyNumber = property.
  void tenant(int property, const TenantFields& t);
  // Writes a tenant record whose PropertyNumber is given separately (damaged
  // or inactive records).
  void tenant_record(Channel channel, long record, int property_number, const TenantFields& t);
  // Writes one ledger record of RNLDGRFL.DAT (or RNLDGROF.DAT).
  void ledger_line(long record, int property, const LineFields& line,
                   Channel channel = Channel::Ledger);
  // Writes property P with its ledger lines from the block's first record;
  // LastLedgerRecord and CurrentBalance follow from the lines.
  void property(int property, TenantFields t, const std::vector<LineFields>& lines);
  void message(long record, int property, const std::string& message1, const std::string& message2,
               Channel channel = Channel::Messages);

  // Files are closed after each record unless held open for a large batch;
  // they must be released before a program opens them (they are locked).
  void hold_open(bool hold) {
    hold_ = hold;
    if (!hold) files_.close_all();
  }

 private:
  void use(Channel c) {
    if (!files_.is_open(c)) files_.open(c);
  }
  void done(Channel c) {
    if (!hold_) files_.close(c);
  }

  FatalErrors errors_;
  RecordFiles files_;
  bool hold_ = false;
};

}  // namespace rentora
