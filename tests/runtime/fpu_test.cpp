// SPDX-License-Identifier: MIT
#include "runtime/fpu.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using namespace runtime;

// Probes the checked long double operations at the edges of their ranges, then the texts of the
// exceptions they throw.
TEST(CheckedStore, OverflowOnlyWhenTheRoundedValueLeavesTheDoubleRange) {
  EXPECT_EQ(StoreDouble(1.5L), 1.5);
  EXPECT_EQ(StoreDouble(static_cast<long double>(DBL_MAX)), DBL_MAX);
  EXPECT_THROW(StoreDouble(static_cast<long double>(DBL_MAX) * 2), EOverflow);
  EXPECT_THROW(StoreDouble(-1e400L), EOverflow);
  // Underflow gives zero without notice.
  EXPECT_EQ(StoreDouble(1e-400L), 0.0);
  EXPECT_THROW(StoreDouble(__builtin_nanl("")), EInvalidOp);
}

TEST(CheckedDivision, TellsTheThreeFaultsApart) {
  EXPECT_EQ(Divide(1.0L, 4.0L), 0.25L);
  // Here and on the next line the divisor is zero, so the numerator decides: 0/0 is invalid, 1/0 a
  // zero divide.
  EXPECT_THROW(Divide(0.0L, 0.0L), EInvalidOp);
  EXPECT_THROW(Divide(1.0L, 0.0L), EZeroDivide);
  EXPECT_THROW(Divide(-1.0L, -0.0L), EZeroDivide);
  // The divisor is tiny but not zero; the quotient is what leaves the long double range.
  EXPECT_THROW(Divide(LDBL_MAX, LDBL_MIN), EOverflow);
}

TEST(Exceptions, CarryTheirMessages) {
  EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
  EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
  EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
  EXPECT_STREQ(EConvertError("1.5").what(), "'1.5' is not a valid floating point value");
  // The reference keeps the temporary alive until the test ends.
  const Exception& base = EOverflow();
  EXPECT_EQ(base.message(), "Floating point overflow");
}

}  // namespace
