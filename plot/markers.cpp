// SPDX-License-Identifier: MIT
#include "plot/markers.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "plot/style.h"

namespace plot {

namespace {

// Ten corners 36 degrees apart alternate between the outer radius and 0.45 of it: 9 gives 9 and
// 4.05. The first angle, -90 degrees, points up because pixel y grows downwards.
QPainterPath StarPath(QPointF centre, double outer) {
  QPainterPath star;
  const double inner = outer * 0.45;
  for (int k = 0; k < 10; ++k) {
    const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
    const double r = k % 2 == 0 ? outer : inner;
    const QPointF corner(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    if (k == 0) {
      star.moveTo(corner);
    } else {
      star.lineTo(corner);
    }
  }
  star.closeSubpath();
  return star;
}

QPainterPath CrossPath(QPointF centre, double half) {
  QPainterPath cross;
  cross.moveTo(centre + QPointF(-half, -half));
  cross.lineTo(centre + QPointF(half, half));
  cross.moveTo(centre + QPointF(-half, half));
  cross.lineTo(centre + QPointF(half, -half));
  return cross;
}

}  // namespace

// With last at 0 the two points are one, and StartRadius already widens the circle round the star.
// A distance of exactly 9 does not count as under the star, nor does a NaN one.
bool StartUnderStar(int last, QPointF start, QPointF lastPoint) {
  return last > 0 && QLineF(start, lastPoint).length() < kStarRadius;
}

// The ring gives 13 + 1.5 = 14.5. RunObstacles adds 1, and 15.5 reaches past the ring's wide
// stroke, whose outer edge lies at 13 + 2.25 = 15.25.
double StartMarkRadius(int last, QPointF start, QPointF lastPoint) {
  return StartUnderStar(last, start, lastPoint) ? kStartRingRadius + 1.5 : StartRadius(last);
}

void PaintDot(QPainter& painter, QPointF at) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPath);
  painter.drawEllipse(at, kDotRadius, kDotRadius);
}

void PaintStart(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(kInk, 1));
  painter.setBrush(kStart);
  painter.drawEllipse(at, radius, radius);
}

void PaintStar(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(kLast);
  painter.drawPath(StarPath(at, radius));
}

void PaintCross(QPainter& painter, QPointF at, double half) {
  painter.setPen(QPen(kOutside, 2.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(CrossPath(at, half));
}

void PaintRejected(QPainter& painter, QPointF at, double radius) {
  painter.setPen(QPen(kRejected, 1.5));
  painter.setBrush(Qt::white);
  painter.drawEllipse(at, radius, radius);
}

void PaintStartRing(QPainter& painter, QPointF at) {
  // No fill, since the ring is drawn over the star and would hide it.
  painter.setBrush(Qt::NoBrush);
  // The wide ink stroke goes first; the green one on the same circle covers its middle and leaves
  // an ink edge of (4.5 - 2.5) / 2 = 1 pixel on either side.
  painter.setPen(QPen(kInk, 4.5));
  painter.drawEllipse(at, kStartRingRadius, kStartRingRadius);
  painter.setPen(QPen(kStart, 2.5));
  painter.drawEllipse(at, kStartRingRadius, kStartRingRadius);
}

Obstacles RunObstacles(const Run& run, const Frame& frame) {
  Obstacles obstacles;
  const int last = run.last();
  if (last < 0) return obstacles;
  auto mark = [&](const XY& p, double radius) {
    const QPointF at = frame.ToPixel(p.x1, p.x2);
    // A mark left out shifts those after it, so an index into marks need not be a point's number.
    if (std::isfinite(at.x()) && std::isfinite(at.y())) obstacles.marks.push_back({at, radius});
  };
  auto segment = [&](const XY& a, const XY& b) {
    const std::optional<QLineF> s = frame.Clip({a.x1, a.x2}, {b.x1, b.x2}, 0.5);
    if (s) obstacles.segments.push_back(*s);
  };
  const QPointF start = frame.ToPixel(run.points[0].at.x1, run.points[0].at.x2);
  const QPointF end = frame.ToPixel(run.points[last].at.x1, run.points[last].at.x2);
  for (int j = 0; j < static_cast<int>(run.points.size()); ++j) {
    // The start is tested before the last point, so a run of one point takes the start's radius: 9
    // + 1 = 10, which covers the smaller star inside.
    const double radius = j == 0      ? StartMarkRadius(last, start, end) + 1
                          : j == last ? std::max(kStarRadius, kStartRadius)
                                      : kDotRadius + 1;
    mark(run.points[j].at, radius);
    if (j > 0) segment(run.points[j - 1].at, run.points[j].at);
  }
  if (run.outside) {
    mark(*run.outside, kCrossHalf + 1);
    segment(run.points[last].at, *run.outside);
  }
  if (const auto rejected = run.FirstRejected()) {
    mark(*rejected, kRejectedRadius + 1);
    segment(run.points[run.RejectedFrom()].at, *rejected);
  }
  return obstacles;
}

}  // namespace plot
