// SPDX-License-Identifier: MIT
// The replay of a run on its map, drawn over the map's layers: iteration k (the move that made
// point k from point k - 1; iteration 0 is the start alone) as X, the direction -∇ and every
// trial, the rejected ones red and the accepted one green, each labelled with its Step; and the
// point or the range of points that the main window chose.
#pragma once

#include <QString>
#include <vector>

#include "engine/run.h"
#include "plot/frame.h"

class QPainter;

namespace plot {

// Iteration k of a run: its X, its trials in the order made (the accepted one last), and the
// line that describes it, "итерация k: шаг S, делений шага N, d = D, |∇| = G".
struct ReplayStep {
  int k = 0;
  engine::RunPoint from;                    // X: point k - 1 (the start at iteration 0)
  std::vector<engine::TrialRecord> trials;  // none at iteration 0
  QString text;

  // k is held to 0 ... run.IterationCount(); numbers by FloatToStr with `decimal`.
  static ReplayStep Of(const engine::Run& run, int k, char decimal);
};

// What the main window chose: a point (-1: none) and a range first ... last (none when
// first > last).
struct Highlight {
  int point = -1;
  int first = 0, last = -1;
};

// The chosen range as a broad band under its part of the path, the chosen point ringed.
void PaintHighlight(QPainter& painter, const Frame& frame, const engine::Run& run,
                    const Highlight& highlight);

// Iteration k (held as ReplayStep::Of holds it), clipped at the frame's area; the Steps'
// numbers by FloatToStr with `decimal`.
void PaintIteration(QPainter& painter, const Frame& frame, const engine::Run& run, int k,
                    char decimal);

}  // namespace plot
