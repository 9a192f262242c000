// SPDX-License-Identifier: MIT
// The problem the window's texts and minimizer-cli's defaults offer, loaded into the engine
// for tests and benchmarks: start (-0.5, -0.5), interval [-1, 1] for both coordinates,
// h 0.1, g 0.01, p 0.01, no point limit, the interval checked.
#pragma once

#include "engine/functions.h"
#include "engine/problem.h"

namespace testing_problem {

// The problem as a value, of `function`.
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

// Writes a problem into the window's module-level data, as the wizard would field by field.
inline void LoadModuleProblem(const engine::Problem& p) {
  engine::VarCount = p.varCount;
  engine::StartPoint = {p.start.x1, p.start.x2, 0, 0, 0};
  engine::RangeLow = {p.low.x1, p.low.x2, 0, 0, 0};
  engine::RangeHigh = {p.high.x1, p.high.x2, 0, 0, 0};
  engine::StepFactor = p.stepFactor;
  engine::TrialStep = p.trialStep;
  engine::Tolerance = p.tolerance;
  engine::PointLimit = p.pointLimit;
  engine::CheckRange = p.checkRange;
}

inline void LoadDefaultProblem(int varCount = 2) { LoadModuleProblem(DefaultProblem(0, varCount)); }

}  // namespace testing_problem
