// SPDX-License-Identifier: MIT
#include "engine/functions.h"

#include "runtime/fpu.h"

namespace engine {

using runtime::StoreDouble;

double FuncCubic(const Vector& x) {
  const long double x1 = x[0];
  const long double x2 = x[1];
  return StoreDouble(((2.0L * (x2 * x2) + x1 * (x1 * x1)) - 3.0L * x1) - 4.0L * x2);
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
  return Stored(3.0L * (x1 * x1) - 3.0L, 4.0L * x2 - 4.0L);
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
  switch (funcIndex) {
    case 0:
      return GradCubic(x);
    case 1:
      return GradMixed(x);
    case 2:
      return GradSquares(x);
    default:
      return std::nullopt;
  }
}

std::optional<double> Objective(int funcIndex, const Vector& x) {
  switch (funcIndex) {
    case 0:
      return FuncCubic(x);
    case 1:
      return FuncMixed(x);
    case 2:
      return FuncSquares(x);
    default:
      return std::nullopt;
  }
}

const char* const FuncText[FuncCount] = {
    "U=A*x1^3+B*x2^2-C*x1-D*x2",
    "U=x1^2+x1*x2+x2^2",
    "U=X1^2+X2^2",
};

const int FuncVarCount[FuncCount] = {2, 2, 2};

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
