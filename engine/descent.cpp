// SPDX-License-Identifier: MIT
#include "engine/descent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "runtime/fpu.h"

namespace engine {

using runtime::Divide;
using runtime::SquareRoot;
using runtime::StoreDouble;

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

// Objective value as the step test and the difference quotient use it: no value is 0.0.
long double ValueOrZero(const Function& function, const Vector& point) {
  return function.Value(point).value_or(0.0);
}

}  // namespace

void SetWarningHandler(WarningHandler handler) { warningHandler = std::move(handler); }

WarningHandler ReplaceWarningHandler(WarningHandler handler) {
  return std::exchange(warningHandler, std::move(handler));
}

const char* StopName(StopReason reason) {
  switch (reason) {
    case StopReason::Tolerance:
      return "tolerance";
    case StopReason::Range:
      return "range";
    case StopReason::Limit:
      return "limit";
    case StopReason::StoreFull:
      return "store_full";
    case StopReason::Stalled:
      return "stalled";
    case StopReason::Hessian:
      return "hessian";
    case StopReason::InvalidOp:
      return "invalid_op";
    case StopReason::ZeroDivide:
      return "zero_divide";
    case StopReason::Overflow:
      return "overflow";
  }
  return "";
}

double PartialDerivative(const Function& function, int i) {
  for (int k = 0; k < VarCount; ++k) {
    XPlus[k] = X[k];
    XMinus[k] = X[k];
  }
  XPlus[i] = StoreDouble(static_cast<long double>(X[i]) + TrialStep);
  XMinus[i] = StoreDouble(static_cast<long double>(X[i]) - TrialStep);
  const std::optional<double> plus = function.Value(XPlus);
  const std::optional<double> minus = function.Value(XMinus);
  if (!plus || !minus) return 0.0;
  const long double difference = static_cast<long double>(*plus) - *minus;
  return StoreDouble(Divide(difference, 2.0L * TrialStep));
}

namespace {

bool CandidateOutside() {
  for (int k = 0; k < VarCount; ++k) {
    if (RangeLow[k] > XNext[k] || !(RangeHigh[k] >= XNext[k])) return true;
  }
  return false;
}

bool CandidateIsCurrent() {
  for (int k = 0; k < VarCount; ++k) {
    if (XNext[k] != X[k]) return false;
  }
  return true;
}

// The difference gradient at X. X changes only at a move, so the run computes it once per
// point and uses it for the gradient norm and for every trial from that point; the values,
// and the probes left in XPlus and XMinus, are those a fresh computation would give.
void ComputeGradient(const Function& function, Vector& gradient) {
  for (int k = 0; k < VarCount; ++k) gradient[k] = PartialDerivative(function, k);
}

void MoveAlong(const Vector& gradient, double step) {
  for (int i = 0; i < VarCount; ++i) {
    XNext[i] =
        StoreDouble(static_cast<long double>(X[i]) - step * static_cast<long double>(gradient[i]));
  }
}

double NormOf(const Vector& gradient) {
  double sum = 0.0;
  for (int k = 0; k < VarCount; ++k) {
    const long double derivative = gradient[k];
    sum = StoreDouble(sum + derivative * derivative);
  }
  return StoreDouble(SquareRoot(sum));
}

// Keeps a trial of the current iteration: the first MaxTrials - 1 in order, and the latest in
// the last slot once more were made.
void KeepTrial(int firstTrial, int trialCount, double step, long double value, double d) {
  const TrialRecord trial{
      .x = XNext, .step = step, .value = static_cast<double>(value), .d = d, .accepted = false};
  if (trialCount < MaxTrials) {
    Iterations.trials.push_back(trial);
  } else {
    Iterations.trials[firstTrial + MaxTrials - 1] = trial;
  }
}

// The gradient norm at the start; a norm beyond the double range is kept as infinity.
double NormAtStart(const Vector& gradient) {
  try {
    return NormOf(gradient);
  } catch (const runtime::EOverflow&) {
    return std::numeric_limits<double>::infinity();
  }
}

// The step selection of one iteration: trial moves X - step*D, halving the step while the
// candidate is worse than XPrev. previousValue (XPrev's objective value) is computed after the
// first candidate's when not known yet. Leaves the accepted (or last) candidate in XNext.
struct Selection {
  double step;        // of the accepted trial (of the last one when stalled)
  int halvings;       // rejected trials that halved the step
  int trialCount;     // trials made
  int firstTrial;     // index of its first stored trial
  double d;           // of the accepted (or last) candidate against XPrev
  long double value;  // the candidate's objective value (no value counts as 0)
  bool stalled;       // the candidate equals X and is still worse: no move
  int storedTrials() const { return std::min(trialCount, MaxTrials); }
};

Selection SelectStep(const Function& function, const Vector& gradient, double step,
                     std::optional<long double>& previousValue) {
  Selection s{.step = step,
              .halvings = 0,
              .trialCount = 0,
              .firstTrial = static_cast<int>(Iterations.trials.size()),
              .d = 0.0,
              .value = 0.0L,
              .stalled = false};
  for (;;) {
    MoveAlong(gradient, s.step);
    s.value = ValueOrZero(function, XNext);
    if (!previousValue) previousValue = ValueOrZero(function, XPrev);
    s.d = StoreDouble(s.value - *previousValue);
    KeepTrial(s.firstTrial, s.trialCount++, s.step, s.value, s.d);
    if (!(s.d > 0.0)) return s;
    if (!Iterations.firstRejected) Iterations.firstRejected = XNext;
    if (CandidateIsCurrent()) {
      // No halving can move X any more: end as the tolerance would, without a move.
      s.stalled = true;
      return s;
    }
    s.step = StoreDouble(s.step * 0.5L);
    ++s.halvings;
  }
}

}  // namespace

bool LimitEndsAt(double limit, int move) {
  return limit != -1.0 && static_cast<double>(move) == limit;
}

bool LimitReachable(double limit) {
  return limit >= 1 && limit < MaxPoints && limit == std::floor(limit);
}

void TrialMove(const Function& function, double step) {
  Vector gradient{};
  ComputeGradient(function, gradient);
  MoveAlong(gradient, step);
}

void RunDescent(const Function& function) {
  LastPoint = 0;
  InRange = true;
  Trajectory.assign(MaxPoints, TrajectoryPoint{});
  Iterations.count = 0;
  Iterations.firstRejected.reset();
  Iterations.trials.clear();
  Iterations.stalled.reset();
  Stop = StopReason::Tolerance;
  double step = StepFactor;
  bool stopRun = false;
  bool storeFull = false;

  for (int k = 0; k < VarCount; ++k) {
    XPrev[k] = X[k] = XNext[k] = StartPoint[k];
    Trajectory[0][k] = StartPoint[k];
  }

  Vector gradient{};
  ComputeGradient(function, gradient);
  Iterations.startNorm = NormAtStart(gradient);
  // Objective values of XPrev and X. At the start both are the start point, whose value is
  // known after the first step test; every later point was evaluated as the accepted candidate.
  std::optional<long double> previousValue;
  std::optional<long double> currentValue;

  for (;;) {
    const Selection s = SelectStep(function, gradient, step, previousValue);
    step = s.step;
    if (s.stalled) {
      Iterations.stalled = IterationRecord{.move = LastPoint + 1,
                                           .step = s.step,
                                           .halvings = s.halvings,
                                           .d = s.d,
                                           .gradNorm = Iterations.NormAt(LastPoint),
                                           .trialCount = s.trialCount,
                                           .firstTrial = s.firstTrial,
                                           .storedTrials = s.storedTrials(),
                                           .gradient = {gradient[0], gradient[1]}};
      Stop = StopReason::Stalled;
      break;
    }
    Iterations.trials.back().accepted = true;

    if (CheckRange && CandidateOutside()) {
      InRange = false;
      stopRun = true;
    }
    for (int k = 0; k < VarCount; ++k) {
      XPrev[k] = X[k];
      X[k] = XNext[k];
    }
    if (currentValue) previousValue = currentValue;
    currentValue = s.value;
    const std::array<double, 2> used{gradient[0], gradient[1]};
    ComputeGradient(function, gradient);
    GradNorm = NormOf(gradient);
    if (!(GradNorm >= Tolerance)) stopRun = true;
    ++LastPoint;
    if (LimitEndsAt(PointLimit, LastPoint)) stopRun = true;
    Iterations.records[Iterations.count++] = {.move = LastPoint,
                                              .step = s.step,
                                              .halvings = s.halvings,
                                              .d = s.d,
                                              .gradNorm = GradNorm,
                                              .trialCount = s.trialCount,
                                              .firstTrial = s.firstTrial,
                                              .storedTrials = s.storedTrials(),
                                              .gradient = used};

    if (LastPoint > MaxPoints - 1) {
      if (warningHandler) warningHandler(StoreFullWarning);
      storeFull = true;
      break;
    }
    if (InRange) {
      for (int k = 0; k < VarCount; ++k) Trajectory[LastPoint][k] = X[k];
    }
    if (stopRun) break;
  }

  if (storeFull || !InRange) --LastPoint;
  if (storeFull) {
    Stop = StopReason::StoreFull;
  } else if (!InRange) {
    Stop = StopReason::Range;
  } else if (Stop != StopReason::Stalled) {
    Stop = GradNorm >= Tolerance ? StopReason::Limit : StopReason::Tolerance;
  }

  for (int j = 0; j <= LastPoint; ++j) {
    for (int k = 0; k < VarCount; ++k) XNext[k] = Trajectory[j][k];
    if (const std::optional<double> value = function.Value(XNext)) Trajectory[j][2] = *value;
  }
}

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
