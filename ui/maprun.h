// SPDX-License-Identifier: MIT
// What the descent map shows of one run, copied when "Пуск" ends: the run's points, every
// iteration with its trials, the function and its search interval. The wizard may change the
// problem data afterwards; a map already drawn keeps showing the run it was drawn from.
#pragma once

#include <vector>

#include "engine/descent.h"

struct MapRun {
  int funcIndex = 0;
  int varCount = 0;
  std::vector<engine::TrajectoryPoint> points;  // 0 ... lastPoint
  int lastPoint = 0;
  bool inRange = true;
  engine::IterationLog iterations;
  engine::Vector low{};
  engine::Vector high{};

  // The engine's last run (reads only what the run left behind).
  static MapRun FromEngine(int funcIndex);

  // The iterations the map steps through: 0 (the start alone) ... IterationCount().
  int IterationCount() const { return iterations.count; }
};
