// SPDX-License-Identifier: MIT
// The three test functions and the problem data that the wizard fills and the run reads.
// Each function reads elements 0 and 1 of its point, computes in extended precision and
// rounds its result to double once (a result beyond the double range throws EOverflow).
#pragma once

#include <array>
#include <optional>

namespace engine {

inline constexpr int MaxVars = 5;
using Vector = std::array<double, MaxVars>;

double FuncCubic(const Vector& x);    // ((2*x2^2 + x1^3) - 3*x1) - 4*x2
double FuncMixed(const Vector& x);    // (x1*x1 + x1*x2) + x2*x2
double FuncSquares(const Vector& x);  // (x1*x1 + x2*x2) + 1

// The exact partial derivatives (d/dx1, d/dx2), rounded to double; no value beyond the double
// range.
using Gradient = std::array<double, 2>;
std::optional<Gradient> GradCubic(const Vector& x);    // (3*x1^2 - 3, 4*x2 - 4)
std::optional<Gradient> GradMixed(const Vector& x);    // (2*x1 + x2, x1 + 2*x2)
std::optional<Gradient> GradSquares(const Vector& x);  // (2*x1, 2*x2)

// Dispatches on the selector's position: 0 cubic, 1 mixed, 2 squares; any other index
// selects no function and yields no value.
std::optional<double> Objective(int funcIndex, const Vector& x);
std::optional<Gradient> ExactGradient(int funcIndex, const Vector& x);

// The cubic's coefficients A, B, C and D, as its text writes them and a typed formula reads
// the letters a to d.
inline constexpr long double CubicCoefficients[4] = {1, 2, 3, 4};

// Everything the program knows of one built-in function, one row per selector position:
// every table and dispatch on the index reads this one.
struct BuiltIn {
  const char* text;  // shown to the user
  int varCount;
  double (*value)(const Vector&);
  std::optional<Gradient> (*gradient)(const Vector&);
  const char* note;  // what a picture adds beside the text (UTF-8), "" for nothing
};

inline constexpr int FuncCount = 3;
inline constexpr BuiltIn BuiltIns[FuncCount] = {
    {"U=A*x1^3+B*x2^2-C*x1-D*x2", 2, FuncCubic, GradCubic, "A = 1, B = 2, C = 3, D = 4"},
    {"U=x1^2+x1*x2+x2^2", 2, FuncMixed, GradMixed, ""},
    {"U=X1^2+X2^2", 2, FuncSquares, GradSquares, "вычисляется X1^2+X2^2+1"},
};

// The texts and the numbers of variables by index, read from BuiltIns.
inline constexpr auto FuncText = [] {
  std::array<const char*, FuncCount> texts{};
  for (int k = 0; k < FuncCount; ++k) texts[k] = BuiltIns[k].text;
  return texts;
}();
inline constexpr auto FuncVarCount = [] {
  std::array<int, FuncCount> counts{};
  for (int k = 0; k < FuncCount; ++k) counts[k] = BuiltIns[k].varCount;
  return counts;
}();

// Problem data: module-level, written by the wizard field by field, read by the run.
extern int VarCount;  // coordinates in use: 0 until the coordinate entry begins, then 2
extern Vector StartPoint;
extern Vector RangeLow;
extern Vector RangeHigh;
extern double StepFactor;  // h
extern double TrialStep;   // g
extern double Tolerance;   // p
extern double PointLimit;  // NT; -1.0 means no limit
extern bool CheckRange;

}  // namespace engine
