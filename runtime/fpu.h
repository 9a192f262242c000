// SPDX-License-Identifier: MIT
// Checked extended-precision arithmetic. Intermediates are long double (x87 extended,
// 64-bit significand); a fault is detected by testing the result, never by a trap:
// a store beyond the double range throws EOverflow, 0/0 EInvalidOp, x/0 EZeroDivide.
#pragma once

#include <cfloat>
#include <cmath>

#include "runtime/exceptions.h"

static_assert(LDBL_MANT_DIG == 64, "extended precision (x87, 64-bit significand) is required");

namespace runtime {

// Rounds an extended value to double as a store does. NaN is an invalid operation;
// a value that rounds beyond the largest double (or is infinite) is an overflow.
inline double StoreDouble(long double value) {
  if (std::isnan(value)) throw EInvalidOp();
  const double stored = static_cast<double>(value);
  if (std::isinf(stored)) throw EOverflow();
  return stored;
}

// An extended intermediate: infinite means the extended range overflowed, NaN invalid.
inline long double CheckExtended(long double value) {
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  return value;
}

inline long double Divide(long double numerator, long double denominator) {
  if (denominator == 0.0L) {
    if (numerator == 0.0L || std::isnan(numerator)) throw EInvalidOp();
    throw EZeroDivide();
  }
  return CheckExtended(numerator / denominator);
}

inline long double SquareRoot(long double value) {
  if (value < 0.0L || std::isnan(value)) throw EInvalidOp();
  return std::sqrt(value);
}

}  // namespace runtime
