// SPDX-License-Identifier: MIT
#include "engine/descent.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "engine/rules.h"
#include "runtime/fpu.h"

namespace engine {

using runtime::Divide;
using runtime::StoreDouble;

// Holds the globals through which a descent run hands over its results, and the helpers used
// around such a run. RunDescent joins the function to the module-level problem data and passes
// both to the overload that takes a problem. ResetState puts the same globals back, so references
// into the stored points or trials do not survive it.
Vector XPrev{};
Vector X{};
Vector XNext{};
Vector XPlus{};
Vector XMinus{};

std::vector<TrajectoryPoint> Trajectory;
int LastPoint = 0;
bool InRange = true;
double GradNorm = 0.0;
IterationLog Iterations;
StopReason Stop = StopReason::Tolerance;

namespace {

WarningHandler warningHandler;

}  // namespace

void SetWarningHandler(WarningHandler handler) { warningHandler = std::move(handler); }

void ShowWarning(const std::string& text) {
  if (warningHandler) warningHandler(text);
}

const char* StopName(StopReason reason) {
  // In the order of StopReason.
  static constexpr const char* kNames[] = {"tolerance",  "range",       "limit",
                                           "store_full", "stalled",     "hessian",
                                           "invalid_op", "zero_divide", "overflow"};
  // The cast does not limit the value to the named reasons, so the size test keeps an odd one from
  // indexing past the table.
  const auto index = static_cast<std::size_t>(reason);
  return index < std::size(kNames) ? kNames[index] : "";
}

double DifferenceQuotient(const Function& function, const Vector& x, double g, int varCount, int i,
                          Vector& plus, Vector& minus) {
  for (int k = 0; k < varCount; ++k) {
    plus[k] = x[k];
    minus[k] = x[k];
  }
  // Each probe is summed in long double before it is stored. For x1 squared at 3 with g = 0.5, the
  // probes 3.5 and 2.5 give (12.25 - 6.25) / 1 = 6.
  plus[i] = StoreDouble(static_cast<long double>(x[i]) + g);
  minus[i] = StoreDouble(static_cast<long double>(x[i]) - g);
  const std::optional<double> up = function.Value(plus);
  const std::optional<double> down = function.Value(minus);
  if (!up || !down) return 0.0;
  const long double difference = static_cast<long double>(*up) - *down;
  return StoreDouble(Divide(difference, 2.0L * g));
}

bool LimitEndsAt(double limit, int move) {
  return limit != -1.0 && static_cast<double>(move) == limit;
}

bool LimitReachable(double limit) {
  // With MaxPoints at 100, 12 passes, 12.5 fails the floor test, 100 fails the bound and NaN fails
  // the first comparison.
  return limit >= 1 && limit < MaxPoints && limit == std::floor(limit);
}

void RunDescent(const Function& function) { RunDescent(ModuleProblem(function)); }

void ResetState() {
  VarCount = 0;
  StartPoint = {};
  RangeLow = {};
  RangeHigh = {};
  StepFactor = 0.0;
  TrialStep = 0.0;
  Tolerance = 0.0;
  PointLimit = 0.0;
  CheckRange = true;
  XPrev = X = XNext = XPlus = XMinus = {};
  Trajectory.clear();
  LastPoint = 0;
  InRange = true;
  GradNorm = 0.0;
  Iterations = IterationLog{};
  Stop = StopReason::Tolerance;
  warningHandler = nullptr;
}

}  // namespace engine
