// SPDX-License-Identifier: MIT
// Gradient descent with step halving. Each iteration makes trial moves X - Step*D (D the
// central difference gradient at X), halving Step while the candidate is worse than XPrev
// (the point before the current one); the accepted candidate becomes X. The run stops after
// the iteration in which the gradient norm falls below Tolerance, the candidate leaves the
// search interval (it is then not stored), the move count equals PointLimit, or at once
// when move 100 would overflow the store (after the full-store warning). A halving that
// can no longer move X (the candidate equals X and is still worse) ends the run like the
// tolerance. Finally every stored point gets its objective value in element 2.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/functions.h"

namespace engine {

inline constexpr int MaxPoints = 100;

// Elements 0 and 1: the coordinates; element 2: the objective value.
using TrajectoryPoint = std::array<double, 3>;

// Engine vectors, kept between runs.
extern Vector XPrev;
extern Vector X;
extern Vector XNext;
extern Vector XPlus;
extern Vector XMinus;

// Results of the last run. Trajectory is empty before the first run and holds MaxPoints
// records after every run; records 0 ... LastPoint are the run's points.
extern std::vector<TrajectoryPoint> Trajectory;
extern int LastPoint;
extern bool InRange;
extern double GradNorm;

// The full-store warning text and the hook that shows it (a modal box in the window,
// a line on stderr in the command-line companion). With no hook installed nothing is shown.
inline constexpr const char* StoreFullWarning = "Предел превышен ...точек более 100 ..измените шаг";
using WarningHandler = std::function<void(const std::string&)>;
void SetWarningHandler(WarningHandler handler);

// What one iteration did, for a student checking a hand calculation. The record of the last
// run is kept until the next one; an iteration cut short by a fault is not recorded.
struct IterationRecord {
  int move;         // the number the new point gets
  double step;      // Step of the accepted trial
  int halvings;     // rejected trials in this iteration
  double d;         // objective difference of the accepted candidate against XPrev
  double gradNorm;  // at the new current point
};
struct IterationLog {
  std::array<IterationRecord, MaxPoints + 1> records{};
  int count = 0;
  bool hasRejected = false;  // whether any trial was rejected; firstRejected is the first
  Vector firstRejected{};
};
extern IterationLog Iterations;

double PartialDerivative(int funcIndex, int i);
void TrialMove(int funcIndex, double step);

// May throw EInvalidOp / EOverflow; then the store holds what had been stored so far.
void RunDescent(int funcIndex);

// Returns the problem data, the engine vectors, the results and the warning hook to
// their start-up values (for tests).
void ResetState();

}  // namespace engine
