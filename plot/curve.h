// SPDX-License-Identifier: MIT
// For a run of one coordinate: the function along x1 (x2 = 0, as the test functions see an
// unused coordinate) as a curve, with the run's points on it at (x1, value). Sampling leaves
// out every sample that overflows or is not finite; the curve breaks there.
#pragma once

#include <QPointF>
#include <optional>
#include <vector>

#include "engine/function.h"
#include "plot/frame.h"
#include "plot/run.h"

class QPainter;

namespace plot {

class Curve {
 public:
  // `samples` values of f(x1, 0) spread over [xMin, xMax], both ends included, and the values
  // at `through` (the run's points, so that the curve passes through them). With followPoles,
  // where neighbouring values change sign across a pole (1/x1) the curve follows both
  // branches towards it by halving, and breaks there; the frame clips their steep parts.
  static Curve Compute(const engine::Function& function, double xMin, double xMax, int samples,
                       const std::vector<double>& through = {}, bool followPoles = true);
  // The pieces between left-out samples, in data coordinates (x1, value).
  const std::vector<std::vector<QPointF>>& pieces() const { return pieces_; }

 private:
  std::vector<std::vector<QPointF>> pieces_;
};

// x: CurveXRange; y: the run's values and the curve's over that range.
DataRect CurveExtent(const Run& run, const Curve& curve);
// The x1 range the curve map shows: the interval, the points and the candidate that left;
// not a rejected trial, which may lie far out (TrialOutsideView says where).
DataRect CurveXRange(const Run& run);
// The x1 of the first rejected trial where it lies outside CurveXRange.
std::optional<double> TrialOutsideView(const Run& run);
// The same with the curve sampled at kExtentSamples points: a function of the run alone, what
// the map of a run of one coordinate shows first in every picture and window.
inline constexpr int kExtentSamples = 801;
DataRect CurveExtent(const Run& run);

// The curve, grey-blue, clipped at the frame's area.
void PaintCurve(QPainter& painter, const Frame& frame, const Curve& curve);

}  // namespace plot
