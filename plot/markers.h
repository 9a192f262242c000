// SPDX-License-Identifier: MIT
// The marks of a run's points, in pixels: a red dot per point, the start's green circle, the
// last point's blue star (inside the start's circle when the run made no move), the orange
// cross of the candidate that left the interval and the hollow circle of the first rejected
// trial. The legend draws the same marks.
#pragma once

#include <QPointF>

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

void PaintDot(QPainter& painter, QPointF at);
void PaintStart(QPainter& painter, QPointF at, double radius = kStartRadius);
void PaintStar(QPainter& painter, QPointF at, double radius = kStarRadius);
void PaintCross(QPainter& painter, QPointF at, double half = kCrossHalf);
void PaintRejected(QPainter& painter, QPointF at, double radius = kRejectedRadius);

}  // namespace plot
