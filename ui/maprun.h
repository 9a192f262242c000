// SPDX-License-Identifier: MIT
// What the descent map shows of one run, copied when "Пуск" ends: the pictures' snapshot of
// the run (points, interval, marks) and every iteration with its trials for the replay. The
// wizard may change the problem data afterwards; a map keeps showing the run it was given.
#pragma once

#include "engine/descent.h"
#include "plot/run.h"

struct MapRun {
  plot::Run run;
  engine::IterationLog iterations;

  // The engine's last run of `funcIndex` (reads only what the run left behind).
  static MapRun FromEngine(int funcIndex);

  // The iterations the map steps through: 0 (the start alone) ... IterationCount().
  int IterationCount() const { return iterations.count; }
};
