// SPDX-License-Identifier: MIT
// Reads a formula's text into an Expression, as written: sums and products left to right,
// '^' right to left and above the unary minus (-x1^2 is -(x1^2)), an integer constant power
// as repeated multiplication. The reader recurses only within MaxNesting levels, and refuses
// with FormulaError what it cannot read as typed (never guessing a reading).
#pragma once

#include <string_view>

#include "engine/expression.h"

namespace engine {

inline constexpr int MaxFormulaLength = 10000;  // characters (code points)
inline constexpr int MaxNesting = 200;

struct ParsedFormula {
  int root = -1;
  int varCount = 0;  // 2 when x2 occurs, 1 when x1 alone
};

// decimalSeparator: the number's separator, '.' or ','; with '.', ',' also separates the
// arguments of min and max. Throws FormulaError.
ParsedFormula ParseFormula(std::string_view text, char decimalSeparator, Expression& expression);

}  // namespace engine
