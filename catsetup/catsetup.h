#pragma once
// CATSETUP: records the company heading, the property capacity and the
// eighteen ledger-code descriptions in record 1 of CATSETUP.DAT.
namespace rentora {

class Console;
class RecordFiles;

// The whole program: the mode question, the company-information screen and
// its continue question, the ledger-code screen, then the exit.
void run_catsetup(Console& con, RecordFiles& files);

// The capacity the company-information screen stores, where no higher one
// is stored already.
inline constexpr int kSetupCapacity = 25;

}  // namespace rentora
