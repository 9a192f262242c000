// SPDX-License-Identifier: MIT
// The record of one finished run, taken once from the engine right after RunDescent returns:
// the problem data it was made with, the stored points with their values, where and why it
// ended, and every iteration with its trials. Everything that shows a run afterwards (the
// map window, the pictures, the companion's picture module) reads this record, never the
// engine's module state, which the next run or the wizard may already have changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/descent.h"

namespace engine {

// A point of the plane of x1 (horizontal) and x2 (vertical).
struct XY {
  double x1 = 0;
  double x2 = 0;
};

struct RunPoint {
  XY at;             // coordinates the run does not use are 0, as the test functions see them
  double value = 0;  // the objective value the run stored
};

struct Run {
  // The problem.
  Function function;  // a built-in function or the student's formula
  int varCount = 2;   // coordinates in use (0, 1 or 2)
  XY start;
  XY low, high;  // the search interval
  double stepFactor = 0, trialStep = 0, tolerance = 0;
  double pointLimit = -1;  // -1: no limit
  bool checkRange = true;

  // The results.
  std::vector<RunPoint> points;  // points 0 ... LastPoint, never empty
  bool inRange = true;           // false: the candidate after the last point left the interval
  std::optional<XY> outside;     // that candidate (not stored)
  StopReason stop = StopReason::Tolerance;
  IterationLog iterations;  // every iteration with its trials, as the run recorded them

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

// The record of the run RunDescent just made of `function`.
Run RecordRun(const Function& function);

}  // namespace engine
