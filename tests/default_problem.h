// SPDX-License-Identifier: MIT
// The problem the window's texts and minimizer-cli's defaults offer, loaded into the engine
// for tests and benchmarks: start (-0.5, -0.5), interval [-1, 1] for both coordinates,
// h 0.1, g 0.01, p 0.01, no point limit, the interval checked.
#pragma once

#include "engine/functions.h"
#include "engine/problem.h"

namespace testing_problem {

inline void LoadDefaultProblem(int varCount = 2) {
  engine::VarCount = varCount;
  engine::StartPoint = {-0.5, -0.5, 0, 0, 0};
  engine::RangeLow = {-1, -1, 0, 0, 0};
  engine::RangeHigh = {1, 1, 0, 0, 0};
  engine::StepFactor = 0.1;
  engine::TrialStep = 0.01;
  engine::Tolerance = 0.01;
  engine::PointLimit = -1.0;
  engine::CheckRange = true;
}

// The same problem as a value, of `function`.
inline engine::Problem DefaultProblem(const engine::Function& function, int varCount = 2) {
  return {.function = function,
          .varCount = varCount,
          .start = {-0.5, -0.5},
          .low = {-1, -1},
          .high = {1, 1},
          .stepFactor = 0.1,
          .trialStep = 0.01,
          .tolerance = 0.01,
          .pointLimit = -1.0,
          .checkRange = true};
}

}  // namespace testing_problem
