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

inline constexpr int FuncCount = 3;
extern const char* const FuncText[FuncCount];
extern const int FuncVarCount[FuncCount];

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
