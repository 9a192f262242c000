// SPDX-License-Identifier: MIT
// The function a run minimizes: a built-in one by the selector's index, or the student's
// formula, shared and immutable, so that a copy is cheap and every holder sees the formula
// it was given. A built-in function evaluates through Objective(index), bit for bit as before;
// an index converts to a Function implicitly, so callers that name the built-in by its index
// stay as they are.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/formula.h"
#include "engine/functions.h"

namespace engine {

class Function {
 public:
  Function(int builtIn = 0) : builtIn_(builtIn) {}  // NOLINT: an index is a Function
  explicit Function(std::shared_ptr<const Formula> formula)
      : builtIn_(-1), formula_(std::move(formula)) {}
  // Reads text as a formula; throws FormulaError.
  static Function Typed(std::string_view text, char decimalSeparator) {
    return Function(std::make_shared<const Formula>(text, decimalSeparator));
  }

  bool IsFormula() const { return formula_ != nullptr; }
  int builtIn() const { return builtIn_; }  // -1 for a formula
  const Formula* formula() const { return formula_.get(); }

  // As Objective: no value for an index outside the selector; throws EInvalidOp, EZeroDivide
  // or EOverflow.
  std::optional<double> Value(const Vector& x) const {
    if (!formula_) return Objective(builtIn_, x);
    return formula_->Value(x);
  }
  std::optional<Gradient> Exact(const Vector& x) const {
    if (!formula_) return ExactGradient(builtIn_, x);
    return formula_->ExactGradient(x);
  }
  // FuncVarCount of the index (0 outside the selector), or the formula's.
  int varCount() const;
  // FuncText of the index (empty outside the selector), or the formula as typed.
  std::string text() const;

 private:
  int builtIn_;
  std::shared_ptr<const Formula> formula_;
};

inline std::optional<double> Objective(const Function& f, const Vector& x) { return f.Value(x); }

}  // namespace engine
