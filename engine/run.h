// SPDX-License-Identifier: MIT
// The record of one finished run, as Descend (engine/rules.h) makes it: the problem it was
// made of, the stored points with their values, where and why it ended, what it cost, and
// every iteration with its trials. Everything that shows a run afterwards (the
// map window, the pictures, the companion's picture module) reads this record, never the
// engine's module state, which the next run or the wizard may already have changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/descent.h"
#include "engine/problem.h"
#include "engine/rules.h"

namespace engine {

struct RunPoint {
  XY at;             // coordinates the run does not use are 0, as the test functions see them
  double value = 0;  // the objective value the run stored
};

// The problem it was made of is its base: run.start, run.stepFactor, ... read it.
struct Run : Problem {
  Rule rule = Rule::Halving;
  RuleOptions options;

  // The results.
  std::vector<RunPoint> points;  // points 0 ... LastPoint, never empty
  bool inRange = true;           // false: the candidate after the last point left the interval
  std::optional<XY> outside;     // that candidate (not stored)
  StopReason stop = StopReason::Tolerance;
  IterationLog iterations;  // every iteration with its trials, as the run recorded them
  // What the run cost: the moves made (the one that left the interval and the 100th
  // included), the evaluations of U, the gradient estimates and the halvings of the step.
  struct Cost {
    int iterations = 0;
    long long evaluations = 0;
    int gradients = 0;
    int halvings = 0;
  };
  Cost cost;
  std::string faultMessage;  // the fault's text when stop is InvalidOp, ZeroDivide or Overflow

  const Problem& problem() const { return *this; }

  int last() const { return static_cast<int>(points.size()) - 1; }
  // The iterations a replay steps through, 1 ... IterationCount(): iteration k starts from
  // point k - 1, so never more than there are points.
  int IterationCount() const;
  const IterationRecord& Iteration(int k) const { return iterations.records[k - 1]; }
  // The first trial the halving rejected, and the point it was made from.
  std::optional<XY> FirstRejected() const;
  int RejectedFrom() const;
  // A point of the run in the plane: the coordinates it does not use are 0.
  XY Plane(const Vector& x) const;
  // The function's text as the selector shows it or as the student typed it; empty for no
  // function.
  std::string FunctionText() const;
};

}  // namespace engine
