// SPDX-License-Identifier: MIT
#include "engine/formula.h"

#include "engine/derivative.h"
#include "engine/formula_parser.h"
#include "runtime/fpu.h"

namespace engine {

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
  long double result;
  value_.Run(x, &result);
  return runtime::StoreDouble(result);
}

std::optional<Gradient> Formula::ExactGradient(const Vector& x) const noexcept {
  try {
    long double partials[2];
    gradient_.Run(x, partials);
    return Gradient{runtime::StoreDouble(partials[0]), runtime::StoreDouble(partials[1])};
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace engine
