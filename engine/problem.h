// SPDX-License-Identifier: MIT
// One minimization problem as a value: the function, the coordinates in use, the start, the
// search interval, h, g, p, the point limit and the range check. A run reads nothing else, so
// several runs of different rules or data can be made side by side. The window keeps the
// problem as the module-level data its wizard fills and makes a Problem of them at "Пуск";
// the command-line companion makes one of its options.
#pragma once

#include "engine/function.h"

namespace engine {

// A point of the plane of x1 (horizontal) and x2 (vertical).
struct XY {
  double x1 = 0;
  double x2 = 0;
};

struct Problem {
  Function function;  // a built-in function or the student's formula
  int varCount = 2;   // coordinates in use (0, 1 or 2)
  XY start;
  XY low, high;                                         // the search interval
  double stepFactor = 0, trialStep = 0, tolerance = 0;  // h, g, p
  double pointLimit = -1;                               // -1: no limit
  bool checkRange = true;
};

// The problem the module-level data (VarCount, StartPoint, ..., CheckRange) describe, with
// `function` as the objective.
Problem ModuleProblem(const Function& function);

}  // namespace engine
