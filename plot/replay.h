// SPDX-License-Identifier: MIT
// The replay of a run on its map, drawn over the map's layers: iteration k (the move that made
// point k from point k - 1; iteration 0 is the start alone) as X, the direction -∇ and every
// trial, the rejected ones red and the accepted one green, each labelled with its Step; and the
// point or the range of points that the main window chose, drawn under the path. The key says
// what each of these marks is.
#pragma once

#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "engine/run.h"
#include "plot/frame.h"

class QPainter;

namespace plot {

// Iteration k of a run: its X, its trials in the order made (the accepted one last), the
// gradient they moved along, and the two lines that describe it:
//   text   "итерация k: шаг S, делений шага N, d = D, |∇| = G"
//   detail "X = (x1; x2), U = …  →  точка k = (x1; x2), U = …", or what became of a new point
//          the run did not store (the candidate that left the interval, move 100 of a full
//          store); at iteration 0 the start's coordinates and value.
struct ReplayStep {
  int k = 0;
  engine::RunPoint from;                    // X: point k - 1 (the start at iteration 0)
  std::vector<engine::TrialRecord> trials;  // none at iteration 0
  std::array<double, 2> gradient{};         // at X; zero at iteration 0
  QString text;
  QString detail;
  // The exact gradient at X from the function's derivative beside the difference quotients the
  // run moved along, "точный ∇ = (G1; G2), разностный ∇ = (D1; D2)" ("точный ∇ не определён"
  // where the derivative has no value); at iteration 0 those of the start, when it was left.
  QString gradients;

  // k is held to 0 ... run.IterationCount(); numbers by FloatToStr with `decimal`.
  static ReplayStep Of(const engine::Run& run, int k, char decimal);
};

// What the main window chose: a point (-1: none) and a range first ... last (none when
// first > last).
struct Highlight {
  int point = -1;
  int first = 0, last = -1;
  bool operator==(const Highlight&) const = default;
};

// The chosen range as a broad band along its part of the path, the chosen point ringed; drawn
// before the path so that the path and its marks stay on top.
void PaintHighlight(QPainter& painter, const Frame& frame, const engine::Run& run,
                    const Highlight& highlight);

// The arrow of -∇ at X, in pixels from X: kDirectionPixels long whatever |∇| (the key says
// so), pointing the way -∇ goes on this frame's scales; none when ∇ = 0 or X is off the frame.
inline constexpr double kDirectionPixels = 40;
std::optional<QLineF> DirectionArrow(const Frame& frame, const engine::Run& run,
                                     const ReplayStep& step);

// Iteration k (held as ReplayStep::Of holds it), clipped at the frame's area; the Steps'
// numbers by FloatToStr with `decimal`, each placed where it covers no trial, no point of the
// path, no segment of it, no point number, the start's circle or the last point's star, and
// nothing of keepClear (the level labels the map under it wrote, LabelBounds).
// Returns the boxes of the Steps' labels.
std::vector<QRectF> PaintIteration(QPainter& painter, const Frame& frame, const engine::Run& run,
                                   int k, char decimal, const std::vector<QRectF>& keepClear = {});

// The key of the replay: X, -∇ (its length fixed, not to scale), the rejected and the accepted
// trial, the chosen point and the chosen range where `highlight` has them, and a note when the
// search interval has a low bound above its high bound. Laid out in rows across `width`; its
// height depends on the width alone (room for every entry), never on the iteration shown or
// on what is chosen, so that choosing never moves the map.
double ReplayKeyHeight(const engine::Run& run, double width);
void PaintReplayKey(QPainter& painter, const engine::Run& run, const QRectF& box,
                    const Highlight& highlight);
// The key's texts, in the order they stand.
QStringList ReplayKeyTexts(const engine::Run& run, const Highlight& highlight);

}  // namespace plot
