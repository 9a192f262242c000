// SPDX-License-Identifier: MIT
#include "engine/functions.h"

#include "runtime/fpu.h"

namespace engine {

using runtime::StoreDouble;

// Computes the built-in functions and their gradients in long double, rounding each result once
// through StoreDouble. Objective and ExactGradient pick a function by its row in BuiltIns. A value
// that cannot be stored leaves as an exception, while a gradient becomes nullopt.
double FuncCubic(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  const auto [a, b, c, d] = CubicCoefficients;
  // Keep this grouping: floating-point addition is not associative, so another order could change
  // the last bit.
  return StoreDouble(((b * (x2 * x2) + a * (x1 * (x1 * x1))) - c * x1) - d * x2);
}

double FuncMixed(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  return StoreDouble((x1 * x1 + x1 * x2) + x2 * x2);
}

double FuncSquares(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  return StoreDouble((x1 * x1 + x2 * x2) + 1.0L);
}

namespace {

// One try covers both parts, so if either fails there is no gradient at all.
std::optional<Gradient> Stored(long double d1, long double d2) {
  try {
    return Gradient{StoreDouble(d1), StoreDouble(d2)};
  } catch (const runtime::EMathError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<Gradient> GradCubic(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  const auto [a, b, c, d] = CubicCoefficients;
  // With the coefficients 1, 2, 3, 4, the point (1, 1) gives 3 - 3 = 0 and 4 - 4 = 0.
  return Stored(3.0L * a * (x1 * x1) - c, 2.0L * b * x2 - d);
}

std::optional<Gradient> GradMixed(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  return Stored(2.0L * x1 + x2, x1 + 2.0L * x2);
}

std::optional<Gradient> GradSquares(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  return Stored(2.0L * x1, 2.0L * x2);
}

std::optional<Gradient> ExactGradient(int funcIndex, const Vector& x) {
  // Checked before indexing, as BuiltIns has no such row.
  if (funcIndex < 0 || funcIndex >= FuncCount) return std::nullopt;
  return BuiltIns[funcIndex].gradient(x);
}

std::optional<double> Objective(int funcIndex, const Vector& x) {
  if (funcIndex < 0 || funcIndex >= FuncCount) return std::nullopt;
  return BuiltIns[funcIndex].value(x);
}

int VarCount = 0;
Vector StartPoint{};
Vector RangeLow{};
Vector RangeHigh{};
double StepFactor = 0.0;
double TrialStep = 0.0;
double Tolerance = 0.0;
double PointLimit = 0.0;
bool CheckRange = true;

}  // namespace engine
