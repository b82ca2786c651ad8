#pragma once
// The markers printed after a balance: "(CREDIT)" for an amount in the
// tenant's favour, "(DEBIT)" for an amount owed. Amounts are judged as they
// print, to the cent, so a remainder of single-precision sums that prints as
// $0.00 carries no marker.
#include <cmath>

namespace rentora {

// The amount in whole cents, as it prints with two decimals.
inline double printed_cents(float amount) {
  return std::round(static_cast<double>(amount) * 100.0);
}

inline bool shows_credit(float amount) {
  return printed_cents(amount) > 0;
}

inline bool shows_debit(float amount) {
  return printed_cents(amount) < 0;
}

}  // namespace rentora
