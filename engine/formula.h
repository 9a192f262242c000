// SPDX-License-Identifier: MIT
// The student's own function: its text read once (formula_parser.h) and compiled to two
// programs, its value and its exact gradient. The value is computed in extended precision
// through formula_ops.h and rounded to double once, as the built-in functions do, so that the
// built-ins' texts typed in their order of operations give their values bit for bit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/formula_error.h"
#include "engine/functions.h"
#include "engine/program.h"

namespace engine {

class Formula {
 public:
  // Throws FormulaError. decimalSeparator: the numbers' separator, '.' or ','.
  Formula(std::string_view text, char decimalSeparator);

  const std::string& text() const { return text_; }
  int varCount() const { return varCount_; }  // 2 when it uses x2, 1 when x1 alone

  // Reads elements 0 and 1 of x; throws EInvalidOp, EZeroDivide or EOverflow.
  double Value(const Vector& x) const;

  // The partial derivatives, from the derivative of the formula's text (d/dx2 is 0 for a
  // formula of x1 alone); no value where one is undefined or faults.
  std::optional<Gradient> ExactGradient(const Vector& x) const noexcept;

  int programSize() const { return value_.size(); }
  int gradientProgramSize() const { return gradient_.size(); }

 private:
  std::string text_;
  int varCount_ = 0;
  Program value_;
  Program gradient_;
};

}  // namespace engine
