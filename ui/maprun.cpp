// SPDX-License-Identifier: MIT
#include "ui/maprun.h"

#include <algorithm>

MapRun MapRun::FromEngine(int funcIndex) {
  MapRun map{plot::RunFromEngine(funcIndex), engine::Iterations};
  // Iteration k starts from point k - 1: never step past the stored points.
  map.iterations.count =
      std::clamp(map.iterations.count, 0, static_cast<int>(map.run.points.size()));
  return map;
}
