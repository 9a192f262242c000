// SPDX-License-Identifier: MIT
// The operations of a formula in extended precision, checked as the built-in functions'
// results are: a pole (x/0 with x != 0, ln 0, lg 0, 0 to a negative power) throws EZeroDivide,
// an argument outside the domain (0/0, sqrt, ln or lg of a negative number, asin or acos beyond
// 1 in magnitude, a negative number to a fractional power) EInvalidOp, and a result beyond the
// extended range EOverflow; underflow is quiet. Operands are always finite, so every result is.
#pragma once

#include <cmath>

#include "runtime/exceptions.h"
#include "runtime/fpu.h"

namespace engine::formula_ops {

// Integer powers up to this magnitude are repeated multiplications; beyond, the library's pow.
inline constexpr int MaxRepeatedPower = 64;

inline long double Finite(long double value) {
  if (std::isinf(value)) throw runtime::EOverflow();
  return value;
}

inline long double Add(long double a, long double b) { return Finite(a + b); }
inline long double Subtract(long double a, long double b) { return Finite(a - b); }
inline long double Multiply(long double a, long double b) { return Finite(a * b); }
inline long double Divide(long double a, long double b) { return runtime::Divide(a, b); }

// a^|n| as the built-in functions write it: x*x, x*(x*x), and so on.
inline long double RepeatedProduct(long double a, int n) {
  const int m = n < 0 ? -n : n;
  long double power = a;
  for (int k = 1; k < m; ++k) power = a * power;
  return power;
}

// a^n by repeated multiplication; a negative n divides 1 by the power. The power's own range
// decides, as for every other operation: where a^|n| overflowed, a^n is below the extended
// range (a quiet underflow to zero); where a^|n| underflowed to zero, a^n is beyond it.
inline long double IntegerPower(long double a, int n) {
  if (n == 0) return 1.0L;
  const long double power = RepeatedProduct(a, n);
  if (n > 0) return Finite(power);
  if (std::isinf(power)) return std::copysign(0.0L, power);
  if (power == 0.0L && a != 0.0L) throw runtime::EOverflow();
  return runtime::Divide(1.0L, power);
}

inline long double Power(long double a, long double b) {
  if (a < 0.0L && b != std::trunc(b)) throw runtime::EInvalidOp();
  if (a == 0.0L && b < 0.0L) throw runtime::EZeroDivide();
  return runtime::CheckExtended(std::pow(a, b));
}

inline long double Minimum(long double a, long double b) { return b < a ? b : a; }
inline long double Maximum(long double a, long double b) { return b > a ? b : a; }

}  // namespace engine::formula_ops
