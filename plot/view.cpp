// SPDX-License-Identifier: MIT
#include "plot/view.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/conversions.h"

namespace plot {

// Works out view rectangles, partial runs and hover results from a Run without changing it.
// PathRect and PointAt both pass points through MapPoint, so framing and hit testing use the same
// coordinates, and PointAt's index feeds PointTip. Spans are taken in long double, since the
// difference of two doubles can overflow, and Drawable brings the ends back.
DataRect Widened(const DataRect& r, long double share) {
  using L = long double;
  const L dx = (L(r.xMax) - r.xMin) * share, dy = (L(r.yMax) - r.yMin) * share;
  return {Drawable(r.xMin - dx), Drawable(r.xMax + dx), Drawable(r.yMin - dy),
          Drawable(r.yMax + dy)};
}

// Works on a copy and expects k to be at least 0. At k = last() every point stays but the leap is
// dropped; it appears only from k = last() + 1.
Run PathUpTo(const Run& run, int k) {
  Run part = run;
  if (k <= run.last()) {
    part.points.resize(static_cast<size_t>(k) + 1);
    part.outside.reset();
    part.inRange = true;
  }
  // A trial rejected from point 3 stays hidden at k = 3 and shows from k = 4.
  if (run.iterations.firstRejected && run.RejectedFrom() >= k) {
    part.iterations.firstRejected.reset();
  }
  return part;
}

DataRect PathRect(const Run& run, const QRectF& area) {
  if (run.points.empty()) return {};
  std::vector<QPointF> points;
  for (const RunPoint& p : run.points) points.push_back(MapPoint(run, p.at.x1, p.at.x2, p.value));
  // The candidate counts towards the extent by its own coordinates, without MapPoint.
  if (run.outside && run.varCount > 1) points.emplace_back(run.outside->x1, run.outside->x2);
  using L = long double;
  L xMin = points.front().x(), xMax = xMin, yMin = points.front().y(), yMax = yMin;
  for (const QPointF& p : points) {
    xMin = std::min<L>(xMin, p.x());
    xMax = std::max<L>(xMax, p.x());
    yMin = std::min<L>(yMin, p.y());
    yMax = std::max<L>(yMax, p.y());
  }
  L w = xMax - xMin, h = yMax - yMin;
  if (!(w > 0) && !(h > 0)) {
    // The side scales with the larger coordinate: a point at (200, 50) gets 0.2, one at the origin
    // 0.001.
    w = h = std::max({std::fabs(xMin), std::fabs(yMin), L(1)}) * 1e-3L;
  } else if (!(w > 0)) {
    w = h;
  } else if (!(h > 0)) {
    h = w;
  }
  const L cx = (xMin + xMax) / 2, cy = (yMin + yMax) / 2;
  const DataRect extent{Drawable(cx - w / 2), Drawable(cx + w / 2), Drawable(cy - h / 2),
                        Drawable(cy + h / 2)};
  return FitMap(extent, area);
}

int PointAt(const Run& run, const Frame& frame, QPointF pixel, double reach) {
  if (!frame.area.contains(pixel)) return -1;
  int nearest = -1;
  // Starting at the reach lets one comparison test both the radius and the nearest so far.
  double best = reach;
  for (int k = 0; k <= run.last(); ++k) {
    const RunPoint& p = run.points[k];
    const QPointF data = MapPoint(run, p.at.x1, p.at.x2, p.value);
    // A segment of zero length serves as the visibility test: a point that Clip rejects cannot be
    // hovered.
    const auto seen = frame.Clip(data, data, 0.5);
    if (!seen) continue;
    const double distance = QLineF(seen->p1(), pixel).length();
    if (distance <= best) {
      best = distance;
      nearest = k;
    }
  }
  return nearest;
}

QString PointTip(const Run& run, int k, char decimal) {
  // The -1 of PointAt gives an empty text here, so its result can be passed on unchecked.
  if (k < 0 || k > run.last()) return {};
  const RunPoint& p = run.points[k];
  const auto number = [decimal](double v) {
    return QString::fromStdString(runtime::FloatToStr(v, decimal));
  };
  QString text = QStringLiteral("точка %1: x1 = %2").arg(k).arg(number(p.at.x1));
  if (run.varCount > 1) text += QStringLiteral(", x2 = %1").arg(number(p.at.x2));
  return text + QStringLiteral(", U = %1").arg(number(p.value));
}

}  // namespace plot
