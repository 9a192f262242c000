// SPDX-License-Identifier: MIT
#include "ui/maprun.h"

#include <algorithm>

MapRun MapRun::FromEngine(int funcIndex) {
  MapRun run;
  run.funcIndex = funcIndex;
  run.varCount = engine::VarCount;
  const int stored = static_cast<int>(engine::Trajectory.size());
  run.lastPoint = std::clamp(engine::LastPoint, 0, std::max(stored - 1, 0));
  if (stored > 0)
    run.points.assign(engine::Trajectory.begin(), engine::Trajectory.begin() + run.lastPoint + 1);
  run.inRange = engine::InRange;
  run.iterations = engine::Iterations;
  // Every recorded move but the last made a stored point; never step past the store.
  run.iterations.count = std::clamp(run.iterations.count, 0, static_cast<int>(run.points.size()));
  run.low = engine::RangeLow;
  run.high = engine::RangeHigh;
  return run;
}
