// SPDX-License-Identifier: MIT
#include "engine/problem.h"

namespace engine {

// Gathers the module-level problem data and the given function into one Problem, taking just
// elements 0 and 1 of the start and range vectors.
Problem ModuleProblem(const Function& function) {
  return {.function = function,
          .varCount = VarCount,
          .start = {StartPoint[0], StartPoint[1]},
          .low = {RangeLow[0], RangeLow[1]},
          .high = {RangeHigh[0], RangeHigh[1]},
          .stepFactor = StepFactor,
          .trialStep = TrialStep,
          .tolerance = Tolerance,
          .pointLimit = PointLimit,
          .checkRange = CheckRange};
}

}  // namespace engine
