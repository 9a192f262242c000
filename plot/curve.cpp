// SPDX-License-Identifier: MIT
#include "plot/curve.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/functions.h"
#include "plot/markers.h"
#include "plot/style.h"
#include "runtime/exceptions.h"

namespace plot {

namespace {

// Samples a function of one coordinate into polylines, works out the data range its plot needs and
// draws it. Compute evaluates a sorted list of x values through ValueAt, lets FollowPole insert
// samples between neighbours of opposite sign, and cuts the list into pieces wherever a sample has
// no value. CurveExtent takes its y range from those pieces and the run's points, over the x range
// of CurveXRange, and PaintCurve hands each piece to Frame::AddPolyline. A missing value is an
// empty optional until the cut, so no piece holds a NaN or an infinity.
std::optional<double> ValueAt(const engine::Function& function, double x1) {
  try {
    const std::optional<double> value = engine::Objective(function, {x1, 0, 0, 0, 0});
    if (value && std::isfinite(*value)) return value;
  } catch (const runtime::Exception&) {  // beyond the double range
  }
  return std::nullopt;
}

}  // namespace

namespace {

struct Sample {
  double x;
  std::optional<double> y;
};

bool Opposite(double a, double b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

// Between two samples of opposite signs: a pole (the values grow towards a point between them
// or have none there) is approached from both sides by bisection, its samples added to `out`
// with a break (a sample without value) at the pole; a root adds nothing.
void FollowPole(const engine::Function& function, const Sample& a, const Sample& b,
                std::vector<Sample>& out) {
  constexpr int kHalvings = 120;
  std::vector<Sample> left, right;
  double lo = a.x, hi = b.x;
  bool pole = false;
  for (int k = 0; k < kHalvings; ++k) {
    // Each end is halved before adding, since lo + hi could overflow near the largest double.
    const double m = lo / 2 + hi / 2;
    // Once lo and hi are neighbouring doubles the midpoint rounds onto one of them and nothing is
    // left to halve.
    if (m <= lo || m >= hi) break;
    const std::optional<double> y = ValueAt(function, m);
    if (!y) {
      pole = true;
      break;
    }
    // The sign of a stays at lo and that of b at hi. A midpoint of exactly 0 is opposite to
    // nothing and goes to the left side.
    if (Opposite(*y, *a.y)) {
      right.push_back({m, y});
      hi = m;
    } else {
      left.push_back({m, y});
      lo = m;
    }
  }
  const double outer = std::max(std::fabs(*a.y), std::fabs(*b.y));
  if (!left.empty() && !right.empty()) {
    // For 1/x between -1 and 2 the midpoints 0.5, -0.25, 0.125 give 2, -4, 8: both sides outgrow
    // the outer 1, so it is a pole. Near a root the values shrink below it.
    pole = pole || std::min(std::fabs(*left.back().y), std::fabs(*right.back().y)) > outer;
  }
  if (!pole) return;
  out.insert(out.end(), left.begin(), left.end());
  out.push_back({lo / 2 + hi / 2, std::nullopt});
  // The right side was gathered from b inwards, so it goes in reversed to keep x ascending.
  out.insert(out.end(), right.rbegin(), right.rend());
}

}  // namespace

Curve Curve::Compute(const engine::Function& function, double xMin, double xMax, int samples,
                     const std::vector<double>& through, bool followPoles) {
  Curve curve;
  // A bad range gives an empty curve, not an error; a single sample would divide by zero at
  // samples - 1.
  if (!std::isfinite(xMin) || !std::isfinite(xMax) || !(xMin <= xMax) || samples < 2) {
    return curve;
  }
  std::vector<double> xs;
  for (int k = 0; k < samples; ++k) {
    const long double t = static_cast<long double>(k) / (samples - 1);
    xs.push_back(static_cast<double>(xMin + (static_cast<long double>(xMax) - xMin) * t));
  }
  for (double x : through) {
    if (x > xMin && x < xMax) xs.push_back(x);
  }
  std::sort(xs.begin(), xs.end());
  // A point of the run may coincide with a grid sample; one x must not be sampled twice.
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<Sample> uniform;
  for (double x : xs) uniform.push_back({x, ValueAt(function, x)});
  std::vector<Sample> all;
  for (size_t k = 0; k < uniform.size(); ++k) {
    if (k > 0 && followPoles && uniform[k - 1].y && uniform[k].y &&
        Opposite(*uniform[k - 1].y, *uniform[k].y)) {
      // The extra samples go in before the right-hand neighbour, so `all` stays ascending in x.
      FollowPole(function, uniform[k - 1], uniform[k], all);
    }
    all.push_back(uniform[k]);
  }
  std::vector<QPointF> piece;
  for (const Sample& s : all) {
    if (s.y) {
      piece.emplace_back(s.x, *s.y);
    } else if (!piece.empty()) {
      curve.pieces_.push_back(std::move(piece));
      // A moved-from vector has unspecified contents, so it is emptied before the next piece
      // starts.
      piece.clear();
    }
  }
  if (!piece.empty()) curve.pieces_.push_back(std::move(piece));
  return curve;
}

DataRect CurveExtent(const Run& run, const Curve& curve) {
  const DataRect map = CurveXRange(run);
  DataRect r{map.xMin, map.xMax, 0, 0};
  bool any = false;
  auto hold = [&](double y) {
    // The first value replaces the initial zeros, so 0 is in the range only if a value reaches it.
    r.yMin = any ? std::min(r.yMin, y) : y;
    r.yMax = any ? std::max(r.yMax, y) : y;
    any = true;
  };
  for (const RunPoint& p : run.points) hold(p.value);
  for (const auto& piece : curve.pieces()) {
    for (const QPointF& p : piece) hold(p.y());
  }
  if (r.yMin == r.yMax) {
    // A flat curve at 50 gets 45 to 55 and one at 3 gets 2 to 4; with no values at all the range
    // is -1 to 1.
    const double half = std::max(1.0, std::fabs(r.yMin) * 0.1);
    r.yMin -= half;
    r.yMax += half;
  }
  return r;
}

DataRect CurveExtent(const Run& run) {
  const DataRect x = CurveXRange(run);
  // Poles are not followed here: the samples close to one grow huge and would stretch the y range
  // until the rest looked flat.
  return CurveExtent(run, Curve::Compute(run.function, x.xMin, x.xMax, kExtentSamples, {}, false));
}

DataRect CurveXRange(const Run& run) {
  Run near = run;
  near.iterations = {};  // a rejected trial far out does not stretch the view
  return MapExtent(near);
}

std::optional<double> TrialOutsideView(const Run& run) {
  const std::optional<XY> trial = run.FirstRejected();
  if (!trial) return std::nullopt;
  const DataRect x = CurveXRange(run);
  if (trial->x1 >= x.xMin && trial->x1 <= x.xMax) return std::nullopt;
  return trial->x1;
}

void PaintCurve(QPainter& painter, const Frame& frame, const Curve& curve) {
  QPainterPath path;
  for (const auto& piece : curve.pieces()) frame.AddPolyline(path, piece.data(), piece.size());
  painter.setPen(QPen(kCurve, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

}  // namespace plot
