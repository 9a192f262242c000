// SPDX-License-Identifier: MIT
// A snapshot of one descent run, everything the pictures show: the stored points with their
// values, where and why the run ended, the first rejected trial, the iteration records with
// their trials, and the texts of the run's settings. Pictures read only this, never the engine's
// module state, so that a window can keep a run and draw it again after the engine has moved on.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/descent.h"

namespace plot {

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
  int function = 0;                 // engine::Objective's index
  int varCount = 2;                 // coordinates in use (0, 1 or 2)
  std::vector<RunPoint> points;     // points 0 ... LastPoint, never empty after a run
  bool inRange = true;              // false: the candidate after the last point left the interval
  std::optional<XY> outside;        // that candidate (not stored)
  std::optional<XY> firstRejected;  // the first trial the halving rejected
  int rejectedFrom = 0;             // the point that trial was made from
  std::vector<engine::IterationRecord> iterations;          // moves 1 ... in order
  std::vector<engine::TrialRecord> trials;                  // the stored trials of every iteration
  std::optional<engine::IterationRecord> stalled;           // the iteration that could not move X
  engine::StopReason stop = engine::StopReason::Tolerance;  // why the run ended
  XY low, high;                                             // the search interval
  bool checkRange = true;
  // Texts for a title, in the program's number format with '.' ("0.1", "1E-5").
  std::string functionText;  // engine::FuncText of the function
  std::string h, g, p;       // step coefficient, trial step, tolerance
  std::string limit;         // the point limit, empty when there is none
  std::string start[2];      // the start point's coordinates

  int last() const { return static_cast<int>(points.size()) - 1; }
  // The stored trials of one iteration record (of `iterations` or `stalled`).
  std::span<const engine::TrialRecord> TrialsOf(const engine::IterationRecord& record) const {
    return std::span<const engine::TrialRecord>(trials).subspan(record.firstTrial,
                                                                record.storedTrials);
  }
};

// The engine's last run (its module state after engine::RunDescent) for `function`.
Run RunFromEngine(int function);

}  // namespace plot
