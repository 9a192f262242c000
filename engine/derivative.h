// SPDX-License-Identifier: MIT
// The partial derivative of an expression by the rules of calculus, built into the same
// graph so that it shares the formula's own subexpressions (exp u, sqrt u, a quotient) and
// simplified as it is built. It is computed node by node in index order, never recursively.
// Where a rule has no value (abs, min, max at their kinks; the pole of ln, sqrt at 0) the
// derivative's evaluation faults.
#pragma once

#include "engine/expression.h"

namespace engine {

// d root / d x_var (var 0 for x1, 1 for x2).
int Derivative(Expression& e, int root, int var);

}  // namespace engine
