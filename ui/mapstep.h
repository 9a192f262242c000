// SPDX-License-Identifier: MIT
// One iteration of a run as the map replays it. Iteration k >= 1 is the move that made point
// k from point k - 1 (for a run that left the interval, the last one is the move whose
// accepted candidate lies outside): its X, its trials in the order made, the accepted one last.
// Iteration 0 is the start alone.
#pragma once

#include <QString>
#include <vector>

#include "engine/descent.h"
#include "engine/run.h"

struct MapStep {
  int k = 0;
  engine::RunPoint from;                    // X: point k - 1 (the start at iteration 0)
  std::vector<engine::TrialRecord> trials;  // none at iteration 0
  QString text;  // "итерация k: шаг S, делений шага N, d = D, |∇| = G"

  // Iteration k of `run` (k is held to 0 ... IterationCount()); numbers in the texts by
  // FloatToStr with `separator`.
  static MapStep Of(const engine::Run& run, int k, char separator);
};
