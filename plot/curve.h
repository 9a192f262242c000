// SPDX-License-Identifier: MIT
// For a run of one coordinate: the function along x1 (x2 = 0, as the test functions see an
// unused coordinate) as a curve, with the run's points on it at (x1, value). Sampling leaves
// out every sample that overflows or is not finite; the curve breaks there.
#pragma once

#include <QPointF>
#include <vector>

#include "engine/function.h"
#include "plot/frame.h"
#include "plot/run.h"

class QPainter;

namespace plot {

class Curve {
 public:
  // `samples` values of f(x1, 0) spread over [xMin, xMax], both ends included.
  static Curve Compute(const engine::Function& function, double xMin, double xMax, int samples);
  // The pieces between left-out samples, in data coordinates (x1, value).
  const std::vector<std::vector<QPointF>>& pieces() const { return pieces_; }

 private:
  std::vector<std::vector<QPointF>> pieces_;
};

// x: the map extent's x1 range; y: the run's values and the curve's over that range.
DataRect CurveExtent(const Run& run, const Curve& curve);
// The same with the curve sampled at kExtentSamples points: a function of the run alone, what
// the map of a run of one coordinate shows first in every picture and window.
inline constexpr int kExtentSamples = 801;
DataRect CurveExtent(const Run& run);

// The curve, grey-blue, clipped at the frame's area.
void PaintCurve(QPainter& painter, const Frame& frame, const Curve& curve);

// The run's path on the curve: its line, dots, the start's circle and the last point's star.
void PaintCurvePoints(QPainter& painter, const Frame& frame, const Run& run);

}  // namespace plot
