// SPDX-License-Identifier: MIT
#include "plot/path.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "plot/labels.h"
#include "plot/markers.h"
#include "plot/style.h"

namespace plot {

namespace {

QPointF Data(const XY& p) { return {p.x1, p.x2}; }

// The run's marks in pixels of one frame.
struct Pixels {
  std::vector<QPointF> points;
  std::optional<QPointF> outside;
  std::optional<QPointF> rejected;
};

// Pixels keep the run's order and index, and points that are not finite stay in the list, so
// callers test with Finite or Shown before drawing.
Pixels ToPixels(const Run& run, const Frame& frame) {
  Pixels pixels;
  for (const RunPoint& p : run.points) pixels.points.push_back(frame.ToPixel(p.at.x1, p.at.x2));
  if (run.outside) pixels.outside = frame.ToPixel(run.outside->x1, run.outside->x2);
  if (const auto rejected = run.FirstRejected()) {
    pixels.rejected = frame.ToPixel(rejected->x1, rejected->x2);
  }
  return pixels;
}

bool Finite(QPointF pixel) { return std::isfinite(pixel.x()) && std::isfinite(pixel.y()); }

bool Shown(const Frame& frame, QPointF pixel) {
  return Finite(pixel) && frame.area.contains(pixel);
}

void AddSegment(QPainterPath& path, const Frame& frame, const XY& a, const XY& b) {
  frame.AddSegment(path, Data(a), Data(b));
}

}  // namespace

void PaintPath(QPainter& painter, const Frame& frame, const Run& run, bool onePolyline) {
  const int last = run.last();
  if (last < 0) return;
  if (const auto rejected = run.FirstRejected()) {
    QPainterPath dashes;
    AddSegment(dashes, frame, run.points[run.RejectedFrom()].at, *rejected);
    painter.setPen(QPen(kRejected, 1.2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dashes);
  }
  if (run.outside) {
    QPainterPath leap;
    AddSegment(leap, frame, run.points[last].at, *run.outside);
    painter.setPen(QPen(kOutside, 1.6, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(leap);
  }
  const Pixels px = ToPixels(run, frame);
  painter.setBrush(Qt::NoBrush);
  // A rectangle holds the line between any two of its points, so with all of them inside the
  // polyline needs no clipping.
  const bool whole =
      std::all_of(px.points.begin(), px.points.end(), [&](QPointF p) { return Shown(frame, p); });
  QPainterPath line;
  if (!onePolyline || !whole) {
    for (size_t j = 1; j < run.points.size(); ++j) {
      AddSegment(line, frame, run.points[j - 1].at, run.points[j].at);
    }
  }
  // A white casing under the red line keeps the path apart from the level lines it crosses,
  // in grey too, where red is as dark as the darker levels.
  for (const QPen& pen :
       {QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), QPen(kPath, 2)}) {
    // White 4.5 under red 2 leaves 1.25 pixels of casing each side. The whole casing is laid
    // before any red, so it does not cut the line where the path crosses itself.
    painter.setPen(pen);
    if (onePolyline && whole) {
      if (px.points.size() >= 2) {
        painter.drawPolyline(px.points.data(), static_cast<int>(px.points.size()));
      }
    } else {
      painter.drawPath(line);
    }
  }
  // Dots come after both strokes, or the white casing would cover them.
  for (const QPointF& p : px.points) {
    if (Shown(frame, p)) PaintDot(painter, p);
  }
}

void PaintMarkers(QPainter& painter, const Frame& frame, const Run& run) {
  const int last = run.last();
  if (last < 0) return;
  const Pixels px = ToPixels(run, frame);
  if (px.rejected && Shown(frame, *px.rejected)) PaintRejected(painter, *px.rejected);
  if (px.outside && Shown(frame, *px.outside)) PaintCross(painter, *px.outside);
  const QPointF start = px.points[0];
  // The circle goes under the star and the ring over it, so this choice also decides whether the
  // start is painted before or after PaintStar.
  const bool ring = StartUnderStar(last, start, px.points[last]);
  if (Shown(frame, start) && !ring) PaintStart(painter, start, StartRadius(last));
  if (Shown(frame, px.points[last])) PaintStar(painter, px.points[last], StarRadius(last));
  if (Shown(frame, start) && ring) PaintStartRing(painter, start);
}

PointNumbers PlacePointNumbers(const Run& run, const Frame& frame,
                               const std::vector<QRectF>& keepClear, bool everyWithRoom) {
  PointNumbers numbers;
  const int last = run.last();
  if (last < 0) return numbers;
  const Pixels px = ToPixels(run, frame);
  const double startRadius = StartMarkRadius(last, px.points[0], px.points[last]);
  const double starRadius = StarRadius(last);
  LabelRoom room(frame.area.adjusted(2, 2, -2, -2));
  // All that the numbers must keep clear of goes into the room before the first number looks for a
  // place.
  for (const QRectF& r : keepClear) room.Take(r);
  const Obstacles obstacles = RunObstacles(run, frame);
  for (const Obstacle& mark : obstacles.marks) room.Take(Around(mark.at, mark.radius));
  for (const QLineF& segment : obstacles.segments) room.TakeSegment(segment);
  numbers.numbered.assign(px.points.size(), false);
  const QFontMetricsF metrics(PictureFont(13, true));
  // A number's box lies nearer its own point than any other point shown, except points so
  // close to its own that their dots touch (no place tells those apart).
  constexpr double kTouching = 2 * kDotRadius + 2;
  auto nearest = [&](int j, QPointF at) {
    // j and at are captured by value because this predicate outlives the call that made it; the
    // rest belongs to PlacePointNumbers and is taken by reference.
    return [&, j, at](const QRectF& box) {
      const QPointF c = box.center();
      const double own = QLineF(c, at).length();
      for (size_t n = 0; n < px.points.size(); ++n) {
        const QPointF& other = px.points[n];
        // With dots of radius 3 the limit is 8: a point 5 pixels away is ignored, while one 20
        // away rules out a box whose centre it is nearer to.
        if (static_cast<int>(n) != j && Finite(other) && QLineF(c, other).length() < own &&
            QLineF(at, other).length() >= kTouching) {
          return false;
        }
      }
      return true;
    };
  };
  // Works on the room and numbers handed in, so a trial can use copies. False means that a shown
  // point found no room. j = last + 1 stands for the candidate, so callers pass it only when
  // px.outside is set.
  auto place = [&](LabelRoom& into, PointNumbers& to, int j) {
    const QPointF at = j <= last ? px.points[j] : *px.outside;
    if (!Shown(frame, at)) return true;  // nothing to number here
    // last is tested before 0, so a single point gets the larger of star and circle, max(6, 9) =
    // 9.
    const double radius = j > last    ? kCrossHalf + 1
                          : j == last ? std::max(starRadius, startRadius)
                          : j == 0    ? startRadius
                                      : kDotRadius;
    const QSizeF box(metrics.horizontalAdvance(QString::number(j)) + 4, metrics.height());
    const std::optional<QRectF> spot = PlaceLabel(into, at, radius, box, nearest(j, at));
    if (!spot) return false;
    // A gap round each number keeps two numbers from reading as one ("3" over "0").
    constexpr double kGap = 2;
    into.Take(spot->adjusted(-kGap, -kGap, kGap, kGap));
    if (j <= last) to.numbered[j] = true;
    to.boxes.push_back(*spot);
    to.numbers.push_back(j);
    return true;
  };
  // The start, the last point and the candidate that left first.
  place(room, numbers, 0);
  if (last > 0) place(room, numbers, last);
  if (px.outside) place(room, numbers, last + 1);
  if (everyWithRoom) {
    for (int j = 1; j < last; ++j) place(room, numbers, j);
    return numbers;
  }

  // Then every k-th point, one k for the whole path: the smallest k whose numbers all find
  // room, or whose first failure leaves only a tail small enough for the inset to show.
  const double tailLimit = std::min(frame.area.width(), frame.area.height()) * kInsetShare /
                           (kInsetLeast * kInsetPadding);
  // The longer side, in pixels, of the box round the finite points from `from` to the last; 0 when
  // none is finite, as right then stays below left.
  auto tailSide = [&](int from) {
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (int j = from; j <= last; ++j) {
      if (!Finite(px.points[j])) continue;
      left = std::min(left, px.points[j].x());
      right = std::max(right, px.points[j].x());
      top = std::min(top, px.points[j].y());
      bottom = std::max(bottom, px.points[j].y());
    }
    return right < left ? 0.0 : std::max(right - left, bottom - top);
  };
  PointNumbers chosen = numbers;
  for (int every : {1, 2, 5, 10, 20, 50, 100}) {
    // Each k starts from the numbers of the start, last point and candidate alone, so what a
    // failed k placed takes no room from the next.
    LabelRoom trial = room;
    PointNumbers attempt = numbers;
    attempt.every = every;
    int failed = -1;
    // With last 12 and k = 5 this places 5 and 10; the last point has already had its turn.
    for (int j = every; j < last; j += every) {
      if (!place(trial, attempt, j)) {
        failed = j;
        break;
      }
    }
    // Stored before the tests, so if no k passes, the attempt with 100 stands along with its
    // crowded end.
    chosen = attempt;
    if (failed < 0) break;
    // Goes back one stride from the failure: k = 5 failing at 15 starts the crowded end at 10.
    chosen.crowdedFrom = std::max(0, failed - every);
    // In an area 600 by 400 the limit is 400 · 0.38 / (3 · 1.3), about 39 pixels.
    if (tailSide(chosen.crowdedFrom) <= tailLimit) break;
  }
  // Whatever the numbers, an end whose last points stand closer than their dots is crowded.
  int close = last;
  while (close > 0 && Finite(px.points[close]) && Finite(px.points[close - 1]) &&
         QLineF(px.points[close], px.points[close - 1]).length() < kTouching) {
    --close;
  }
  // close is now where the closing series of short steps begins: with last 20 and close 17 there
  // are three, enough to call the end crowded. An earlier close also moves back an end found
  // above.
  if (last - close >= 3 && (chosen.crowdedFrom < 0 || close < chosen.crowdedFrom)) {
    chosen.crowdedFrom = close;
  }
  return chosen;
}

void PaintPointNumbers(QPainter& painter, const PointNumbers& numbers, int last) {
  painter.setFont(PictureFont(13, true));
  for (size_t k = 0; k < numbers.boxes.size(); ++k) {
    painter.setPen(Qt::NoPen);
    // Partly see-through, so the map still shows faintly behind a number.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(numbers.boxes[k]);
    painter.setPen(numbers.numbers[k] > last ? kOutside : kInk);
    painter.drawText(numbers.boxes[k], Qt::AlignCenter, QString::number(numbers.numbers[k]));
  }
}

}  // namespace plot
