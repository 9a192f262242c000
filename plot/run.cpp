// SPDX-License-Identifier: MIT
#include "plot/run.h"

#include <algorithm>

#include "runtime/conversions.h"

namespace plot {

namespace {

// Copies the engine's global record of a run into one Run value, so that the drawing code can work
// from it. RunFromEngine reads the globals as they stand at the call, so it belongs after the run
// it is to show; coordinates missing from a run of fewer than two variables become 0.
std::string Text(double value) { return runtime::FloatToStr(value, '.'); }

XY Plane(const engine::Vector& v) {
  return {engine::VarCount > 0 ? v[0] : 0.0, engine::VarCount > 1 ? v[1] : 0.0};
}

}  // namespace

Run RunFromEngine(int function) {
  Run run;
  run.function = function;
  run.varCount = engine::VarCount;
  for (int j = 0; j <= engine::LastPoint && j < static_cast<int>(engine::Trajectory.size()); ++j) {
    const engine::TrajectoryPoint& p = engine::Trajectory[j];
    run.points.push_back(
        {{engine::VarCount > 0 ? p[0] : 0.0, engine::VarCount > 1 ? p[1] : 0.0}, p[2]});
  }
  // At least one point is needed before run.last() serves as an index and as the upper bound of
  // the clamp below.
  if (run.points.empty()) run.points.push_back({Plane(engine::StartPoint), 0});
  run.inRange = engine::InRange;
  if (!engine::InRange) run.outside = Plane(engine::X);
  const engine::IterationLog& log = engine::Iterations;
  run.iterations.assign(log.records.begin(), log.records.begin() + log.count);
  run.trials = log.trials;
  run.stalled = log.stalled;
  run.stop = engine::Stop;
  run.rejectedFrom = run.last();
  if (log.hasRejected) {
    run.firstRejected = Plane(log.firstRejected);
    for (const engine::IterationRecord& r : run.iterations) {
      if (r.halvings > 0) {
        // A move numbered 3 starts at point 2; the first record with halvings is the one taken.
        run.rejectedFrom = r.move - 1;
        break;
      }
    }
    run.rejectedFrom = std::clamp(run.rejectedFrom, 0, run.last());
  }
  run.low = {engine::RangeLow[0], engine::RangeLow[1]};
  run.high = {engine::RangeHigh[0], engine::RangeHigh[1]};
  run.checkRange = engine::CheckRange;
  if (function >= 0 && function < engine::FuncCount) run.functionText = engine::FuncText[function];
  run.h = Text(engine::StepFactor);
  run.g = Text(engine::TrialStep);
  run.p = Text(engine::Tolerance);
  if (engine::PointLimit != -1.0) run.limit = Text(engine::PointLimit);
  run.start[0] = Text(engine::StartPoint[0]);
  run.start[1] = Text(engine::StartPoint[1]);
  return run;
}

}  // namespace plot
