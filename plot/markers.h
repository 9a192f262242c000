// SPDX-License-Identifier: MIT
// The marks of a run's points, in pixels: a red dot per point, the start's green circle, the
// last point's blue star (inside the start's circle when the run made no move), the orange
// cross of the candidate that left the interval and the hollow circle of the first rejected
// trial. The legend draws the same marks.
#pragma once

#include <QLineF>
#include <QPointF>
#include <vector>

#include "plot/frame.h"
#include "plot/run.h"

class QPainter;

namespace plot {

inline constexpr double kDotRadius = 3;
inline constexpr double kStartRadius = 6;
inline constexpr double kStarRadius = 9;
inline constexpr double kCrossHalf = 6;
inline constexpr double kRejectedRadius = 4.5;

// When the start is also the last point, the star sits inside a larger start circle.
inline double StartRadius(int last) { return last == 0 ? kStarRadius : kStartRadius; }
inline double StarRadius(int last) { return last == 0 ? kStartRadius : kStarRadius; }

// When the last point falls within kStarRadius of the start (a run of tiny steps), the star
// would hide the start's circle: the start is drawn after the star as a green ring round both.
inline constexpr double kStartRingRadius = kStarRadius + 4;
bool StartUnderStar(int last, QPointF start, QPointF lastPoint);
// The radius the start's mark covers: the ring's, the circle's round the star, or the circle's.
double StartMarkRadius(int last, QPointF start, QPointF lastPoint);

void PaintDot(QPainter& painter, QPointF at);
void PaintStart(QPainter& painter, QPointF at, double radius = kStartRadius);
void PaintStar(QPainter& painter, QPointF at, double radius = kStarRadius);
void PaintCross(QPainter& painter, QPointF at, double half = kCrossHalf);
void PaintRejected(QPainter& painter, QPointF at, double radius = kRejectedRadius);
void PaintStartRing(QPainter& painter, QPointF at);

// What a run's marks and lines occupy on a plot, in pixels: what point numbers, level values
// and a replay's labels keep clear of, and where an inset may not go.
struct Obstacle {
  QPointF at;
  double radius = 0;  // a square of side 2·radius round `at` covers the mark
};
struct Obstacles {
  // One per point in the run's order, then the candidate that left and the first rejected
  // trial; a mark whose pixel is not finite is left out.
  std::vector<Obstacle> marks;
  // The path's segments and the dashed lines to the candidate and from the trial's point to
  // the trial, clipped to the frame's area with half a pixel of slack.
  std::vector<QLineF> segments;
};

// Each mark covers a pixel more than it is drawn: a point's dot, the start's circle, the last
// point's star (the start's larger circle round it when the run made no move), the cross, the
// rejected trial's circle. The points are the run's coordinates (a curve map passes CurveRun).
Obstacles RunObstacles(const Run& run, const Frame& frame);

}  // namespace plot
