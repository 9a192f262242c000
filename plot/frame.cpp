// SPDX-License-Identifier: MIT
#include "plot/frame.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "plot/curve.h"
#include "plot/run.h"

namespace plot {

namespace {

// Converts between data and pixels, clips segments to the data rectangle and computes the
// rectangles for a first view, a zoom and a pan. Clip cuts in data coordinates before it maps the
// ends with PixelOf, and AddPolyline and AddSegment build painter paths from what it returns.
// MapFrame chains MapArea, an extent and FitMap into a frame, while ZoomedAt and Panned leave the
// frame alone and return a new rectangle for the caller to apply. PixelOf divides by the data
// spans, so a frame needs xMin < xMax and yMin < yMax before anything is mapped.
QPointF PixelOf(const Frame& f, long double x, long double y) {
  using L = long double;
  const L px =
      L(f.area.left()) + (x - f.data.xMin) / (L(f.data.xMax) - f.data.xMin) * f.area.width();
  const L py =
      L(f.area.bottom()) - (y - f.data.yMin) / (L(f.data.yMax) - f.data.yMin) * f.area.height();
  return {static_cast<double>(px), static_cast<double>(py)};
}

}  // namespace

double Drawable(long double value) {
  constexpr long double kMost = std::numeric_limits<double>::max();
  // The clamp comes before the cast, because converting a value beyond the double range is
  // undefined.
  return static_cast<double>(std::clamp(value, -kMost, kMost));
}

QPointF Frame::ToPixel(double x, double y) const { return PixelOf(*this, x, y); }

QPointF Frame::ToData(QPointF pixel) const {
  using L = long double;
  // The inverse of PixelOf: with an area from 100 to 300 and data from 0 to 10, pixel 150 gives 50
  // / 200 * 10 = 2.5.
  const L x = data.xMin + (L(pixel.x()) - area.left()) / area.width() * (L(data.xMax) - data.xMin);
  const L y =
      data.yMin + (L(area.bottom()) - pixel.y()) / area.height() * (L(data.yMax) - data.yMin);
  return {static_cast<double>(x), static_cast<double>(y)};
}

std::optional<QLineF> Frame::Clip(QPointF a, QPointF b, double margin) const {
  // Liang-Barsky in extended precision: differences of coordinates near ±1e308 stay finite.
  // An end cut by an edge lies on that edge exactly, its other coordinate taken from the
  // segment's slope (a parameter along a segment of 1e308 would lose the window's width).
  using L = long double;
  const L wx = (L(data.xMax) - data.xMin) * margin, wy = (L(data.yMax) - data.yMin) * margin;
  const L edge[] = {data.xMin - wx, data.xMax + wx, data.yMin - wy, data.yMax + wy};
  const L dx = L(b.x()) - a.x(), dy = L(b.y()) - a.y();
  // One entry per edge, in the order of `edge`. A negative p means the segment runs inwards across
  // that edge, a positive one outwards; a negative q means that a lies beyond it.
  const L p[] = {-dx, dx, -dy, dy};
  const L q[] = {a.x() - edge[0], edge[1] - a.x(), a.y() - edge[2], edge[3] - a.y()};
  L t0 = 0, t1 = 1;
  int cut0 = -1, cut1 = -1;  // the edge that cuts each end, if any
  for (int k = 0; k < 4; ++k) {
    // Parallel to this edge: wholly beyond it, or not limited by it. A segment of zero length
    // takes this branch four times, which is how AddPolyline tests a single point.
    if (p[k] == 0) {
      if (q[k] < 0) return std::nullopt;
      continue;
    }
    const L t = q[k] / p[k];
    // For a window from 0 to 10 and a segment from -5 to 15, the left edge gives t0 = -5 / -20 =
    // 0.25 and the right edge t1 = 15 / 20 = 0.75.
    if (p[k] < 0 && t > t0) {
      t0 = t;
      cut0 = k;
    } else if (p[k] > 0 && t < t1) {
      t1 = t;
      cut1 = k;
    }
    if (t0 > t1) return std::nullopt;
  }
  auto end = [&](QPointF same, int cut) {
    // An uncut end goes through ToPixel, so it equals exactly the pixel that AddPolyline compares
    // it with.
    if (cut < 0) return ToPixel(same.x(), same.y());
    L x, y;
    // Edges 0 and 1 fix x, 2 and 3 fix y. An edge cuts only where its p is not zero, so the
    // slope's divisor is not zero either.
    if (cut < 2) {
      x = edge[cut];
      y = a.y() + (x - a.x()) * (dy / dx);
    } else {
      y = edge[cut];
      x = a.x() + (y - a.y()) * (dx / dy);
    }
    // Rounding in the slope can put the other coordinate slightly outside the window; this holds
    // it in.
    x = std::clamp(x, edge[0], edge[1]);
    y = std::clamp(y, edge[2], edge[3]);
    return PixelOf(*this, x, y);
  };
  return QLineF(end(a, cut0), end(b, cut1));
}

void Frame::AddPolyline(QPainterPath& path, const QPointF* points, size_t count,
                        double margin) const {
  if (count == 1) {
    if (const auto dot = Clip(points[0], points[0], margin)) path.moveTo(dot->p1());
    return;
  }
  bool open = false;  // the path's current point is the end of the previous piece
  for (size_t n = 1; n < count; ++n) {
    const std::optional<QLineF> piece = Clip(points[n - 1], points[n], margin);
    if (!piece) {
      open = false;
      continue;
    }
    if (!open || piece->p1() != path.currentPosition()) path.moveTo(piece->p1());
    path.lineTo(piece->p2());
    // Only a piece that reached its own end point uncut can be continued by the next one; after a
    // cut the next piece starts a new subpath.
    open = piece->p2() == ToPixel(points[n].x(), points[n].y());
  }
}

void Frame::AddSegment(QPainterPath& path, QPointF a, QPointF b, double margin) const {
  if (const std::optional<QLineF> inside = Clip(a, b, margin)) {
    path.moveTo(inside->p1());
    path.lineTo(inside->p2());
  }
}

std::optional<DataRect> Frame::ZoomedAt(QPointF pixel, double factor, const DataRect& whole) const {
  if (!(factor > 0) || !std::isfinite(factor)) return std::nullopt;
  using L = long double;
  constexpr L kMost = std::numeric_limits<double>::max();
  const QPointF at = ToData(pixel);
  auto scaled = [factor, kMost](double lo, double hi, double centre, double wholeLo,
                                double wholeHi) {
    const L wholeSpan = L(wholeHi) - wholeLo;
    // As deep as doubles still tell the pixels apart.
    const L least = std::max(std::fabs(L(centre)) * 1e-13L, 1e-300L);
    const L span = std::clamp((L(hi) - lo) / factor, least, std::min(wholeSpan * 4, kMost));
    // The share of the span left of the centre is kept. Zooming 0 to 10 by 2 around 2 gives span
    // 5, share 0.2 and the new range 1 to 6, with 2 still at a fifth.
    const L share = (L(centre) - lo) / (L(hi) - lo);
    // At the limits of the double range the window slides inwards instead of losing width.
    const L newLo = std::clamp(centre - share * span, -kMost, kMost - span);
    return std::pair<double, double>(Drawable(newLo), Drawable(newLo + span));
  };
  DataRect next = data;
  std::tie(next.xMin, next.xMax) = scaled(data.xMin, data.xMax, at.x(), whole.xMin, whole.xMax);
  std::tie(next.yMin, next.yMax) = scaled(data.yMin, data.yMax, at.y(), whole.yMin, whole.yMax);
  // Rounding to double can collapse a very narrow span, and such a rectangle could not be mapped.
  if (!(next.xMin < next.xMax && next.yMin < next.yMax)) return std::nullopt;
  return next;
}

std::optional<DataRect> Frame::Panned(QPointF from, QPointF to) const {
  using L = long double;
  const QPointF a = ToData(from), b = ToData(to);
  // Dragging to the right makes dx negative: the window moves to lower x, so the data follow the
  // pointer.
  const L dx = L(a.x()) - b.x(), dy = L(a.y()) - b.y();
  const DataRect next{Drawable(data.xMin + dx), Drawable(data.xMax + dx), Drawable(data.yMin + dy),
                      Drawable(data.yMax + dy)};
  // Far out, both ends can be clamped to the same largest double; the pan is then refused.
  if (!(next.xMin < next.xMax && next.yMin < next.yMax)) return std::nullopt;
  return next;
}

QPointF MapPoint(const Run& run, double x1, double x2, double value) {
  return run.varCount == 1 ? QPointF(x1, value) : QPointF(x1, x2);
}

DataRect MapExtent(const Run& run) {
  std::vector<double> xs, ys;
  auto hold = [&](const XY& p) {
    xs.push_back(p.x1);
    ys.push_back(p.x2);
  };
  if (run.varCount > 0) {
    xs.push_back(run.low.x1);
    xs.push_back(run.high.x1);
  }
  if (run.varCount > 1) {
    ys.push_back(run.low.x2);
    ys.push_back(run.high.x2);
  }
  for (const RunPoint& p : run.points) hold(p.at);
  if (run.outside) hold(*run.outside);
  if (const auto rejected = run.FirstRejected()) hold(*rejected);
  // minmax_element returns the end of an empty list, which must not be dereferenced, so 0 stands
  // in.
  if (xs.empty()) xs.push_back(0);
  if (ys.empty()) ys.push_back(0);
  const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
  const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
  DataRect r{*x0, *x1, *y0, *y1};

  // Half spans, so that an interval of ±1e308 does not overflow.
  double xHalf = r.xMax / 2 - r.xMin / 2, yHalf = r.yMax / 2 - r.yMin / 2;
  if (xHalf == 0 && yHalf == 0) {
    // A lone point at (3, -7) gets half spans of 7, hence x from -4 to 10 and y from -14 to 0.
    xHalf = yHalf = std::max({1.0, std::fabs(r.xMin), std::fabs(r.yMin)});
  }
  if (xHalf == 0) xHalf = yHalf;
  if (yHalf == 0) yHalf = xHalf;
  const double xMid = r.xMin / 2 + r.xMax / 2, yMid = r.yMin / 2 + r.yMax / 2;
  if (r.xMin == r.xMax) r = {xMid - xHalf, xMid + xHalf, r.yMin, r.yMax};
  if (r.yMin == r.yMax) r = {r.xMin, r.xMax, yMid - yHalf, yMid + yHalf};
  return r;
}

DataRect FitMap(const DataRect& extent, const QRectF& area) {
  using L = long double;
  constexpr L kPadding = 0.05;
  L xSpan = (L(extent.xMax) - extent.xMin) * (1 + 2 * kPadding);
  L ySpan = (L(extent.yMax) - extent.yMin) * (1 + 2 * kPadding);
  // Written as a negation so that a NaN span is replaced too.
  if (!(xSpan > 0)) xSpan = ySpan > 0 ? ySpan : 1;
  if (!(ySpan > 0)) ySpan = xSpan;

  // Both axes at one scale, so that level lines keep their true shape; the shorter range
  // grows to fill the plot. Only very unequal ranges get a scale each.
  const L xScale = area.width() / xSpan;
  const L yScale = area.height() / ySpan;
  constexpr L kMostUnequal = 5;
  // An area of 600 by 400 with padded spans 10 and 5 has scales 60 and 80; both become 60 and the
  // y span grows to 6.67. With spans 10 and 1 the scales 60 and 400 are too unequal and stay.
  if (std::max(xScale, yScale) / std::min(xScale, yScale) <= kMostUnequal) {
    const L scale = std::min(xScale, yScale);
    xSpan = area.width() / scale;
    ySpan = area.height() / scale;
  }
  const L xMid = (L(extent.xMin) + extent.xMax) / 2;
  const L yMid = (L(extent.yMin) + extent.yMax) / 2;
  return {Drawable(xMid - xSpan / 2), Drawable(xMid + xSpan / 2), Drawable(yMid - ySpan / 2),
          Drawable(yMid + ySpan / 2)};
}

QRectF PlotArea(QSize size, double left, double top, double right, double bottom) {
  // Left and top stay as given, so in a very small picture the rectangle reaches into the right
  // and lower margins or past the edge.
  return QRectF(left, top, std::max(60.0, size.width() - left - right),
                std::max(60.0, size.height() - top - bottom));
}

// A picture of 1000 by 700 leaves a plot of 616 by 538.
QRectF MapArea(QSize size) { return PlotArea(size, 84, 100, 300, 62); }

Frame MapFrame(const Run& run, QSize size) {
  Frame frame;
  frame.area = MapArea(size);
  // For a run of one coordinate this samples the function along the whole x range on each call.
  frame.data = FitMap(run.varCount == 1 ? CurveExtent(run) : MapExtent(run), frame.area);
  return frame;
}

}  // namespace plot
