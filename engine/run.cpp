// SPDX-License-Identifier: MIT
#include "engine/run.h"

#include <algorithm>

namespace engine {

int Run::IterationCount() const {
  return std::clamp(iterations.count, 0, static_cast<int>(points.size()));
}

XY Run::Plane(const Vector& x) const {
  return {varCount > 0 ? x[0] : 0.0, varCount > 1 ? x[1] : 0.0};
}

std::optional<XY> Run::FirstRejected() const {
  if (!iterations.firstRejected) return std::nullopt;
  return Plane(*iterations.firstRejected);
}

int Run::RejectedFrom() const {
  if (!iterations.firstRejected) return last();
  int from = last();
  for (int i = 0; i < iterations.count; ++i) {
    if (iterations.records[i].halvings > 0) {
      from = iterations.records[i].move - 1;
      break;
    }
  }
  return std::clamp(from, 0, last());
}

std::string Run::FunctionText() const { return function.text(); }

Run RecordRun(const Function& function) {
  Run run;
  static_cast<Problem&>(run) = ModuleProblem(function);
  run.inRange = InRange;
  run.stop = Stop;
  run.iterations = Iterations;
  const int stored = std::min(LastPoint, static_cast<int>(Trajectory.size()) - 1);
  for (int j = 0; j <= stored; ++j) {
    const TrajectoryPoint& p = Trajectory[j];
    run.points.push_back({run.Plane({p[0], p[1]}), p[2]});
  }
  if (run.points.empty()) run.points.push_back({run.Plane(StartPoint), 0});
  if (!InRange) run.outside = run.Plane(X);
  return run;
}

}  // namespace engine
