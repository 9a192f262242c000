// SPDX-License-Identifier: MIT
#include "engine/formula.h"

#include "engine/derivative.h"
#include "engine/formula_parser.h"
#include "runtime/fpu.h"

namespace engine {

// Compiles a formula's text into a value program and a gradient program. The constructor builds
// both from one local graph, to which the derivatives are added after the value is compiled.
// Evaluation tries the fast run first and repeats a failed one with the checked run.
Formula::Formula(std::string_view text, char decimalSeparator) : text_(text) {
  Expression e;
  const ParsedFormula parsed = ParseFormula(text, decimalSeparator, e);
  varCount_ = parsed.varCount;
  const int value[] = {parsed.root};
  value_ = Program::Compile(e, value, false);
  const int d1 = Derivative(e, parsed.root, 0);
  const int d2 = Derivative(e, parsed.root, 1);
  const int partials[] = {d1, d2};
  gradient_ = Program::Compile(e, partials, true);
}

double Formula::Value(const Vector& x) const {
  double value = 0;
  if (value_.RunFast(x, value)) return value;
  // Something was not finite: the checked program says what the value or the fault is.
  return runtime::StoreDouble(value_.Run(x));
}

std::optional<Gradient> Formula::ExactGradient(const Vector& x) const noexcept {
  Gradient g{};
  // The second partial is the main result and the first comes through the pointer, matching the
  // order in partials.
  if (gradient_.RunFast(x, g[1], &g[0])) return g;
  try {
    long double d1 = 0.0L;
    const long double d2 = gradient_.Run(x, &d1);
    return Gradient{runtime::StoreDouble(d1), runtime::StoreDouble(d2)};
  } catch (const runtime::EMathError&) {
    return std::nullopt;
  }
}

}  // namespace engine
