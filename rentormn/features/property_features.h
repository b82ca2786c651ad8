#pragma once
namespace rentora {

class Session;

// The ledger screen's features command: the features sheet of the property
// whose TenantRecord is in the RNNAMEFL.DAT buffer, viewed and edited on the
// features screens. The sheet is changed in memory only and written to
// RNPROPFL.DAT once, when the user leaves with "7  Exit Features". When the
// error trap retries a failure inside it, the visit starts again from the
// stored sheet.
void property_features(Session& s);

}  // namespace rentora
